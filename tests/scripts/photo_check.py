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
import json
import pathlib
import struct
import subprocess
import sys
import zlib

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


def read_png(path):
    """(width, height, colour type, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path.name} is not a PNG")
    position, idat = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    if depth != 8 or colour not in (2, 6):
        raise ValueError(f"{path.name}: depth {depth}, colour type {colour}")
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 255
        elif kind == 2:
            row = bytearray((a + b) & 255 for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = row[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = row
        if channels == 3:
            row = bytearray(b for i in range(width) for b in (*row[i * 3:i * 3 + 3], 255))
        rows.append(bytes(row))
    return width, height, colour, rows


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
    width, height, colour, photo = read_png(photo_path)
    expect(f"{room}: the photo is {width} x {height}, wanted {WINDOW[0]} x {WINDOW[1]}", (width, height) == WINDOW)
    expect(f"{room}: the photo's colour type is {colour}, wanted RGBA (6)", colour == 6)
    _, _, _, shot = read_png(shot_path)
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
                if not covered[y][x] and photo[y][x * 4:x * 4 + 4] != shot[y][x * 4:x * 4 + 4])
    expect(f"{room}: {stray} pixels outside the controls differ from the room", stray == 0)
    for x0, y0, x1, y1 in boxes:
        if min(width, x1) <= max(0, x0) or min(height, y1) <= max(0, y0):
            continue  # a page of tools off the window
        differs = any(photo[y][x * 4:x * 4 + 4] != shot[y][x * 4:x * 4 + 4]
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
    out.mkdir(parents=True, exist_ok=True)
    pictures = out / "pictures"
    for old in pictures.glob("*"):
        old.unlink()
    run = subprocess.run([str(headless), "--script", str(script), "--size", f"{WINDOW[0]}x{WINDOW[1]}", "--seed", "1",
                          "--pictures", str(pictures)], cwd=out, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True)
    if run.returncode != 0:
        print(run.stderr[-2000:], file=sys.stderr)
        sys.exit(f"the script did not play to its end ({run.returncode})")
    files = sorted(path.name for path in pictures.glob("*"))
    expect(f"files {files}, wanted one per photo", files == sorted(photo for _, photo, _ in PHOTOS))
    for room, photo, _ in PHOTOS:
        if (pictures / photo).exists():
            dump = json.loads((out / "out" / "photo" / f"{room}.json").read_text())
            check_photo(room, pictures / photo, out / "out" / "photo" / f"{room}.png", dump)
    end = json.loads((out / "out" / "photo" / "end.json").read_text())
    check_java(end["java"])
    writes = sum(1 for line in end["log"] if line["line"] == "save file succ")
    expect(f"{writes} files written, wanted {len(PHOTOS)}", writes == len(PHOTOS))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
