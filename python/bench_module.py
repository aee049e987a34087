"""The module against vellumox-cli and against a SciPy script on a picture of
a million conducting squares.

    build/python-venv/bin/python -P python/bench_module.py [--repeat N]

(-P: the installed module, not the sources beside this script.)

Times the whole of each: the CLI as a process (decoding, analysis, exit),
the module's analyse() on the same file and on the same pixels as an array,
and SciPy's spsolve (SuperLU) on the same resistor network, assembled from
the same pixels with numpy. Needs the native build (build/native) and
python3-scipy.
"""
import argparse
import json
import statistics
import struct
import subprocess
import tempfile
import time
from pathlib import Path

import numpy as np

import vellumox

CLI = Path(__file__).resolve().parents[1] / "build" / "native" / "cli" / "vellumox-cli"


def block_with_holes(width, height):
    """A conducting block between terminal columns, cut by round holes."""
    picture = np.full((height, width, 3), 255, np.uint8)
    picture[:, 0], picture[:, -1] = (255, 0, 0), (0, 0, 255)
    y, x = np.mgrid[0:height, 0:width]
    rng = np.random.default_rng(1)
    for _ in range(40):
        cx, cy, r = rng.integers(20, width - 20), rng.integers(20, height - 20), rng.integers(5, 25)
        picture[(x - cx) ** 2 + (y - cy) ** 2 < r * r] = 0
    return picture


def write_bmp(path, rgb):
    """A 24-bit BMP, rows bottom-up and padded to 4 bytes."""
    height, width, _ = rgb.shape
    stride = (3 * width + 3) // 4 * 4
    rows = np.zeros((height, stride), np.uint8)
    rows[:, :3 * width] = rgb[::-1, :, ::-1].reshape(height, 3 * width)
    header = struct.pack("<2sIHHI", b"BM", 54 + rows.size, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, rows.size, 2835, 2835, 0, 0)
    Path(path).write_bytes(header + info + rows.tobytes())


def scipy_conductance(rgb):
    """The same network solved by SciPy: the conductance between the terminals."""
    from scipy.sparse import coo_matrix
    from scipy.sparse.linalg import spsolve

    r, g, b = (rgb[..., i].astype(np.int32) for i in range(3))
    total = r + g + b
    red = (total > 50) & (3 * r > total)
    blue = (total > 50) & ~red & (3 * b > total)
    node = (total > 50) & ~red & ~blue
    number = np.full(node.shape, -1, np.int64)
    number[node] = np.arange(node.sum())
    n = int(node.sum())
    rows, cols, rhs = [], [], np.zeros(n)
    diagonal = np.zeros(n)
    padded = np.pad(number, 1, constant_values=-1)
    is_red, is_blue = np.pad(red, 1), np.pad(blue, 1)
    inner = (slice(1, -1), slice(1, -1))
    for dy, dx in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        shifted = (slice(1 + dy, padded.shape[0] - 1 + dy), slice(1 + dx, padded.shape[1] - 1 + dx))
        me, other = padded[inner], padded[shifted]
        pair = (me >= 0) & (other >= 0)
        rows.append(me[pair]), cols.append(other[pair])
        np.add.at(diagonal, me[pair], 1.0)
        for terminal, voltage in ((is_red[shifted], 1.0), (is_blue[shifted], 0.0)):
            touching = (me >= 0) & terminal
            np.add.at(diagonal, me[touching], 1.0)
            np.add.at(rhs, me[touching], voltage)
    off = np.concatenate(rows), np.concatenate(cols)
    matrix = coo_matrix((np.concatenate([-np.ones(off[0].size), diagonal]),
                         (np.concatenate([off[0], np.arange(n)]), np.concatenate([off[1], np.arange(n)]))),
                        shape=(n, n)).tocsc()
    u = spsolve(matrix, rhs)
    # The current leaving the red terminal: into each neighbouring square.
    current = 0.0
    for dy, dx in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        shifted = (slice(1 + dy, padded.shape[0] - 1 + dy), slice(1 + dx, padded.shape[1] - 1 + dx))
        me = padded[inner]
        touching = (me >= 0) & is_red[shifted]
        current += float(np.sum(1.0 - u[me[touching]]))
    return current, n


def interleaved(runs, repeat):
    """Each function run `repeat` times, in turns, so that a machine busy
    with other work weighs on all alike: (median, best, last value) each."""
    times = {name: [] for name in runs}
    values = {}
    for _ in range(repeat):
        for name, function in runs.items():
            start = time.perf_counter()
            values[name] = function()
            times[name].append(time.perf_counter() - start)
    return {name: (statistics.median(t), min(t), values[name]) for name, t in times.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--width", type=int, default=1160)
    parser.add_argument("--height", type=int, default=1000)
    parser.add_argument("--threads", type=int, help="of both the CLI and the module (default: one per processor)")
    args = parser.parse_args()

    rgb = block_with_holes(args.width, args.height)
    threads = [] if args.threads is None else ["--threads", str(args.threads)]
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "block.bmp"
        write_bmp(path, rgb)
        timings = interleaved({
            "vellumox-cli (process)":
                lambda: json.loads(subprocess.run([CLI, path, "--json", *threads], capture_output=True,
                                                  check=True).stdout),
            "vellumox.analyse(file)": lambda: vellumox.analyse(path, threads=args.threads),
            "vellumox.analyse(array)": lambda: vellumox.analyse(rgb, threads=args.threads),
        }, args.repeat)
    timings.update(interleaved({"SciPy spsolve (+assembly)": lambda: scipy_conductance(rgb)}, 1))
    printed = timings["vellumox-cli (process)"][2]
    from_file = timings["vellumox.analyse(file)"][2]
    from_array = timings["vellumox.analyse(array)"][2]
    scipy_g, scipy_n = timings["SciPy spsolve (+assembly)"][2]
    cli_median, cli_best = timings["vellumox-cli (process)"][:2]

    assert from_file.nodes == from_array.nodes == printed["nodes"] == scipy_n
    assert f"{from_file.conductance:.9g}" == f"{printed['conductance']:.9g}"
    assert from_file.potential.tobytes() == from_array.potential.tobytes()
    print(f"picture: {args.width} x {args.height}, {from_file.nodes} conducting squares, "
          f"solver {from_file.solver}, {from_file.status}")
    print(f"threads: {args.threads or 'one per processor'}; {args.repeat} runs each, in turns (SciPy: one)")
    print(f"{'':28s}{'median (s)':>12s}{'best (s)':>12s}{'median vs CLI':>15s}{'best vs CLI':>13s}")
    for name, (median, best, _) in timings.items():
        print(f"{name:28s}{median:12.3f}{best:12.3f}{median / cli_median - 1:+15.1%}{best / cli_best - 1:+13.1%}")
    print(f"analysis alone (Analysis.seconds): module {from_file.seconds:.3f} s, CLI {printed['seconds']:.3f} s")
    print(f"conductance: vellumox {from_file.conductance:.12g}, SciPy {scipy_g:.12g}, "
          f"relative difference {abs(scipy_g - from_file.conductance) / from_file.conductance:.1e}")


if __name__ == "__main__":
    main()
