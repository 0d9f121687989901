#!/usr/bin/env python3
"""Plays the built-in play-through twice on the headless host and checks it room by room from its dumps:
the spa room's mask painted and washed, pimples, marks and freckles faded, brow hairs plucked; the makeup
room's painted layers and list items; the dress-up room's full outfit, stored and worn, on the face snapshot
from the makeup room; the show room wearing the same; the photo file; home and a fresh spa room after
starting again. Both runs must write byte-identical screenshots, photo included, and every file the same bytes as the x86-64
build wrote when playthrough.sha256 was made (kept_hashes.py).

The room tour (tour.jsonl: taps by node and picture only) is played on a 1080 x 1920 phone window too: every
room must come up there, and the photo must have the phone's size.

The script must be what assemble.py makes of the room scripts as they are now, so it never drifts from them.

Usage: playthrough_check.py HEADLESS SCRIPT OUT_FOLDER
"""
import pathlib
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import gamedump  # noqa: E402
import kept_hashes  # noqa: E402

SIZE = "768x1024"
TOUR = pathlib.Path(__file__).resolve().parent / "tour.jsonl"
PHONE = "1080x1920"
# Room numbers of the game state.
SPA, MAKEUP, DRESSUP, SHOW = 2, 1, 3, 4
# Girl node, worn picture and stored index of each dress-up category.
WARDROBE = [
    ("hair_dressup", "brivane/dressup/hair_dress/hair%d_dressup.png", "HairIndex"),
    ("earring_dressup", "brivane/dressup/earring_dress/earring%d_dressup.png", "earringIndex"),
    ("necklace_dressup", "brivane/dressup/necklace_dress/necklace%d_dressup.png", "NecklaceIndex"),
    ("shangyi_dressup", "brivane/dressup/shangyi_dress/shangyi%d_dressup.png", "ShangyiIndex"),
    ("kuzi_dressup", "brivane/dressup/kuzi_dress/kuzi%d_dressup.png", "KuziIndex"),
    ("dress_dressup", "brivane/dressup/dress_dress/dress%d_dressup.png", "DressIndex"),
    ("shoes_dressup", "brivane/dressup/shoes_dress/shoes%d_dressup.png", "ShoesIndex"),
    ("shouchi_dressup", "brivane/dressup/shouchi_dress/shouchi%d_dressup.png", "ShouchiIndex"),
]
MAKEUP_LAYERS = ["brow_kongbai", "eye_shadow_kongbai", "blush_kongbai", "mouth_makeup"]
MAKEUP_JEWELS = [
    ("hair_makeup", "brivane/makeup/hair/hair%d_makeup.png", "HairIndex_makeup"),
    ("earring_makeup", "brivane/makeup/earring/earring%d_makeup.png", "EarringIndex_makeup"),
    ("necklace_makeup", "brivane/makeup/necklace/necklace%d_makeup.png", "NecklaceIndex_makeup"),
]


class Checks:
    def __init__(self, out):
        self.out = out
        self.failures = []
        self.pictures = {}

    def expect(self, step, what, ok, detail=""):
        if not ok:
            self.failures.append(f"{step}: {what}" + (f" ({detail})" if detail else ""))

    def dump(self, name):
        path = self.out / "out" / f"{name}.json"
        if not path.exists():
            self.failures.append(f"{name}: the play-through wrote no {path.name}")
            return None
        return gamedump.load_dump(path)

    def picture(self, name):
        if name not in self.pictures:
            path = self.out / "out" / f"{name}.png"
            self.pictures[name] = gamedump.read_png(path) if path.exists() else None
        return self.pictures[name]

    def changed_pixels(self, before, after, box):
        """How many pixels of a world box differ between two screenshots (named as the script wrote them)."""
        first, second = self.picture(before), self.picture(after)
        if not first or not second:
            self.failures.append(f"{after}: no screenshot {before}.png or {after}.png to compare")
            return 0
        old, new = first.region(*box), second.region(*box)
        return sum(old[i:i + 4] != new[i:i + 4] for i in range(0, len(old), 4))

    def room(self, name, number):
        dump = self.dump(name)
        if dump:
            self.expect(name, f"is room {number}", dump["game"].get("houseIndex") == number,
                        f"room {dump['game'].get('houseIndex')}")
            top = dump["scene"]["children"][0] if dump["scene"].get("children") else {}
            self.expect(name, "shows the room host", top.get("class") == "GameScene", top.get("class"))
        return dump


