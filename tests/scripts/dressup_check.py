#!/usr/bin/env python3
"""Plays dressup.jsonl on the headless host and checks its dumps: from the start screen through the spa room to the
makeup room, where eye shadow, blush and lipstick are painted; on to the dress-up room, which shows that face;
every category opened and hair, earrings, a necklace, a top with trousers (from a scrolled list), a dress, a top
again, shoes and a wand picked; the panel slid out; then the show room, where the girl is dragged and mirrored.
After each pick: the stored indices and the picture every clothing node shows. The screenshots are for a person.

Usage: dressup_check.py HEADLESS SCRIPT OUT_FOLDER
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "playthrough"))
import gamedump  # noqa: E402

# Girl node, stored index, worn picture pattern.
WARDROBE = [
    ("hair_dressup", "HairIndex", "brivane/dressup/hair_dress/hair%d_dressup.png"),
    ("earring_dressup", "earringIndex", "brivane/dressup/earring_dress/earring%d_dressup.png"),
    ("necklace_dressup", "NecklaceIndex", "brivane/dressup/necklace_dress/necklace%d_dressup.png"),
    ("shangyi_dressup", "ShangyiIndex", "brivane/dressup/shangyi_dress/shangyi%d_dressup.png"),
    ("kuzi_dressup", "KuziIndex", "brivane/dressup/kuzi_dress/kuzi%d_dressup.png"),
    ("dress_dressup", "DressIndex", "brivane/dressup/dress_dress/dress%d_dressup.png"),
    ("shoes_dressup", "ShoesIndex", "brivane/dressup/shoes_dress/shoes%d_dressup.png"),
    ("shouchi_dressup", "ShouchiIndex", "brivane/dressup/shouchi_dress/shouchi%d_dressup.png"),
]

# Dump, room, indices in WARDROBE order, the list type open (None: not checked).
STEPS = [
    ("01-entry", 3, [1, 0, 0, 0, 0, 1, 1, 0], None),
    ("02-hair", 3, [4, 0, 0, 0, 0, 1, 1, 0], 3),
    ("03-earrings", 3, [4, 2, 0, 0, 0, 1, 1, 0], 4),
    ("04-necklace", 3, [4, 2, 2, 0, 0, 1, 1, 0], 5),
    ("05-top", 3, [4, 2, 2, 2, 1, 0, 1, 0], 6),
    ("06-trousers", 3, [4, 2, 2, 2, 5, 0, 1, 0], 7),
    ("07-dress", 3, [4, 2, 2, 0, 0, 2, 1, 0], 8),
    ("08-top-again", 3, [4, 2, 2, 4, 1, 0, 1, 0], 6),
    ("09-shoes", 3, [4, 2, 2, 4, 1, 0, 2, 0], 9),
    ("10-held", 3, [4, 2, 2, 4, 1, 0, 2, 1], 10),
    ("11-panel-out", 3, [4, 2, 2, 4, 1, 0, 2, 1], None),
    ("12-show", 4, [4, 2, 2, 4, 1, 0, 2, 1], None),
    ("13-dragged", 4, [4, 2, 2, 4, 1, 0, 2, 1], None),
    ("14-mirrored", 4, [4, 2, 2, 4, 1, 0, 2, 1], None),
]

failures = []


def expect(step, what, actual, wanted):
    if actual != wanted:
        failures.append(f"{step}: {what} is {actual!r}, wanted {wanted!r}")


def tagged(dump, tag):
    host = dump["scene"]["children"][0]
    return next((child for child in host["children"] if child["tag"] == tag), None)


def girl_of(dump):
    character = tagged(dump, 1112)
    return character["children"][0] if character and character["children"] else None


def child(node, name):
    return next((each for each in node["children"] if each["name"] == name), None)


def fireworks(dump):
    controller = tagged(dump, 1111)
    return sum(1 for each in controller["children"] if each["class"] == "ParticleSystem") if controller else 0


def check(name, room, indices, list_type, dump):
    expect(name, "room", dump["game"]["houseIndex"], room)
    data = dump["game"]["data"]
    expect(name, "face picture kept", data["MakeUpRender"], True)
    girl = girl_of(dump)
    if girl is None:
        failures.append(f"{name}: no girl")
        return None
    for (node, key, pattern), index in zip(WARDROBE, indices):
        expect(name, key, data[key], index)
        shown = child(girl, node)
        expect(name, node, shown and shown["texture"], pattern % index if index else "touming.png")
    face = child(girl, "girlface_kongbai_dressup")
    expect(name, "painted face", [each["class"] for each in face["children"]] if face else None, ["RenderTexture"])
    if list_type is not None:
        controller = tagged(dump, 1111)
        panel = child(controller, "right_center")
        area = child(panel, "quyu_zhuomian2_makeup")
        expect(name, "list shown", [each["tag"] for each in area["children"]], [100])
    return girl


def main():
    headless, script, out = (pathlib.Path(arg).resolve() for arg in sys.argv[1:4])
    gamedump.play(headless, script, out)
    dumps = {step[0]: gamedump.load_dump(out / "out" / "dressup" / f"{step[0]}.json") for step in STEPS}
    girls = {name: check(name, room, indices, list_type, dumps[name]) for name, room, indices, list_type in STEPS}

    # The dress goes on with its firework; the other picks set none off, and a firework goes once burnt out.
    expect("07-dress", "fireworks", fireworks(dumps["07-dress"]), 1)
    expect("08-top-again", "fireworks", fireworks(dumps["08-top-again"]), 0)

    panel = child(tagged(dumps["11-panel-out"], 1111), "right_center")
    expect("11-panel-out", "panel visible", panel["visible"], False)
    expect("11-panel-out", "list", child(panel, "quyu_zhuomian2_makeup")["children"], [])

    shown, dragged, mirrored = girls["12-show"], girls["13-dragged"], girls["14-mirrored"]
    if shown and dragged and mirrored:
        expect("12-show", "girl's name", shown["name"], "grilNode")
        moved = [round(b - a, 3) for a, b in zip(shown["pos"], dragged["pos"])]
        expect("13-dragged", "girl moved by", moved, [-100, -30])
        expect("13-dragged", "girl facing", dragged["scale"][0], shown["scale"][0])
        expect("14-mirrored", "girl facing", mirrored["scale"][0], -shown["scale"][0])
        # Turned about her own body, not about the design frame's middle where her root is anchored.
        expect("14-mirrored", "body's place", child(mirrored, "girl_dressup")["world"],
               child(dragged, "girl_dressup")["world"])
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
