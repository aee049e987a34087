"""What one analysis returns: the sample's text, the strip's arrays, the
native unit tests' potentials bit for bit, the probe and the ohms."""
import math

import numpy as np
import pytest

import vellumox
from conftest import SAMPLE


def art(*rows):
    """A picture from ASCII art: '.' black, '#' white, 'R' red, 'B' blue."""
    colours = {".": (0, 0, 0), "#": (255, 255, 255), "R": (255, 0, 0), "B": (0, 0, 255)}
    return np.array([[colours[c] for c in row] for row in rows], np.uint8)


def test_sample_reads_as_the_window_shows_it():
    result = vellumox.analyse(SAMPLE)
    assert result.status == "Resistance: 3.12"
    assert f"{result.resistance:.2f}" == "3.12"
    assert result.resistance == 1.0 / result.conductance
    assert result.solver == "exact"


def test_strip_arrays_fall_linearly_and_carry_one_current():
    # 11 unit squares in series in each of 5 rows: U = 1 - (x / 11) at
    # column x, and every square passes the row's current 1 / 11.
    result = vellumox.analyse(art(*["R##########B"] * 5))
    assert (result.width, result.height, result.nodes, result.red, result.blue, result.separate) == (12, 5, 50, 5, 5, 0)
    assert result.potential.shape == result.current.shape == (5, 12)
    assert result.potential.dtype == result.current.dtype == np.float32
    np.testing.assert_allclose(result.potential, np.tile(1 - np.arange(12) / 11, (5, 1)), atol=1e-6)
    assert np.isnan(result.current[:, [0, 11]]).all()
    np.testing.assert_allclose(result.current[:, 1:11], 1 / 11, rtol=1e-5)
    assert result.resistance == pytest.approx(2.2, rel=1e-12)
    assert not result.potential.flags.writeable


# The native unit tests' potentials of small pictures (stored scale, blue 1,
# red 2), bit for bit: tests/unit/analysis_evaluation_test.cpp.
@pytest.mark.parametrize("rows, stored", [
    (["R###B"], [1.75, 1.5, 1.25]),
    (["R##B", "R##B"], [1.6666666, 1.3333334, 1.6666666, 1.3333334]),
    (["R#R", ".#.", ".B."], [1.8, 1.4]),
    (["R#B", "...", "##."], [1.5, math.nan, math.nan]),
])
def test_potentials_are_the_native_unit_tests_bits(rows, stored):
    result = vellumox.analyse(art(*rows), solver="exact")
    picture = art(*rows)
    white = (picture == 255).all(axis=2)
    shown = result.potential[white] + np.float32(1)  # node order is row-major, as the grid's
    expected = np.array(stored, np.float32)
    assert shown.view(np.uint32).tolist() == expected.view(np.uint32).tolist()


def test_terminals_and_insulators_on_the_probes_scale():
    result = vellumox.analyse(art("R#.B", "R##B"))
    assert result.potential[0, 0] == 1.0 and result.potential[1, 3] == 0.0
    assert math.isnan(result.potential[0, 2]) and math.isnan(result.current[0, 2])


def test_separate_conductor_is_nan_and_counted():
    result = vellumox.analyse(art("R##B", "....", ".##."))
    assert result.separate == 2
    assert np.isnan(result.potential[2, 1:3]).all()
    assert result.probe(1, 2) == "Separate Conductor at (1,2)"


def test_unconnected_terminals_give_no_current_and_infinite_resistance():
    result = vellumox.analyse(art("R#.B"))
    assert result.conductance == 0.0
    assert result.resistance == math.inf
    assert result.status == "Resistance: infinite"


@pytest.mark.parametrize("x, y, text", [
    (1, 0, "U=0.667 I=0.333 at (1,0)"),
    (0, 0, "Red Terminal U=1 I=0.333 at (0,0)"),
    (3, 0, "Blue Terminal U=0 I=0.333 at (3,0)"),
    (1, 1, "U=0.667 I=0.000000 at (1,1)"),  # a dead end: no current
    (2, 1, "Resistance: 3.00"),  # an insulator: the status line keeps the resistance
])
def test_probe_says_what_the_status_line_says(x, y, text):
    assert vellumox.analyse(art("R##B", ".#..")).probe(x, y) == text


@pytest.mark.parametrize("x, y", [(-1, 0), (4, 0), (0, 2), (0, -1)])
def test_probe_outside_the_picture_is_an_index_error(x, y):
    with pytest.raises(IndexError, match="outside the 4 x 2 picture"):
        vellumox.analyse(art("R##B", ".#..")).probe(x, y)


def test_ohms_scale_the_resistance_by_the_sheet_resistance():
    plain = vellumox.analyse(art("R###B"))
    assert plain.ohms is None
    assert vellumox.analyse(art("R###B"), sheet_resistance=0.5).ohms == 0.5 * plain.resistance
