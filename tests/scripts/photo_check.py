#!/usr/bin/env python3
"""Plays photo.jsonl on the headless host and checks the photos: one in each room (spa, makeup, dress-up, show),
saved twice in the spa, e-mailed in the makeup room, saved and then e-mailed within 0.2 s in the dress-up room,
e-mailed and later saved in the show room.

Each photo's file exists once, is an RGBA PNG of the window's size and holds the room as it stood when the photo
button was tapped (the shot of the frame before) everywhere except where the menu and the room's controls are,
which it leaves out. The Java side is asked for one path per photo, at its first save or e-mail tap, and each
tap's own request comes 0.2 s later (on the 12th frame, counting the tap's own).

Usage: photo_check.py HEADLESS SCRIPT OUT_FOLDER
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "playthrough"))
import gamedump  # noqa: E402

WINDOW = (576, 768)
FRAME = 1 / 60
DELAY = 0.2
CONTROLLER_TAG = 1111
MENU_TAG = 1113
# Room, its photo's file, the taps on the photo layer: (time, Java method of the request).
PHOTOS = [
    ("spa", "photo1.png", [(7.6, "savePrintScreen"), (8.0, "savePrintScreen")]),
    ("makeup", "photo2.png", [(11.6, "sendEmailPrintScreen")]),
    ("dressup", "photo3.png", [(15.6, "savePrintScreen"), (15.7, "sendEmailPrintScreen")]),
    ("show", "photo4.png", [(19.6, "sendEmailPrintScreen"), (20.0, "savePrintScreen")]),
]

failures = []


def expect(what, ok):
    if not ok:
        failures.append(what)


def control_boxes(dump):
    """Pixel boxes (x0, y0, x1, y1 from the top-left, one pixel wider each way) of every visible picture of the
    menu and the room's controller."""
    host = dump["scene"]["children"][0]
    boxes = []

    def walk(node):
        if not node["visible"]:
            return
        if node.get("texture"):
            x0, y0, x1, y1 = node["world"]
            boxes.append((int(x0) - 1, int(WINDOW[1] - y1) - 1, int(x1) + 2, int(WINDOW[1] - y0) + 2))
        for child in node["children"]:
            walk(child)

    for child in host["children"]:
        if child["tag"] in (CONTROLLER_TAG, MENU_TAG):
            walk(child)
    return boxes


def check_photo(room, photo_path, shot_path, dump):
    photo = gamedump.read_png(photo_path)
    width, height = photo.width, photo.height
    expect(f"{room}: the photo is {width} x {height}, wanted {WINDOW[0]} x {WINDOW[1]}", (width, height) == WINDOW)
    expect(f"{room}: the photo has {photo.channels} channels, wanted RGBA (4)", photo.channels == 4)
    shot = gamedump.read_png(shot_path)
    boxes = control_boxes(dump)
    expect(f"{room}: the dump shows the menu's pictures", boxes)
    covered = [bytearray(width) for _ in range(height)]
    for x0, y0, x1, y1 in boxes:
        left, right = max(0, x0), min(width, x1)
        for y in range(max(0, y0), min(height, y1)):
            if left < right:
                covered[y][left:right] = b"\x01" * (right - left)
    # Outside the controls the photo is the room; inside each control it is not the control.
    stray = sum(1 for y in range(height) for x in range(width)
                if not covered[y][x] and photo.pixel(x, y) != shot.pixel(x, y))
    expect(f"{room}: {stray} pixels outside the controls differ from the room", stray == 0)
    for x0, y0, x1, y1 in boxes:
        if min(width, x1) <= max(0, x0) or min(height, y1) <= max(0, y0):
            continue  # a page of tools off the window
        differs = any(photo.pixel(x, y) != shot.pixel(x, y)
                      for y in range(max(0, y0), min(height, y1)) for x in range(max(0, x0), min(width, x1)))
        expect(f"{room}: the control at {(x0, y0, x1, y1)} shows in the photo", differs)


def check_java(calls):
    wanted = []
    for _, _, taps in PHOTOS:
        wanted.append(("getSDPictures", taps[0][0]))
        wanted += [(method, at + DELAY - FRAME) for at, method in taps]
    wanted.sort(key=lambda call: call[1])
    photo_calls = [(call["method"], call["at"]) for call in calls
                   if call["method"] in ("getSDPictures", "savePrintScreen", "sendEmailPrintScreen")]
    expect(f"Java calls {[c[0] for c in photo_calls]}, wanted {[c[0] for c in wanted]}",
           [c[0] for c in photo_calls] == [c[0] for c in wanted])
    for (method, at), (_, wanted_at) in zip(photo_calls, wanted):
        expect(f"{method} at {at}, wanted {wanted_at:.6f}", abs(at - wanted_at) < 1e-5)


def main():
    headless, script, out = (pathlib.Path(arg).resolve() for arg in sys.argv[1:4])
    pictures = out / "pictures"
    for old in pictures.glob("*"):
        old.unlink()
    gamedump.play(headless, script, out, f"{WINDOW[0]}x{WINDOW[1]}", "--pictures", pictures)
    files = sorted(path.name for path in pictures.glob("*"))
    expect(f"files {files}, wanted one per photo", files == sorted(photo for _, photo, _ in PHOTOS))
    for room, photo, _ in PHOTOS:
        if (pictures / photo).exists():
            dump = gamedump.load_dump(out / "out" / "photo" / f"{room}.json")
            check_photo(room, pictures / photo, out / "out" / "photo" / f"{room}.png", dump)
    end = gamedump.load_dump(out / "out" / "photo" / "end.json")
    check_java(end["java"])
    writes = sum(1 for line in end["log"] if line["line"] == "save file succ")
    expect(f"{writes} files written, wanted {len(PHOTOS)}", writes == len(PHOTOS))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
