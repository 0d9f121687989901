#!/usr/bin/env python3
"""Writes spa.jsonl: a player's visit of the spa room on a 768 x 1024 window, every tool of the five pages used on
the girl, with a dump (and some screenshots) after each step for spa_check.py.

The tools are lifted straight up out of their boxes and carried so that their working points land where the
step wants them; the offsets below are those of the drag icons once their tilt and swells have settled.

Usage: spa_script.py [OUTPUT]   (default: spa.jsonl next to this file)
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from scriptwriter import FRAME, ScriptWriter, write  # noqa: E402

# Working point minus finger for each tool, from the icons' sizes, anchors and final scale 1.1025.
SPONGE = (-30.32, 52.52)
BRUSH = (-70.28, 121.73)
GEM = (-33.08, 57.29)
SHOWER = (-49.61, 93.71)
TIP_C = (-99.78, 99.78)

# The girl, in design points of "mask.csb".
LEFT_EYE = (305, 660)
RIGHT_EYE = (463, 660)
FRECKLES = (384, 582)
PIMPLES = [(345, 805), (428, 818), (236, 548), (528, 560), (268, 495), (398, 448)]
LEFT_HAIRS = [(270, 762), (297, 771), (323, 764), (283, 723), (316, 727), (354, 746), (364, 729)]
RIGHT_HAIRS = [(768 - x, y) for (x, y) in LEFT_HAIRS]
# Rows of the face a mask is painted along and washed along: forehead, cheeks, chin.
MASK_ROWS = [790, 560, 470]


class Script(ScriptWriter):
    def __init__(self):
        super().__init__("out/spa")

    def swipe(self, forward=True):
        a, b = (650, 250) if forward else (250, 650)
        self.touch("begin", (a, 272))
        self.glide((b, 272), 8)
        self.wait(FRAME)
        self.touch("end")
        self.wait(0.4)

    def pick_up(self, tool):
        """Presses the tool and lifts it straight up out of its box."""
        self.touch("begin", tool)
        self.glide((tool[0], tool[1] + 60), 3)

    def lift(self, tool):
        """Picks the tool up and waits for its icon to settle."""
        self.pick_up(tool)
        self.wait(0.6)

    def lay(self, tool, spot):
        """Picks the tool up, carries it to the spot and lets go there."""
        self.pick_up(tool)
        self.glide(spot, 10)
        self.put_down()

    def put_down(self):
        self.wait(FRAME)
        self.touch("end")
        self.wait(0.5)

    def tip_to(self, point, offset, moves=1):
        self.glide((point[0] - offset[0], point[1] - offset[1]), moves)

    def sweep_down(self, offset, x, step):
        """Runs the working point down a column of the face, where a sweep turns from one row to the next."""
        self.tip_to((x, 800), offset, 1)
        for y in range(800, 459, -step):
            self.tip_to((x, y), offset)

    def sweep(self, offset, rows, step):
        """Runs the working point along the rows of the face, right and left in turn."""
        for n, y in enumerate(rows):
            xs = list(range(220, 549, step))
            if n % 2:
                xs.reverse()
            # The first row is reached in one move, so no dab lands on the way from the shelf.
            self.tip_to((xs[0], y), offset, 8 if n else 1)
            for x in xs[1:]:
                self.tip_to((x, y), offset)


def visit():
    s = Script()
    s.at = 4.0
    s.touch("begin", texture="brivane/start/button_start.png")
    s.wait(0.05)
    s.touch("end")
    s.at = 8.5
    s.record("00-before", shot=True)

    # Page 1: the sponge paints mask 1 along three rows, the shower washes it away again.
    s.lift((384, 140))
    s.sweep(SPONGE, MASK_ROWS, 20)
    s.put_down()
    s.record("01-sponge", shot=True)
    s.lift((612, 162))
    for _ in range(2):
        s.sweep(SHOWER, [y + dy for y in MASK_ROWS for dy in (-12, 12)], 8)
        for x in (220, 540):
            s.sweep_down(SHOWER, x, 8)
    s.put_down()
    s.wait(0.2)
    s.record("02-washed", shot=True)

    # Page 2: the mask brush paints mask 2; both lemon slices go on the eyes.
    s.swipe()
    s.lift((330, 162))
    s.sweep(BRUSH, MASK_ROWS, 20)
    s.put_down()
    s.record("03-brush", shot=True)
    for tool, eye in (((518, 132), LEFT_EYE), ((602, 138), RIGHT_EYE)):
        s.lay(tool, eye)
    s.record("04-lemons", shot=True)

    # Back on page 1 (the page change wipes the mask), picking up the shower takes the slices off.
    s.swipe(forward=False)
    s.record("05-page1")
    s.lift((612, 162))
    s.glide((520, 420), 10)
    s.wait(0.6)
    s.put_down()
    s.record("06-slices-back")

    # Page 3: the popper pops the six pimples, the swab dabs their marks, the tweezers pluck ten hairs, one a move.
    s.swipe()
    s.swipe()
    for tool, name in (((292, 146), "07-popped"), ((462, 136), "08-cleaned")):
        s.lift(tool)
        for pimple in PIMPLES:
            s.tip_to(pimple, TIP_C, 10)
            s.wait(0.2)
        s.put_down()
        s.wait(0.6)
        s.record(name)
    s.lift((632, 148))
    for hair in LEFT_HAIRS + RIGHT_HAIRS:
        s.tip_to(hair, TIP_C)
        s.wait(0.3)
    s.put_down()
    s.wait(0.6)
    s.record("09-plucked", shot=True)

    # Page 4: the jewel mask steams away by itself; the two patches go on and then away with the shadows.
    s.swipe()
    s.lift((150, 140))
    s.sweep(GEM, MASK_ROWS, 20)
    s.wait(FRAME)
    s.touch("end")
    s.wait(0.1)
    s.record("10-steam", shot=True)
    s.wait(2.2)
    s.record("11-steamed")
    for tool, eye in (((498, 136), LEFT_EYE), ((592, 136), RIGHT_EYE)):
        s.lay(tool, eye)
    s.record("12-patches", shot=True)
    s.wait(4.5)
    s.record("13-patches-away")

    # Page 5: the powder brush fades the freckles; the puff only dusts.
    s.swipe()
    s.pick_up((300, 150))
    s.glide(FRECKLES, 12)
    s.glide((FRECKLES[0] + 80, FRECKLES[1]), 8)
    s.put_down()
    s.wait(2.0)
    s.record("14-freckles")
    s.pick_up((578, 170))
    s.glide((300, 560), 16)
    s.put_down()
    s.wait(1.5)
    s.record("15-after", shot=True)
    s.wait(0.5)
    s.event(quit=True)
    return s.lines


if __name__ == "__main__":
    write(visit(), "spa.jsonl")
