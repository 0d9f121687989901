#!/usr/bin/env python3
"""Writes makeup.jsonl: a player's visit of the makeup room on a 768 x 1024 window. From the start screen through
the spa room into the makeup room; brow colour, eye shadow, blush and lips each in two colours, eyeliner, then an
eye look, a hairstyle (after scrolling its list), earrings and a necklace from the lists, and on to the dress-up
room. Dumps and screenshots for makeup_check.py, which also reads PAINTS below from this file.

Each tool is held still until it is picked up; once its drag icon has turned and swelled, its tip is carried to
a point beside the feature (never across another part of the layer) and then along the feature.

Usage: makeup_script.py [OUTPUT]   (default: makeup.jsonl next to this file)
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from scriptwriter import FRAME, ScriptWriter, write  # noqa: E402

SETTLED = 1.1025  # the drag icon's scale after its two swells

# Tip minus finger, from each tool picture's height and drag anchor, the makeup room's formulas and the settled
# scale (window scale 1).
def brush_reach(height, anchor_y):
    reach = height * (1 - anchor_y) * SETTLED
    return (-(0.5 * reach - 10), 0.8660254 * reach - 5)


REACH = {
    "browbrush": brush_reach(170, 0.28),
    "eye_shadow_brush": brush_reach(150, 0.24),
    "blush_brush": (-(0.5 * 180 * 0.8 * SETTLED - 5 * SETTLED), 0.8660254 * 180 * 0.8 * SETTLED - 20 * SETTLED),
    "lipstick": (-0.5 * 140 * 0.8 * SETTLED, 0.8660254 * 140 * 0.8 * SETTLED),
    "lipstickshua": (-0.5 * 150 * 0.8 * SETTLED, 0.8660254 * 150 * 0.8 * SETTLED),
    "eyeliner_pencil": (-0.70710677 * 85 * SETTLED, 0.70710677 * 85 * SETTLED),
}

# Face layers in world points (the girl fills the 768 x 1024 window at scale 1): left, bottom, right, top.
LAYERS = {
    "brow_kongbai": (234, 710, 534, 780),
    "eye_shadow_kongbai": (234, 635, 534, 745),
    "eyeliner_kongbai": (234, 640, 534, 720),
    "blush_kongbai": (214, 515, 554, 625),
    "mouth_makeup": (314, 485, 454, 545),
}

# What is painted: (page, tool, layer, colour picture, strokes (each a list of tip points), points to check).
# A point to check must lie on the colour picture's colour and on no other painted layer.
PAINTS = [
    (0, "browbrush1_1", "brow_kongbai", "browbrush/brow/brow1.png", [[(262, 731), (301, 747), (344, 743)]], [(301, 747)]),
    (0, "browbrush3_1", "brow_kongbai", "browbrush/brow/brow3.png", [[(506, 731), (467, 747), (424, 743)]], [(467, 747)]),
    (1, "eye_shadow_brush1", "eye_shadow_kongbai", "shadow/eye_shadow1.png", [[(262, 704), (348, 704)]], [(305, 703)]),
    (1, "eye_shadow_brush2", "eye_shadow_kongbai", "shadow/eye_shadow2.png", [[(506, 704), (420, 704)]], [(463, 703)]),
    (3, "blush_brush1", "blush_kongbai", "blush_brush/blush1.png", [[(240, 570), (330, 570)]], [(285, 570)]),
    (3, "blush_brush2", "blush_kongbai", "blush_brush/blush2.png", [[(528, 570), (438, 570)]], [(483, 570)]),
    (4, "lipstick1", "mouth_makeup", "lipstick/mouth1.png",
     [[(326, 515), (442, 515)], [(438, 527), (330, 527)], [(338, 505), (430, 505)]], [(384, 531), (350, 520)]),
    (5, "lipstickshua5", "mouth_makeup", "lipstick/mouth5.png", [[(362, 503), (406, 503)]], [(384, 502)]),
    (6, "eyeliner_pencil1", "eyeliner_kongbai", "eyeliner/eyeliner1.png",
     [[(346, 674), (330, 690), (296, 698), (266, 686), (252, 679)],
      [(422, 674), (438, 690), (472, 698), (502, 686), (516, 679)]], [(296, 698), (472, 698)]),
]

# The list panel's window when it is in, and its cells (180 points each, item 0 at the top).
LIST_X = 677
CELL_Y = [778, 598, 430]


class Script(ScriptWriter):
    def __init__(self):
        super().__init__("out/makeup")
        self.page = 0

    def tap(self, point=None, **target):
        self.touch("begin", point, **target)
        self.wait(0.05)
        self.touch("end")
        self.wait(0.1)

    def show_page(self, page):
        """Swipes along the shelf's front edge, one page at a time."""
        while self.page < page:
            self.touch("begin", (700, 40))
            self.glide((300, 40), 8)
            self.wait(FRAME)
            self.touch("end")
            self.wait(0.4)
            self.page += 1

    def paint(self, page, tool, layer, strokes):
        self.show_page(page)
        family = max((name for name in REACH if tool.startswith(name)), key=len)
        dx, dy = REACH[family]
        finger = lambda tip: (tip[0] - dx, tip[1] - dy)
        # Held still, the tool is picked up after 0.2 s; its icon settles 0.5 s later.
        self.touch("begin", node=["page", f"page{page + 1}", tool])
        self.wait(0.75)
        left, bottom, right, top = LAYERS[layer]
        for n, stroke in enumerate(strokes):
            start = stroke[0]
            # Beside the layer at the stroke's height: first below the layer, then straight up. From the shelf
            # that is one move, since the finger is wherever the tool's box put it.
            beside = (left - 30 if start[0] < (left + right) / 2 else right + 30, start[1])
            below = finger((beside[0], bottom - 60))
            if n == 0:
                self.wait(FRAME)
                self.touch("move", below)
            else:
                self.glide(below, 6)
            self.glide(finger(beside), 6)
            for point in stroke:
                self.glide(finger(point), 8)
        self.wait(FRAME)
        self.touch("end")
        self.wait(0.6)

    def choose(self, box_page, box, cell_y):
        self.show_page(box_page)
        self.tap(node=["page", f"page{box_page + 1}", box])
        self.wait(0.8)  # the panel slides in and the list rolls in
        self.tap((LIST_X, cell_y))
        self.wait(0.3)

    def scroll_list(self, by):
        """Drags the open list up by `by` points slowly, holds still, and lets go without a fling."""
        start = (LIST_X, 400)
        self.touch("begin", start)
        self.glide((LIST_X, 400 + by), 40)
        for _ in range(12):
            self.wait(FRAME)
            self.touch("move", (LIST_X, 400 + by))
        self.touch("end")
        self.wait(0.6)


