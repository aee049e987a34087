"""The electrical resistance of a conductor drawn as a picture.

Dark pixels (r + g + b <= 50) insulate, reddish pixels are the terminal at
U=1, bluish ones the terminal at U=0, and every other pixel is one unit
square of conducting sheet. ``analyse`` solves the resistor network::

    >>> import vellumox
    >>> result = vellumox.analyse("strip.png")
    >>> result.status, round(result.resistance, 9)
    ('Resistance: 2.20', 2.2)

The same analysis as ``vellumox-cli``: the same potentials, bit for bit.
"""
from __future__ import annotations

import os
from typing import Optional, Union

import numpy as np
import numpy.typing as npt

from ._vellumox import Analysis, analyse_array, analyse_file

__all__ = ["Analysis", "analyse"]

Picture = Union[str, "os.PathLike[str]", bytes, "os.PathLike[bytes]", npt.ArrayLike]


def analyse(
    picture: Picture,
    *,
    solver: str = "auto",
    threads: Optional[int] = None,
    sheet_resistance: Optional[float] = None,
) -> Analysis:
    """Analyse a picture and return its resistance, potentials and currents.

    Parameters
    ----------
    picture : str, os.PathLike or array_like
        A PNG, GIF or BMP file, decoded and refused as ``vellumox-cli`` does,
        or an (H, W, 3) RGB or (H, W, 4) RGBA array of dtype uint8 (alpha is
        ignored; any strides).
    solver : {"auto", "exact", "sparse"}
        "exact" eliminates row by row, "sparse" uses nested dissection;
        "auto" takes the exact engine up to 10 000 conducting squares.
    threads : int, optional
        Threads of the sparse engine, 1 to 64; None takes one per processor.
        The potentials are the same bits on any number of threads.
    sheet_resistance : float, optional
        Ohms per square of the sheet; gives ``Analysis.ohms``.

    Returns
    -------
    Analysis
        ``resistance`` and ``conductance`` (from the unrounded potentials),
        ``status`` (the window's status line), the counts ``nodes``, ``red``,
        ``blue`` and ``separate``, the engine in ``solver``, the (H, W)
        float32 arrays ``potential`` and ``current``, the float64
        ``unrounded_potential``, and ``current_map()``,
        ``potential_map(time)`` and ``probe(x, y)``. A picture whose
        terminals are not connected gives conductance 0 and resistance inf.

    Raises
    ------
    FileNotFoundError, PermissionError, IsADirectoryError
        The file cannot be opened.
    ValueError
        The file is no picture the decoder reads or is too large, the array
        has the wrong shape, nothing in the picture conducts, or an argument
        is out of range. The message is the CLI's reason.
    TypeError
        The array's dtype is not uint8.
    MemoryError
        The system does not fit in memory; the interpreter stays usable.

    The GIL is released while the picture is decoded and solved, so several
    pictures can be analysed at once from a ThreadPoolExecutor.
    """
    if threads is None:
        threads = 0
    elif isinstance(threads, bool) or not isinstance(threads, int) or not 1 <= threads <= 64:
        raise ValueError(f"threads must be a whole number from 1 to 64, or None, not {threads!r}")
    if sheet_resistance is not None:
        sheet_resistance = float(sheet_resistance)
    if isinstance(picture, (str, bytes, os.PathLike)):
        path = os.fsencode(picture)
        # Python's own errors for a file that cannot be opened at all.
        with open(path, "rb"):
            pass
        return analyse_file(path, solver, threads, sheet_resistance)
    return analyse_array(np.asarray(picture), solver, threads, sheet_resistance)
