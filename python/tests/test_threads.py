"""Threads: the sparse engine's bits on any thread count, and two analyses
from two Python threads running at the same time without touching each
other."""
import threading
import time

import numpy as np
import pytest

import vellumox


def holed_block(width, height):
    """A conducting block with three round holes between terminal columns."""
    picture = np.full((height, width, 3), 255, np.uint8)
    picture[:, 0], picture[:, -1] = (255, 0, 0), (0, 0, 255)
    y, x = np.mgrid[0:height, 0:width]
    for cx, cy, r in [(width // 4, height // 3, height // 8), (width // 2, 2 * height // 3, height // 6),
                      (3 * width // 4, height // 4, height // 10)]:
        picture[(x - cx) ** 2 + (y - cy) ** 2 < r * r] = 0
    return picture


@pytest.fixture(scope="module")
def block():
    return holed_block(300, 200)


def test_every_thread_count_gives_the_same_bits(block):
    one = vellumox.analyse(block, threads=1)
    assert one.solver == "sparse"
    for threads in (2, 3, 64, None):
        other = vellumox.analyse(block, threads=threads)
        assert other.potential.tobytes() == one.potential.tobytes(), threads
        assert other.current.tobytes() == one.current.tobytes(), threads
        assert other.conductance == one.conductance, threads


def test_two_analyses_overlap_in_time_and_keep_their_bits():
    pictures = [holed_block(420, 300), holed_block(300, 420)]
    alone = [vellumox.analyse(p, threads=1) for p in pictures]
    results, spans = [None, None], [None, None]
    start = threading.Barrier(2)

    def run(i):
        start.wait()
        began = time.perf_counter()
        results[i] = vellumox.analyse(pictures[i], threads=1)
        spans[i] = (began, time.perf_counter())

    workers = [threading.Thread(target=run, args=(i,)) for i in range(2)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    # Each solve lies within the span from the first start to the last end;
    # two solves one after the other could not take longer together than
    # that span.
    wall = max(end for _, end in spans) - min(began for began, _ in spans)
    solving = [r.seconds for r in results]
    assert sum(solving) > wall, f"spans {spans}, solves {solving} s: the analyses ran one after the other"
    assert max(began for began, _ in spans) < min(end for _, end in spans)
    for together, apart in zip(results, alone):
        assert together.potential.tobytes() == apart.potential.tobytes()
        assert np.array_equal(together.potential_map(0.5), apart.potential_map(0.5))
