#!/usr/bin/env python3
"""Makes the README's screenshots in docs/screenshots/: the play-through's rooms on the 768 x 1024 design
window and the room tour (tour.jsonl, taps by node and picture only) on a 1080 x 1920 phone, shrunk to small
PNGs.

Usage: screenshots.py HEADLESS
"""
import pathlib
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import gamedump  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
TARGET = ROOT / "docs" / "screenshots"
# (script, window, the shots it writes and the names they get, how many times smaller)
RUNS = [
    (ROOT / "hosts" / "headless" / "scripts" / "playthrough.jsonl", "768x1024",
     {"start": "start", "spa": "spa", "makeup": "makeup", "dressup": "dressup", "show": "show",
      "photo-layer": "photo"}, 3),
    (ROOT / "tests" / "playthrough" / "tour.jsonl", "1080x1920",
     {"tour/spa": "phone-spa", "tour/dressup": "phone-dressup"}, 5),
]


def main():
    headless = pathlib.Path(sys.argv[1]).resolve()
    TARGET.mkdir(parents=True, exist_ok=True)
    for script, size, shots, factor in RUNS:
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([str(headless), "--script", str(script), "--size", size, "--seed", "1"], cwd=folder,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for shot, name in shots.items():
                picture = gamedump.shrink(gamedump.read_png(pathlib.Path(folder) / "out" / f"{shot}.png"), factor)
                gamedump.write_png(TARGET / f"{name}.png", picture)
                print(f"wrote {(TARGET / name).relative_to(ROOT)}.png ({picture.width} x {picture.height})")


if __name__ == "__main__":
    main()
