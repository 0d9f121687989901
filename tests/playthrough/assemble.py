#!/usr/bin/env python3
"""Writes the built-in play-through, hosts/headless/scripts/playthrough.jsonl: the whole game as a child plays
it on a 768 x 1024 window. Logo, start screen, the spa room with every tool, the makeup room with every kind
of makeup and list, the dress-up room with a full outfit, the show room, a photo saved, home and start again.

Each room's visit is taken from the room scripts in tests/scripts/, so the rooms' owners keep the tool moves
right: spa.jsonl plays the spa room, makeup.jsonl the makeup room, dressup.jsonl the dress-up room and the
show room, and photo.jsonl's visit to the show room takes the photo. A script's part for a room is what it
does between the tap that brings it into the room (its first visit) and its next tap on a room arrow, refresh
or home, kept at the same times after that tap. Its own dumps and shots stay (into out/<room>/); a room
without a script is played from the steps below. The play-through writes out/<room>-entry.png and .json as a
room comes up and out/<room>.png and .json when it is done; the check (playthrough_check.py) reads them.

Usage: assemble.py [OUTPUT]
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPTS = ROOT / "tests" / "scripts"
DEFAULT_OUTPUT = ROOT / "hosts" / "headless" / "scripts" / "playthrough.jsonl"

START = "brivane/start/button_start.png"
NEXT, PREVIOUS, TOGGLE, HOME, REFRESH, PHOTO = (f"brivane/anniu/anniu{n}.png" for n in (2, 1, 3, 10, 7, 8))
# Room numbers: 1 makeup, 2 spa, 3 dress-up, 4 show.
NEXT_ROOM = {2: 1, 1: 3, 3: 4}
PREVIOUS_ROOM = {1: 2, 3: 1}
ROOM_NAMES = {2: "spa", 1: "makeup", 3: "dressup", 4: "show"}
# Which scripts play which room, in order.
ROOM_SCRIPTS = {2: ["spa"], 1: ["makeup"], 3: ["dressup"], 4: ["dressup", "photo"]}
# A room switch shows the loading picture, builds the room and lets its tools come in.
ROOM_SETTLE = 3.5
# When a room is built and nothing has been done in it yet: out/<room>-entry.png and .json.
ENTRY_RECORD = 1.5


def is_tap_on(event, texture):
    return event.get("touch") == "begin" and event.get("texture") == texture


def room_parts(events):
    """Room number -> the events of each visit to it in a room script, with times from the entering tap."""
    parts, room, entered, part = {}, None, None, None
    for event in events:
        target = None
        if is_tap_on(event, START):
            target = 2
        elif is_tap_on(event, NEXT) and room in NEXT_ROOM:
            target = NEXT_ROOM[room]
        elif is_tap_on(event, PREVIOUS) and room in PREVIOUS_ROOM:
            target = PREVIOUS_ROOM[room]
        elif is_tap_on(event, HOME) or is_tap_on(event, REFRESH):
            target = None if is_tap_on(event, HOME) else room
        else:
            if part is not None and "quit" not in event:
                part.append(dict(event, at=event["at"] - entered))
            continue
        # A tap that leaves the room ends its part (its touch end belongs to the leaving).
        if part:
            parts.setdefault(room, []).append(part)
        room, entered, part = target, event["at"], ([] if target else None)
    if part:
        parts.setdefault(room, []).append(part)
    # The tap's own end comes right after it; it is replayed with the tap.
    for visits in parts.values():
        for visit in visits:
            if visit and visit[0].get("touch") == "end" and "x" not in visit[0] and "node" not in visit[0]:
                visit.pop(0)
    return parts


class Timeline:
    def __init__(self):
        self.at = 0.0
        self.events = []

    def add(self, **event):
        self.events.append({"at": round(self.at, 4), **event})

    def wait(self, seconds):
        self.at += seconds

    def tap(self, texture=None, node=None):
        self.add(touch="begin", **({"texture": texture} if texture else {"node": node}))
        self.wait(0.05)
        self.add(touch="end")

    def record(self, name):
        self.add(dump=f"out/{name}.json")
        self.add(shot=f"out/{name}.png")

    def play(self, part):
        """A room script's part, at its times after the tap that entered the room (the timeline's now)."""
        start = self.at
        for event in part:
            self.events.append(dict(event, at=round(start + event["at"], 4)))
        self.at = start + max(event["at"] for event in part)


# Rooms without a script of their own: the steps a child takes there.
def dress_up(timeline):
    """A whole outfit: top and trousers first, then a dress over them, shoes, a toy, hair and jewellery."""
    picks = [
        ("button4_dressup", "brivane/dressup/shangyi_dress/shangyibutton/_shangyi2_dressup.png"),
        ("button5_dressup", "brivane/dressup/kuzi_dress/kuzibutton/_kuzi3_dressup.png"),
        ("button6_dressup", "brivane/dressup/dress_dress/dressbutton/_dress4_dressup.png"),
        ("button7_dressup", "brivane/dressup/shoes_dress/shoesbutton/_shose2_dressup.png"),
        ("button8_dressup", "brivane/dressup/shouchi_dress/shouchibutton/_shouchi3_dressup.png"),
        ("button1_dressup", "brivane/makeup/hair/hairbutton/_hair3.png"),
        ("button2_dressup", "brivane/makeup/earring/earringbutton/_earring2.png"),
        ("button3_dressup", "brivane/makeup/necklace/necklacebutton/_necklace2.png"),
    ]
    for button, item in picks:
        timeline.tap(node=["bottom", button])
        timeline.wait(0.9)
        timeline.tap(texture=item)
        timeline.wait(1.2)
    # A tap on the empty wall slides the panel out.
    timeline.add(touch="begin", x=90, y=600)
    timeline.wait(0.05)
    timeline.add(touch="end")
    timeline.wait(1.0)


def show(timeline):
    """The girl dragged across the stage and back, then tapped to turn round."""
    timeline.add(drag={"from": ["grilNode", "girl_dressup"], "to": [284, 512], "seconds": 0.6})
    timeline.wait(1.0)
    timeline.add(drag={"from": [284, 512], "to": [384, 512], "seconds": 0.6})
    timeline.wait(1.0)
    timeline.tap(node=["grilNode", "girl_dressup"])
    timeline.wait(1.0)


def photo(timeline):
    """The menu's photo button, the photo saved to the pictures, the photo closed."""
    timeline.tap(texture=TOGGLE)
    timeline.wait(1.2)
    timeline.tap(texture=PHOTO)
    timeline.wait(1.0)
    timeline.add(shot="out/photo-layer.png")
    timeline.tap(texture="print_photos.png")
    timeline.wait(1.0)
    timeline.add(dump="out/photo.json")
    timeline.tap(texture="print_close.png")
    timeline.wait(1.0)


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUTPUT
    scripts = {}
    for name in {name for names in ROOM_SCRIPTS.values() for name in names}:
        path = SCRIPTS / f"{name}.jsonl"
        if path.exists():
            events = [json.loads(line) for line in path.read_text().splitlines() if line.strip()]
            scripts[name] = room_parts(events)
    parts = {room: [scripts[name][room][0] for name in names if room in scripts.get(name, {})]
             for room, names in ROOM_SCRIPTS.items()}

    timeline = Timeline()
    timeline.wait(0.5)
    timeline.add(shot="out/logo.png")
    timeline.wait(3.4)
    timeline.record("start")
    timeline.wait(0.1)
    # Room by room, entered by the start button and then the next arrow.
    entries = []
    for room, enter in ((2, START), (1, NEXT), (3, NEXT), (4, NEXT)):
        timeline.tap(texture=enter)
        timeline.at -= 0.05
        entry = round(timeline.at + ENTRY_RECORD, 4)
        entries += [{"at": entry, "dump": f"out/{ROOM_NAMES[room]}-entry.json"},
                    {"at": entry, "shot": f"out/{ROOM_NAMES[room]}-entry.png"}]
        visits = [visit for visit in parts[room] if visit]
        for visit in visits:
            timeline.play(visit)
        if not visits:
            timeline.wait(ROOM_SETTLE)
            {3: dress_up, 4: show}.get(room, lambda _: None)(timeline)
        timeline.wait(1.0)
        timeline.record(ROOM_NAMES[room])
        timeline.wait(0.1)
    timeline.events = sorted(timeline.events + entries, key=lambda event: event["at"])
    photo_tap = next((event for event in timeline.events if is_tap_on(event, PHOTO)), None)
    if photo_tap:
        # The photo layer, a moment after the photo button, before any of its buttons is tapped.
        timeline.events.append({"at": round(photo_tap["at"] + 0.3, 4), "shot": "out/photo-layer.png"})
        timeline.events.sort(key=lambda event: event["at"])
        timeline.add(dump="out/photo.json")
    else:
        photo(timeline)
    # Home, and the game starts again from the start screen.
    timeline.tap(texture=TOGGLE)
    timeline.wait(1.2)
    timeline.tap(texture=HOME)
    timeline.wait(4.0)
    timeline.record("home")
    timeline.tap(texture=START)
    timeline.wait(ROOM_SETTLE)
    timeline.record("again")
    timeline.wait(0.1)
    timeline.add(quit=True)
    output.write_text("".join(json.dumps(event, separators=(",", ":")) + "\n" for event in timeline.events))


if __name__ == "__main__":
    main()
