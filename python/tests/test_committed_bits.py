"""The module reproduces the sparse engine's committed bits: the hash of the
unrounded potentials of the native test's "large holes" picture
(tests/unit/sparse_engine_test.cpp), drawn here the way the native test
draws it (std::mt19937 and libstdc++'s uniform_int_distribution)."""
import random

import numpy as np
import pytest

import vellumox

LARGE_HOLES_HASH = 9058283430450196464


def mt19937(seed):
    """std::mt19937(seed): Python's generator is the same twister, seeded
    differently, so its state is laid out as std::mt19937 seeds it."""
    state = [seed]
    for i in range(1, 624):
        state.append((1812433253 * (state[-1] ^ (state[-1] >> 30)) + i) & 0xFFFFFFFF)
    twister = random.Random()
    twister.setstate((3, tuple(state) + (624,), None))
    return lambda: twister.getrandbits(32)


def uniform(draw, low, high):
    """libstdc++'s uniform_int_distribution<int>(low, high) on a 32-bit
    generator: Lemire's multiply and reject."""
    span = high - low + 1
    product = draw() * span
    if product & 0xFFFFFFFF < span:
        threshold = (2**32 - span) % span
        while product & 0xFFFFFFFF < threshold:
            product = draw() * span
    return low + (product >> 32)


def large_holes():
    draw = mt19937(5)
    width, height = 150, 110
    conductor = np.ones((height, width), bool)
    y, x = np.mgrid[0:height, 0:width]
    for i in range(14):
        cx, cy, r = uniform(draw, 10, 139), uniform(draw, 10, 99), uniform(draw, 3, 9)
        island = r - 2 if i % 3 == 0 else -1
        d = (x - cx) ** 2 + (y - cy) ** 2
        conductor[d <= r * r] = False  # a later hole may cut an earlier island
        if island >= 0:
            conductor[d <= island * island] = True
    conductor[0:60, 75] = False  # the slit
    picture = np.where(conductor[..., None], np.uint8(255), np.uint8(0)).repeat(3, axis=2)
    picture[20:90, 0] = (255, 0, 0)
    picture[10:100, 149] = (0, 0, 255)
    return picture


def fnv1a(values):
    hash_ = 14695981039346656037
    for byte in values.astype("<f8").tobytes():
        hash_ = ((hash_ ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return hash_


@pytest.mark.parametrize("threads", [1, 2])
def test_large_holes_hash_to_the_committed_value(threads):
    picture = large_holes()
    result = vellumox.analyse(picture, solver="sparse", threads=threads)
    conducting = (picture == 255).all(axis=2)
    stored = result.unrounded_potential[conducting] + 1.0  # node order: row by row, as the grid numbers them
    stored[np.isnan(stored)] = -1.0  # the separate mark
    assert result.nodes == stored.size
    assert fnv1a(stored) == LARGE_HOLES_HASH


def test_rounded_potentials_are_the_unrounded_ones_stored_in_float32():
    result = vellumox.analyse(large_holes(), solver="sparse")
    stored = (result.unrounded_potential + 1.0).astype(np.float32)
    assert result.potential.tobytes() == (stored - np.float32(1)).tobytes()
