#!/usr/bin/env python3
"""Plays spa.jsonl (written by spa_script.py) on the headless host and checks its dumps and screenshots: the
three masks appear on the mask layer and go again (washed, wiped by a page change, steamed away), the lemon slices
and the patches go on and come off, the pimples are popped and their marks cleaned, the freckles fade, the brow
hairs are plucked one a move, and the sounds of each tool start and stop.

Usage: spa_check.py HEADLESS SCRIPT OUT_FOLDER
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "playthrough"))
import gamedump  # noqa: E402

BLANK = "brivane/mask/mianmo_kongbai.png"
PIMPLES = ["acne%d" % i for i in range(1, 7)]
HAIRS = 14
# Points of the face on the rows the masks are painted along (forehead, cheeks, chin), clear of every feature.
MASK_POINTS = [(300, 790), (460, 790), (400, 560), (330, 470), (450, 470)]
# The red of each pimple, just below its light top.
PIMPLE_REDS = [(345, 801), (428, 814), (236, 544), (528, 556), (268, 491), (398, 444)]

failures = []


def expect(step, what, actual, wanted):
    if actual != wanted:
        failures.append(f"{step}: {what} is {actual!r}, wanted {wanted!r}")


def expect_true(step, what, condition):
    if not condition:
        failures.append(f"{step}: {what}")


def screen(path):
    """The RGB colour at a world point (y up) of a screenshot."""
    picture = gamedump.read_png(path)
    return lambda x, y: picture.pixel(x, picture.height - 1 - y)[:3]


def distance(one, other):
    return sum(abs(a - b) for a, b in zip(one, other))


class Step:
    def __init__(self, out, name):
        self.name = name
        self.dump = gamedump.load_dump(out / f"{name}.json")
        host = self.dump["scene"]["children"][0]
        self.girl = next(c for c in host["children"] if c["tag"] == 1112)["children"][0]
        self.room = next(c for c in host["children"] if c["tag"] == 1111)
        self.shot = (out / f"{name}.png")

    def girl_node(self, name):
        return next(c for c in self.girl["children"] if c["name"] == name)

    def shelf_tool(self, page, name):
        return gamedump.find(gamedump.find(gamedump.find(self.room, "page"), page), name)

    def spots(self, part):
        acne = self.girl_node("acne")
        return [gamedump.find(gamedump.find(acne, spot), part)["opacity"] for spot in PIMPLES]

    def hairs(self):
        return [hair for group in self.girl["children"] if "brow" in group["name"] for hair in group["children"]]

    def calls(self, call, file):
        return sum(1 for c in self.dump["audio"]["calls"] if c["call"] == call and c["file"] == file)

    def looping(self, file):
        return any(e["file"] == file and e["loop"] for e in self.dump["audio"]["effects"])

    def log_count(self, line):
        return sum(1 for entry in self.dump["log"] if entry["line"] == line)


def check(out):
    steps = {}

    def step(name):
        if name not in steps:
            steps[name] = Step(out, name)
        return steps[name]

    before = step("00-before")
    layer = before.girl_node("mianmo_kongbai")
    expect(before.name, "mask layer", (layer["texture"], layer["opacity"]), (BLANK, 255))
    expect(before.name, "pimples", before.spots("acne_mask"), [255] * 6)
    expect(before.name, "hairs", sum(1 for h in before.hairs() if h["visible"] and h["opacity"] == 255), HAIRS)
    for name in ("lemon1_mask", "lemon2_mask", "pouch4_mask", "pouch_4_mask", "biyan_mask"):
        expect(before.name, name + " shown", before.girl_node(name)["visible"], False)
    face = screen(before.shot)

    # Each mask appears on the layer (the layer shows its canvas) where it is painted, then goes again.
    for name, tool_sound in (("01-sponge", "mianmo.mp3"), ("03-brush", "mianmo.mp3"), ("10-steam", "mianmo.mp3")):
        painted = step(name)
        expect(name, "mask layer texture", painted.girl_node("mianmo_kongbai")["texture"], "")
        pixels = screen(painted.shot)
        for point in MASK_POINTS:
            expect_true(name, f"mask paint at {point}", distance(pixels(*point), face(*point)) > 60)
        expect(name, f"{tool_sound} looping after release", painted.looping(tool_sound), False)
    washed = step("02-washed")
    pixels = screen(washed.shot)
    for point in MASK_POINTS:
        expect_true(washed.name, f"washed clean at {point}: {pixels(*point)} against {face(*point)}",
                    distance(pixels(*point), face(*point)) <= 9)
    expect(washed.name, "shower sound plays", washed.calls("playEffect", "penshui.mp3") >= 1, True)
    expect(washed.name, "shower sound stopped", washed.looping("penshui.mp3"), False)
    expect(washed.name, "the girl's eyes", washed.girl_node("biyan_mask")["visible"], False)
    page1 = step("05-page1")
    expect(page1.name, "mask layer after the page change", page1.girl_node("mianmo_kongbai")["texture"], BLANK)
    steam = step("10-steam")
    expect_true(steam.name, "mask layer fading", steam.girl_node("mianmo_kongbai")["opacity"] < 255)
    expect_true(steam.name, "steam over the room",
                any(c["class"] == "ParticleSystem" for c in steam.room["children"]))
    steamed = step("11-steamed")
    layer = steamed.girl_node("mianmo_kongbai")
    expect(steamed.name, "mask layer after the steam", (layer["texture"], layer["opacity"]), (BLANK, 255))

    # Slices: on both eyes, tools off the shelf; the shower's pick-up slides them off and brings the tools back.
    lemons = step("04-lemons")
    for name in ("lemon1_mask", "lemon2_mask"):
        expect(lemons.name, name + " on the eye", lemons.girl_node(name)["visible"], True)
        expect(lemons.name, name + " on the shelf", lemons.shelf_tool("page2", name)["visible"], False)
    expect(lemons.name, "eyes closed", lemons.girl_node("biyan_mask")["visible"], True)
    back = step("06-slices-back")
    for name in ("lemon1_mask", "lemon2_mask"):
        slice_node = back.girl_node(name)
        expect(back.name, name + " on the eye", slice_node["visible"], False)
        expect(back.name, name + " back in place", slice_node["pos"], lemons.girl_node(name)["pos"])
        tool = back.shelf_tool("page2", name)
        expect(back.name, name + " on the shelf", (tool["visible"], tool["scale"]), (True, [1, 1]))

    # Pimples popped, then their marks cleaned.
    expect("07-popped", "pimples", step("07-popped").spots("acne_mask"), [0] * 6)
    expect("07-popped", "marks", step("07-popped").spots("_acne_mask"), [255] * 6)
    expect("08-cleaned", "marks", step("08-cleaned").spots("_acne_mask"), [0] * 6)

    # Every hair plucked, one a move: as many plucks (sound and log line) as hairs gone.
    plucked = step("09-plucked")
    gone = sum(1 for h in plucked.hairs() if not h["visible"])
    expect(plucked.name, "hairs plucked", gone, HAIRS)
    expect(plucked.name, "plucks heard", plucked.calls("playEffect", "jianzi.mp3"), HAIRS)
    expect(plucked.name, "plucks logged", plucked.log_count("123"), HAIRS)

    # Patches: both on, then gone with the under-eye shadows, the tools back on the shelf.
    patches = step("12-patches")
    for name in ("pouch4_mask", "pouch_4_mask"):
        expect(patches.name, name + " on", patches.girl_node(name)["visible"], True)
    away = step("13-patches-away")
    for name in ("pouch4_mask", "pouch_4_mask"):
        expect(away.name, name + " on", away.girl_node(name)["visible"], False)
        expect(away.name, name + " on the shelf", away.shelf_tool("page4", name)["visible"], True)
    expect(away.name, "under-eye shadows", away.girl_node("pouch_mask")["opacity"], 0)
    expect(away.name, "eyes closed", away.girl_node("biyan_mask")["visible"], False)
    expect(away.name, "slices and patches laid", away.calls("playEffect", "tiedongxi.mp3"), 4)

    # Freckles faded; the powder's sound stopped with each tool.
    freckles = step("14-freckles")
    expect(freckles.name, "freckles", freckles.girl_node("freckles_mask")["opacity"], 0)
    after = step("15-after")
    expect(after.name, "powder sound", (after.calls("playEffect", "fenpu.wav"), after.looping("fenpu.wav")), (2, False))

    # The last picture shows the difference: every pimple gone, the mask gone.
    pixels = screen(after.shot)
    for point in PIMPLE_REDS:
        expect_true(after.name, f"pimple at {point} gone", distance(pixels(*point), face(*point)) > 60)
    for point in MASK_POINTS:
        expect_true(after.name, f"clean face at {point}", distance(pixels(*point), face(*point)) <= 9)


def main():
    headless, script, out = (pathlib.Path(arg).resolve() for arg in sys.argv[1:4])
    gamedump.play(headless, script, out)
    check(out / "out" / "spa")
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