def check_start(checks):
    dump = checks.dump("start")
    if dump:
        top = dump["scene"]["children"][0]
        checks.expect("start", "shows the start screen", top.get("class") == "StartScene", top.get("class"))
        checks.expect("start", "plays the title music", dump["audio"]["music"]["file"] == "start.mp3")


def check_spa(checks):
    dump = checks.room("spa", SPA)
    if not dump:
        return
    girl = gamedump.find(dump["scene"], "mask")
    acne = gamedump.find(girl, "acne")
    for pimple in acne.get("children", []):
        for part in ("acne_mask", "_acne_mask"):
            node = gamedump.find(pimple, part)
            checks.expect("spa", f"{pimple['name']}'s {part} faded out", node["opacity"] == 0, node["opacity"])
    checks.expect("spa", "pimples to pop", len(acne.get("children", [])) == 6, len(acne.get("children", [])))
    freckles = gamedump.find(girl, "freckles_mask")
    checks.expect("spa", "freckles brushed away", freckles["opacity"] == 0, freckles["opacity"])
    hairs = [hair for group in girl["children"] if "brow" in group["name"] for hair in group.get("children", [])
             if "brow" in hair["name"]]
    plucked = [hair for hair in hairs if not hair["visible"]]
    checks.expect("spa", "brow hairs plucked", hairs and len(plucked) >= len(hairs) // 2,
                  f"{len(plucked)} of {len(hairs)}")
    shadows = gamedump.find(girl, "pouch_mask")
    checks.expect("spa", "under-eye shadows taken away by the patches", shadows["opacity"] == 0, shadows["opacity"])
    mask = gamedump.find(girl, "mianmo_kongbai")
    checks.expect("spa", "the mask layer is blank again at the end", mask["texture"] == "brivane/mask/mianmo_kongbai.png",
                  mask["texture"])
    # Some step of the visit saw the mask layer painted: its texture built from the canvas's pixels.
    steps = sorted((checks.out / "out" / "spa").glob("*.json"))
    painted = [step.stem for step in steps
               if gamedump.find(gamedump.load_dump(step)["scene"], "mianmo_kongbai")["texture"] == ""]
    checks.expect("spa", "a mask was painted on the face", painted, f"steps {[step.stem for step in steps]}")
    # And it shows: over a tenth of the mask layer's box looks different from the room as it came up.
    if painted:
        changed = checks.changed_pixels("spa-entry", f"spa/{painted[0]}", mask["world"])
        area = (mask["world"][2] - mask["world"][0]) * (mask["world"][3] - mask["world"][1])
        checks.expect("spa", f"the mask of {painted[0]} on screen", changed > area / 10, f"{changed} pixels")
    for feature in [freckles] + [gamedump.find(pimple, "acne_mask") for pimple in acne.get("children", [])]:
        changed = checks.changed_pixels("spa-entry", "spa", feature["world"])
        checks.expect("spa", f"{feature['name']} gone from the screen", changed > 20, f"{changed} pixels")
    effects = {call["file"] for call in dump["audio"]["calls"] if call.get("file")}
    for sound in ("mianmo.mp3", "penshui.mp3", "tiedongxi.mp3", "jianzi.mp3", "fenpu.wav"):
        checks.expect("spa", f"played {sound}", sound in effects)


