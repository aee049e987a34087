"""The module against vellumox-cli on the CLI tests' pictures: the same
summary, the same digits of the conductance, the same maps pixel for pixel."""
import numpy as np
import pytest

import vellumox
from conftest import SAMPLE, read_png, run_cli

CASES = [
    ("strip.png", "auto"),
    ("strip.bmp", "auto"),
    ("strip.gif", "sparse"),
    ("separate.png", "auto"),
    ("transparent.gif", "auto"),
    ("r3b.png", "sparse"),
    ("squares_10001.png", "auto"),  # just past the exact engine: sparse
]


@pytest.mark.parametrize("name, solver", CASES)
def test_summary_and_digits_as_the_cli_prints_them(cli, pictures, name, solver):
    printed = run_cli(cli, pictures / name, "--solver", solver)
    result = vellumox.analyse(pictures / name, solver=solver)
    assert (result.width, result.height, result.nodes, result.red, result.blue, result.separate, result.solver,
            result.status) == (printed["width"], printed["height"], printed["nodes"], printed["red"], printed["blue"],
                               printed["separate"], printed["solver"], printed["status"])
    assert f"{result.conductance:.9g}" == f"{printed['conductance']:.9g}"
    assert f"{result.resistance:.9g}" == f"{printed['resistance']:.9g}"


@pytest.mark.parametrize("name, solver", CASES[:1] + CASES[3:])
@pytest.mark.parametrize("time", [0.0, 0.37, 25.0])
def test_maps_are_the_cli_maps_pixel_for_pixel(cli, pictures, tmp_path, name, solver, time):
    current, potential = tmp_path / "current.png", tmp_path / "potential.png"
    run_cli(cli, pictures / name, "--solver", solver, "--current-map", current, "--potential-map", potential,
            "--time", repr(time))
    result = vellumox.analyse(pictures / name, solver=solver)
    assert np.array_equal(result.current_map(), read_png(current))
    assert np.array_equal(result.potential_map(time), read_png(potential))


def test_sample_maps_are_the_cli_maps(cli, tmp_path):
    current, potential = tmp_path / "current.png", tmp_path / "potential.png"
    printed = run_cli(cli, SAMPLE, "--current-map", current, "--potential-map", potential, "--time", "1.5")
    result = vellumox.analyse(SAMPLE)
    assert result.status == printed["status"] == "Resistance: 3.12"
    assert np.array_equal(result.current_map(), read_png(current))
    assert np.array_equal(result.potential_map(time=1.5), read_png(potential))


def test_array_and_file_of_one_picture_give_the_same_bits(pictures):
    from_file = vellumox.analyse(pictures / "separate.png")
    # The current map keeps every insulator and terminal pixel as drawn: the
    # picture itself wherever no square conducts.
    picture = from_file.current_map().copy()
    conducting = ~np.isnan(from_file.current)
    picture[conducting] = 255
    from_array = vellumox.analyse(picture)
    assert from_array.potential.tobytes() == from_file.potential.tobytes()
    assert from_array.current.tobytes() == from_file.current.tobytes()
