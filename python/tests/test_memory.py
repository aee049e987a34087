"""Out of memory: under an address-space limit a system that does not fit
raises MemoryError, and the interpreter goes on working."""
import subprocess
import sys
import textwrap

import pytest

resource = pytest.importorskip("resource", reason="no address-space limits on this platform")

CHILD = textwrap.dedent("""
    import resource
    import numpy as np
    import vellumox

    def strip(width, height):
        picture = np.full((height, width, 3), 255, np.uint8)
        picture[:, 0], picture[:, -1] = (255, 0, 0), (0, 0, 255)
        return picture

    large = strip(1000, 1000)  # a million squares: some 450 MB to solve
    used = int(open("/proc/self/status").read().split("VmSize:")[1].split()[0]) * 1024
    resource.setrlimit(resource.RLIMIT_AS, (used + 200 * 2**20,) * 2)
    for solver in ("sparse", "exact"):
        try:
            vellumox.analyse(large, solver=solver, threads=1)
            print(solver, "solved")
        except MemoryError as error:
            print(solver, "MemoryError:", error)
    print(vellumox.analyse(strip(4, 1)).status, len(bytearray(50 * 2**20)))
""")


@pytest.mark.skipif(not hasattr(resource, "RLIMIT_AS") or not sys.platform.startswith("linux"),
                    reason="the address-space limit is Linux's")
def test_a_system_beyond_the_limit_is_a_memory_error_and_the_interpreter_stays_well():
    done = subprocess.run([sys.executable, "-c", CHILD], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    box = "Not enough memory for 998000x998000 matrix. (7420.81GB) Please reduce conductor surface.."
    assert done.stdout.splitlines() == [
        f"sparse MemoryError: {box}",
        f"exact MemoryError: {box}",
        f"Resistance: 3.00 {50 * 2**20}",
    ]
