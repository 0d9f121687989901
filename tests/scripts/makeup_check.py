#!/usr/bin/env python3
"""Plays makeup.jsonl on the headless host and checks what it leaves: each stroke's colour on the screen under the
tool's tip (the colour picture blended over the bare face), the painted layers in the dumps, the look, hair,
earrings and necklace chosen from the lists and recorded in the game state, and the face picture kept for the
dress-up room.

Usage: makeup_check.py HEADLESS SCRIPT ASSET_FOLDER OUT_FOLDER
"""
import importlib.util
import json
import pathlib
import struct
import subprocess
import sys
import zlib

headless = str(pathlib.Path(sys.argv[1]).resolve())
script, assets, out = (pathlib.Path(arg).resolve() for arg in sys.argv[2:5])
spec = importlib.util.spec_from_file_location("makeup_script", script.with_name("makeup_script.py"))
steps = importlib.util.module_from_spec(spec)
spec.loader.exec_module(steps)

failures = []


def expect(what, actual, wanted):
    if actual != wanted:
        failures.append(f"{what} is {actual!r}, wanted {wanted!r}")


def read_png(path):
    """(width, height, rows of RGBA tuples) of an 8-bit RGB or RGBA PNG."""
    data = pathlib.Path(path).read_bytes()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, f"{path}: unsupported PNG"
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                best = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + best) & 255
        rows.append([tuple(line[x * channels:(x + 1) * channels]) + ((255,) if channels == 3 else ()) for x in range(width)])
        previous = line
    return width, height, rows


def node(tree, *names):
    """The first node of each name depth-first under the one before, as the script's node paths find them."""
    for name in names:
        tree = find(tree, name)
        if tree is None:
            return None
    return tree


def find(tree, name):
    for child in tree["children"]:
        if child["name"] == name:
            return child
        found = find(child, name)
        if found:
            return found
    return None


def dump(name):
    return json.loads((out / "out" / "makeup" / f"{name}.json").read_text())


out.mkdir(parents=True, exist_ok=True)
played = subprocess.run([headless, "--size", "768x1024", "--seed", "1", "--script", str(script)], cwd=out)
if played.returncode != 0:
    sys.exit(f"the script did not play to its end ({played.returncode})")

BLANKS = {
    "brow_kongbai": "brivane/makeup/browbrush/brow/brow_kongbai.png",
    "brow_makeup": "brivane/makeup/eyebrow/brow_pencil_kongbai.png",
    "eye_shadow_kongbai": "brivane/makeup/shadow/eye_shadow_kongbai.png",
    "eyeliner_kongbai": "brivane/makeup/eyeliner/eyeliner_kongbai.png",
    "blush_kongbai": "brivane/makeup/blush_brush/blush_kongbai.png",
    "mouth_makeup": "brivane/makeup/mouth_makeup.png",
}
PAINTED = {layer for _, _, layer, _, _, _ in steps.PAINTS}

bare = dump("00-bare")
expect("room at the start", bare["game"]["houseIndex"], 1)
expect("controller", find(bare["scene"], "makeup_ui") is not None, True)
face = node(bare["scene"], "makeup", "face_kongbai_makeup")
for layer, blank in BLANKS.items():
    expect(f"{layer} at the start", find(face, layer)["texture"], blank)

# Every painted layer shows its canvas; the one no tool touched still shows its blank.
painted = node(dump("01-painted")["scene"], "makeup", "face_kongbai_makeup")
for layer, blank in BLANKS.items():
    expect(f"{layer} after painting", find(painted, layer)["texture"], "" if layer in PAINTED else blank)

# Under every stroke: the stroke's colour picture over the bare face, as the screen shows it.
_, _, before = read_png(out / "out" / "makeup" / "00-bare.png")
_, _, after = read_png(out / "out" / "makeup" / "01-painted.png")
for _, tool, layer, colour, _, points in steps.PAINTS:
    _, height, colour_rows = read_png(assets / "brivane" / "makeup" / colour)
    left, bottom, _, _ = steps.LAYERS[layer]
    for x, y in points:
        r, g, b, a = colour_rows[height - (y - bottom)][x - left]
        if a == 0:
            failures.append(f"{tool}: {(x, y)} is not on {colour}")
            continue
        under = before[1024 - y][x]
        wanted = tuple(round((c * a + u * (255 - a)) / 255) for c, u in zip((r, g, b), under[:3]))
        shown = after[1024 - y][x][:3]
        if any(abs(s - w) > 4 for s, w in zip(shown, wanted)):
            failures.append(f"{tool} at {(x, y)}: the screen shows {shown}, wanted {wanted} ({colour} over the face)")

dressed = dump("02-dressed")
girl = node(dressed["scene"], "makeup")
expect("eye look", find(girl, "eye_makeup")["texture"], "brivane/makeup/eye/eye3.png")
expect("hair", find(girl, "hair_makeup")["texture"], "brivane/makeup/hair/hair4_makeup.png")
expect("earrings", find(girl, "earring_makeup")["texture"], "brivane/makeup/earring/earring2_makeup.png")
expect("necklace", find(girl, "necklace_makeup")["texture"], "brivane/makeup/necklace/necklace2_makeup.png")
data = dressed["game"]["data"]
for key, wanted in (("HairIndex", 4), ("HairIndex_makeup", 4), ("earringIndex", 2), ("EarringIndex_makeup", 2),
                    ("NecklaceIndex", 2), ("NecklaceIndex_makeup", 2), ("MakeUpRender", False)):
    expect(f"game state {key} after the lists", data[key], wanted)
expect("panel while choosing", find(dressed["scene"], "makeup_ui2")["visible"], True)
expect("panel after a touch on the girl", find(dump("03-made-up")["scene"], "makeup_ui2")["visible"], False)

dressup = dump("04-dressup")
expect("room at the end", dressup["game"]["houseIndex"], 3)
expect("face picture kept", dressup["game"]["data"]["MakeUpRender"], True)
expect("hair carried on", dressup["game"]["data"]["HairIndex"], 4)

if failures:
    sys.exit("\n".join(failures))
print("makeup: every stroke shows under its tip, the lists dressed the girl, the face went on to the dress-up room")