def check_makeup(checks):
    dump = checks.room("makeup", MAKEUP)
    if not dump:
        return
    face = gamedump.find(dump["scene"], "face_kongbai_makeup")
    checks.expect("makeup", "has the face", face is not None)
    if face:
        for layer in MAKEUP_LAYERS:
            node = gamedump.find(face, layer)
            checks.expect("makeup", f"{layer} painted", node and node["texture"] == "",
                          node and node["texture"])
            if node:
                changed = checks.changed_pixels("makeup-entry", "makeup", node["world"])
                checks.expect("makeup", f"{layer}'s paint on screen", changed > 50, f"{changed} pixels")
        eye = gamedump.find(face, "eye_makeup")
        checks.expect("makeup", "an eye look chosen", eye and eye["texture"].startswith("brivane/makeup/eye/eye"),
                      eye and eye["texture"])
    data = dump["game"]["data"]
    for node_name, pattern, key in MAKEUP_JEWELS:
        node = gamedump.find(dump["scene"], node_name)
        index = data.get(key, 0)
        checks.expect("makeup", f"{key} chosen from its list", index > 0, index)
        checks.expect("makeup", f"{node_name} wears item {index}", node and node["texture"] == pattern % index,
                      node and node["texture"])


def check_outfit(checks, name, dump):
    """The stored choices are a full outfit and the girl wears exactly them, on the made-up face."""
    data = dump["game"]["data"]
    girl = dump["scene"]
    for node_name, pattern, key in WARDROBE:
        node = gamedump.find(girl, node_name)
        index = data.get(key, 0)
        if index > 0:
            checks.expect(name, f"{node_name} wears item {index}", node and node["texture"] == pattern % index,
                          node and node["texture"])
    dressed = data.get("DressIndex", 0) > 0
    checks.expect(name, "a dress, or a top with trousers", dressed != (data.get("ShangyiIndex", 0) > 0
                                                                      and data.get("KuziIndex", 0) > 0), data)
    for key in ("HairIndex", "earringIndex", "NecklaceIndex", "ShoesIndex", "ShouchiIndex"):
        checks.expect(name, f"{key} chosen", data.get(key, 0) > 0, data.get(key))
    checks.expect(name, "holds the face snapshot", data.get("MakeUpRender") is True)
    face = gamedump.find(girl, "girlface_kongbai_dressup")
    snapshots = [child for child in (face or {}).get("children", []) if child.get("class") == "RenderTexture"]
    checks.expect(name, "the snapshot fills the face", len(snapshots) == 1 and snapshots[0]["visible"]
                  and snapshots[0]["world"] == face["world"], face and face.get("children"))


def check_dressup(checks):
    dump = checks.room("dressup", DRESSUP)
    if dump:
        check_outfit(checks, "dressup", dump)
    return dump


def check_show(checks, dressup):
    dump = checks.room("show", SHOW)
    if not dump:
        return
    check_outfit(checks, "show", dump)
    if dressup:
        checks.expect("show", "wears the outfit stored in the dress-up room",
                      dump["game"]["data"] == dressup["game"]["data"])
    checks.expect("show", "plays the show music", dump["audio"]["music"]["file"] == "show.mp3")
    girl = gamedump.find(dump["scene"], "grilNode")
    checks.expect("show", "the girl turned round by a tap", girl and girl["scale"][0] < 0, girl and girl["scale"])


def check_photo(checks):
    dump = checks.dump("photo")
    if not dump:
        return
    java = [call["method"] for call in dump["java"]]
    checks.expect("photo", "asked the Java side for a path, then to save", "getSDPictures" in java
                  and "savePrintScreen" in java[java.index("getSDPictures"):], java)
    checks.expect("photo", "logged the file", any(entry["line"] == "save file succ" for entry in dump["log"]))
    pictures = sorted((checks.out / "out" / "pictures").glob("*.png"))
    checks.expect("photo", "one photo saved", len(pictures) == 1, [picture.name for picture in pictures])
    if pictures:
        picture = gamedump.read_png(pictures[0])
        checks.expect("photo", f"the photo has the window's size {SIZE}",
                      f"{picture.width}x{picture.height}" == SIZE, f"{picture.width}x{picture.height}")
        colours = {picture.rgba[i:i + 4] for i in range(0, len(picture.rgba), 4 * 997)}
        checks.expect("photo", "the photo shows the room", len(colours) > 20, f"{len(colours)} colours")


