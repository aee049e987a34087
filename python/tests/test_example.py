"""The example script runs as a user would run it, with and without
matplotlib."""
import os
import subprocess
import sys
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[1] / "examples" / "width_sweep.py"


def sweep(tmp_path, *args, env=None):
    done = subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True, cwd=tmp_path,
                          env={**os.environ, "MPLBACKEND": "Agg", **(env or {})}, timeout=120)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert lines[0] == "depth  resistance (squares)"
    return [tuple(map(float, line.split())) for line in lines[1:]]


def test_sweep_prints_a_rising_resistance_and_plots_it(tmp_path):
    rows = sweep(tmp_path, "--output", "sweep.png")
    assert [depth for depth, _ in rows] == list(range(20))
    assert rows[0][1] == 2.95  # no notch: 59 unit steps in 20 rows
    assert all(a[1] < b[1] for a, b in zip(rows, rows[1:]))
    assert (tmp_path / "sweep.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_without_matplotlib_it_only_prints(tmp_path):
    blocker = tmp_path / "blocker"
    blocker.mkdir()
    (blocker / "matplotlib.py").write_text("raise ImportError('no matplotlib here')\n")
    rows = sweep(tmp_path, "--output", "sweep.png", env={"PYTHONPATH": str(blocker)})
    assert len(rows) == 20
    assert not (tmp_path / "sweep.png").exists()


def test_the_readme_example_prints_what_its_comment_says(tmp_path):
    # The five lines a user copies first: they must run and say what they promise.
    readme = (Path(__file__).resolve().parents[2] / "README.md").read_text(encoding="utf-8")
    section = readme.split("## From Python", 1)[1]
    start = section.index("    import numpy as np, vellumox")
    lines = []
    for line in section[start:].splitlines():
        if not line.startswith("    "):
            break
        lines.append(line[4:])
    code = "\n".join(lines)
    promised = lines[-1].split("# ", 1)[1].strip()
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, cwd=tmp_path, timeout=60)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == promised
