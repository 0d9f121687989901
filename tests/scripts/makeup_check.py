#!/usr/bin/env python3
"""Plays makeup.jsonl on the headless host and checks what it leaves: each stroke's colour on the screen under the
tool's tip (the colour picture blended over the bare face), the painted layers in the dumps, the look, hair,
earrings and necklace chosen from the lists and recorded in the game state, and the face picture kept for the
dress-up room.

Usage: makeup_check.py HEADLESS SCRIPT ASSET_FOLDER OUT_FOLDER
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "playthrough"))
import gamedump  # noqa: E402

headless, script, assets, out = (pathlib.Path(arg).resolve() for arg in sys.argv[1:5])
sys.path.insert(0, str(script.parent))
import makeup_script as steps  # noqa: E402

failures = []


def expect(what, actual, wanted):
    if actual != wanted:
        failures.append(f"{what} is {actual!r}, wanted {wanted!r}")


def dump(name):
    return gamedump.load_dump(out / "out" / "makeup" / f"{name}.json")


gamedump.play(headless, script, out)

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
expect("controller", gamedump.find(bare["scene"], "makeup_ui") is not None, True)
face = gamedump.find_path(bare["scene"], "makeup", "face_kongbai_makeup")
for layer, blank in BLANKS.items():
    expect(f"{layer} at the start", gamedump.find(face, layer)["texture"], blank)

# Every painted layer shows its canvas; the one no tool touched still shows its blank.
painted = gamedump.find_path(dump("01-painted")["scene"], "makeup", "face_kongbai_makeup")
for layer, blank in BLANKS.items():
    expect(f"{layer} after painting", gamedump.find(painted, layer)["texture"], "" if layer in PAINTED else blank)

# Under every stroke: the stroke's colour picture over the bare face, as the screen shows it.
before = gamedump.read_png(out / "out" / "makeup" / "00-bare.png")
after = gamedump.read_png(out / "out" / "makeup" / "01-painted.png")
for _, tool, layer, colour, _, points in steps.PAINTS:
    picture = gamedump.read_png(assets / "brivane" / "makeup" / colour)
    left, bottom, _, _ = steps.LAYERS[layer]
    for x, y in points:
        r, g, b, a = picture.pixel(x - left, picture.height - (y - bottom))
        if a == 0:
            failures.append(f"{tool}: {(x, y)} is not on {colour}")
            continue
        under = before.pixel(x, 1024 - y)
        wanted = tuple(round((c * a + u * (255 - a)) / 255) for c, u in zip((r, g, b), under[:3]))
        shown = after.pixel(x, 1024 - y)[:3]
        if any(abs(s - w) > 4 for s, w in zip(shown, wanted)):
            failures.append(f"{tool} at {(x, y)}: the screen shows {shown}, wanted {wanted} ({colour} over the face)")

dressed = dump("02-dressed")
girl = gamedump.find(dressed["scene"], "makeup")
expect("eye look", gamedump.find(girl, "eye_makeup")["texture"], "brivane/makeup/eye/eye3.png")
expect("hair", gamedump.find(girl, "hair_makeup")["texture"], "brivane/makeup/hair/hair4_makeup.png")
expect("earrings", gamedump.find(girl, "earring_makeup")["texture"], "brivane/makeup/earring/earring2_makeup.png")
expect("necklace", gamedump.find(girl, "necklace_makeup")["texture"], "brivane/makeup/necklace/necklace2_makeup.png")
data = dressed["game"]["data"]
for key, wanted in (("HairIndex", 4), ("HairIndex_makeup", 4), ("earringIndex", 2), ("EarringIndex_makeup", 2),
                    ("NecklaceIndex", 2), ("NecklaceIndex_makeup", 2), ("MakeUpRender", False)):
    expect(f"game state {key} after the lists", data[key], wanted)
expect("panel while choosing", gamedump.find(dressed["scene"], "makeup_ui2")["visible"], True)
expect("panel after a touch on the girl", gamedump.find(dump("03-made-up")["scene"], "makeup_ui2")["visible"], False)

dressup = dump("04-dressup")
expect("room at the end", dressup["game"]["houseIndex"], 3)
expect("face picture kept", dressup["game"]["data"]["MakeUpRender"], True)
expect("hair carried on", dressup["game"]["data"]["HairIndex"], 4)

if failures:
    sys.exit("\n".join(failures))
print("makeup: every stroke shows under its tip, the lists dressed the girl, the face went on to the dress-up room")