def check_home_and_again(checks):
    home = checks.dump("home")
    if home:
        top = home["scene"]["children"][0]
        checks.expect("home", "back on the start screen", top.get("class") == "StartScene", top.get("class"))
    again = checks.room("again", SPA)
    if again:
        girl = gamedump.find(again["scene"], "mask")
        fresh = [node["opacity"] for node in gamedump.walk(gamedump.find(girl, "acne")) if "acne_mask" in node["name"]]
        checks.expect("again", "a fresh girl with all her pimples", fresh and set(fresh) == {255}, fresh)


def check_tour(checks):
    for name, room in (("spa", SPA), ("makeup", MAKEUP), ("dressup", DRESSUP), ("show", SHOW)):
        dump = checks.dump(f"tour/{name}")
        if dump:
            checks.expect(f"{PHONE} {name}", f"is room {room}", dump["game"].get("houseIndex") == room)
            checks.expect(f"{PHONE} {name}", "window size", dump["window"] == [1080, 1920], dump["window"])
    dressed = checks.dump("tour/dressup")
    if dressed:
        checks.expect(f"{PHONE} dressup", "a dress chosen from the list", dressed["game"]["data"]["DressIndex"] == 2)
    pictures = sorted((checks.out / "out" / "pictures").glob("*.png"))
    checks.expect(f"{PHONE} photo", "one photo saved", len(pictures) == 1, [picture.name for picture in pictures])
    if pictures:
        picture = gamedump.read_png(pictures[0])
        checks.expect(f"{PHONE} photo", "the photo has the window's size",
                      f"{picture.width}x{picture.height}" == PHONE, f"{picture.width}x{picture.height}")


def play(headless, script, out, size=SIZE):
    if out.exists():
        shutil.rmtree(out)
    gamedump.play(headless, script, out, size)


def main():
    headless, script, out = (pathlib.Path(arg).resolve() for arg in sys.argv[1:4])
    out.mkdir(parents=True, exist_ok=True)
    assembled = out / "assembled.jsonl"
    subprocess.run([sys.executable, str(pathlib.Path(__file__).resolve().parent / "assemble.py"), str(assembled)],
                   check=True)
    if assembled.read_bytes() != script.read_bytes():
        sys.exit(f"{script.name} is not what the room scripts make now: run tests/playthrough/assemble.py")
    first, second = out / "first", out / "second"
    play(headless, script, first)
    play(headless, script, second)
    checks = Checks(first)
    check_start(checks)
    check_spa(checks)
    check_makeup(checks)
    dressup = check_dressup(checks)
    check_show(checks, dressup)
    check_photo(checks)
    check_home_and_again(checks)
    pictures = sorted(path.relative_to(first) for path in first.rglob("*.png"))
    checks.expect("runs", "screenshots written", len(pictures) >= 8, len(pictures))
    for picture in pictures:
        twin = second / picture
        checks.expect("runs", f"{picture} is the same in both runs",
                      twin.exists() and twin.read_bytes() == (first / picture).read_bytes())
    phone = Checks(out / "phone")
    play(headless, TOUR, phone.out, PHONE)
    check_tour(phone)
    checks.failures += phone.failures
    checks.failures += kept_hashes.check(out, ["first/out", "phone/out"])
    if checks.failures:
        sys.exit("\n".join(checks.failures))
    print(f"the play-through passed room by room; {len(pictures)} pictures the same in both runs and as kept")


if __name__ == "__main__":
    main()
