"""Inputs the module refuses, each with the error Python code expects and the
reason the CLI gives."""
import numpy as np
import pytest

import vellumox
from conftest import run_cli

STRIP = np.zeros((2, 5, 3), np.uint8)
STRIP[:, 0], STRIP[:, 1:4], STRIP[:, 4] = (255, 0, 0), 255, (0, 0, 255)


@pytest.mark.parametrize("name", ["text.png", "empty.png", "truncated.png", "huge.png", "huge.bmp"])
def test_hostile_files_are_refused_with_the_clis_reason(cli, pictures, name):
    reason = run_cli(cli, pictures / name)["error"]
    with pytest.raises(ValueError) as refused:
        vellumox.analyse(pictures / name)
    assert str(refused.value) == reason


def test_nothing_conducting_is_a_value_error_with_the_clis_reason(cli, pictures):
    reason = run_cli(cli, pictures / "dark.png")["error"]
    with pytest.raises(ValueError, match=f"^{reason}$"):
        vellumox.analyse(pictures / "dark.png")
    with pytest.raises(ValueError, match=f"^{reason}$"):
        vellumox.analyse(np.zeros((3, 3, 3), np.uint8))


@pytest.mark.parametrize("where, error", [
    ("missing.png", FileNotFoundError),
    (".", IsADirectoryError),
])
def test_files_that_cannot_be_opened_raise_os_errors(tmp_path, where, error):
    with pytest.raises(error):
        vellumox.analyse(tmp_path / where)


@pytest.mark.parametrize("picture", [
    STRIP.astype(np.float32),
    STRIP.astype(np.int16),
    STRIP.astype(bool),
    STRIP.tolist(),  # Python ints: int64
])
def test_other_dtypes_are_type_errors(picture):
    with pytest.raises(TypeError, match="must be an array of dtype uint8"):
        vellumox.analyse(picture)


@pytest.mark.parametrize("shape", [(2, 5), (2, 5, 2), (2, 5, 5), (1, 2, 5, 3), (0, 5, 3), (2, 0, 4)])
def test_other_shapes_are_value_errors(shape):
    with pytest.raises(ValueError, match="shape|no pixels"):
        vellumox.analyse(np.zeros(shape, np.uint8))


@pytest.mark.parametrize("keywords, message", [
    ({"solver": "fast"}, "solver must be 'auto', 'exact' or 'sparse'"),
    ({"threads": 0}, "threads must be a whole number from 1 to 64"),
    ({"threads": 65}, "threads must be a whole number from 1 to 64"),
    ({"threads": True}, "threads must be a whole number from 1 to 64"),
    ({"threads": 2.0}, "threads must be a whole number from 1 to 64"),
])
def test_arguments_out_of_range_are_value_errors(keywords, message):
    with pytest.raises(ValueError, match=message):
        vellumox.analyse(STRIP, **keywords)


@pytest.mark.parametrize("view", [
    lambda rgb: np.ascontiguousarray(rgb[::-1, ::-1])[::-1, ::-1],  # negative strides
    lambda rgb: np.asfortranarray(rgb),
    lambda rgb: np.repeat(rgb, 2, axis=1)[:, ::2],  # every other column
    lambda rgb: np.dstack([rgb, np.full(rgb.shape[:2], 7, np.uint8)]),  # alpha ignored
])
def test_any_layout_of_the_same_pixels_gives_the_same_bits(view):
    picture = view(STRIP)
    assert not picture.flags.c_contiguous or picture.shape[2] == 4
    plain, other = vellumox.analyse(STRIP), vellumox.analyse(picture)
    assert other.potential.tobytes() == plain.potential.tobytes()
    assert np.array_equal(other.current_map(), plain.current_map())