def visit():
    s = Script()
    s.at = 4.0
    s.tap(texture="brivane/start/button_start.png")
    s.at = 6.0
    s.tap(texture="brivane/anniu/anniu2.png")  # on to the makeup room
    s.at = 10.0  # it has opened and its shelf has scrolled back to the first page
    s.record("00-bare", shot=True)

    for page, tool, layer, _, strokes, _ in PAINTS:
        s.paint(page, tool, layer, strokes)
    s.record("01-painted", shot=True)

    s.choose(8, "eyebox_makeup", CELL_Y[2])  # eye look 3
    s.show_page(8)
    s.tap(node=["page", "page9", "hairbox_makeup"])
    s.wait(0.8)
    s.scroll_list(360)  # two cells on: item 2 at the top
    s.tap((LIST_X, CELL_Y[1]))  # hair 4
    s.wait(0.3)
    s.choose(9, "earringbox_makeup", CELL_Y[2])  # earrings 2
    s.tap(node=["page", "page10", "necklacebox_makeup"])
    s.wait(0.8)
    s.tap((LIST_X, CELL_Y[2]))  # necklace 2
    s.wait(0.3)
    s.record("02-dressed", shot=True)
    s.tap((384, 880))  # the forehead: the panel slides away
    s.wait(0.4)
    s.record("03-made-up", shot=True)

    s.tap(texture="brivane/anniu/anniu2.png")  # on to the dress-up room
    s.wait(1.5)
    s.record("04-dressup", shot=True)
    s.wait(0.2)
    s.event(quit=True)
    return s.lines


if __name__ == "__main__":
    write(visit(), "makeup.jsonl")
