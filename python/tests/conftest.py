"""The native build's CLI and test pictures, which the module is compared
with, and a reader for the PNG maps the CLI writes."""
import json
import os
import struct
import subprocess
import zlib
from pathlib import Path

import numpy as np
import pytest

ROOT = Path(__file__).resolve().parents[2]
NATIVE = Path(os.environ.get("VELLUMOX_NATIVE_BUILD", ROOT / "build" / "native"))
CLI = NATIVE / "cli" / "vellumox-cli"
MAKE_PICTURES = NATIVE / "tests" / "cli" / "make_test_pictures"
SAMPLE = ROOT / "res" / "sample.bmp"


def _built(program):
    if not program.exists():
        pytest.fail(f"{program} is missing: build the native preset first (./test.sh does)")
    return program


@pytest.fixture(scope="session")
def cli():
    return _built(CLI)


@pytest.fixture(scope="session")
def pictures(tmp_path_factory):
    """The CLI tests' pictures, written afresh."""
    folder = tmp_path_factory.mktemp("pictures")
    subprocess.run([_built(MAKE_PICTURES), folder], check=True)
    return folder


def run_cli(cli, *args, cwd=None):
    """The CLI's JSON line for one picture."""
    done = subprocess.run([cli, "--json", *map(str, args)], capture_output=True, text=True, cwd=cwd)
    return json.loads(done.stdout)


def read_png(path):
    """An 8-bit RGB, non-interlaced PNG (what the CLI writes) as (H, W, 3)."""
    data = Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 2, 0)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = np.frombuffer(zlib.decompress(idat), np.uint8).reshape(height, 1 + 3 * width)
    rows = np.zeros((height, 3 * width), np.int32)
    for y in range(height):
        kind, line = raw[y, 0], raw[y, 1:].astype(np.int32)
        up = rows[y - 1] if y > 0 else np.zeros(3 * width, np.int32)
        if kind in (0, 2):
            rows[y] = (line + (up if kind == 2 else 0)) & 0xFF
            continue
        for i in range(3 * width):  # left-dependent filters, byte by byte
            left = rows[y, i - 3] if i >= 3 else 0
            corner = up[i - 3] if i >= 3 else 0
            if kind == 1:
                guess = left
            elif kind == 3:
                guess = (left + up[i]) // 2
            else:
                p = left + up[i] - corner
                pa, pb, pc = abs(p - left), abs(p - up[i]), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up[i] if pb <= pc else corner
            rows[y, i] = (line[i] + guess) & 0xFF
    return rows.astype(np.uint8).reshape(height, width, 3)
