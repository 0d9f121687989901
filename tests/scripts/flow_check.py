#!/usr/bin/env python3
"""Plays flow.jsonl on the headless host and checks its dumps: logo, start screen, the spa room with the menu
opened and closed, a banner shown and sound switched off and on, every room arrow on the way to the show room, a refresh and
the home button. At each step: the room number, the room host's five tagged children, the music, the Java
calls since the step before and the menu's sprites.

Usage: flow_check.py HEADLESS SCRIPT OUT_FOLDER
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "playthrough"))
import gamedump  # noqa: E402

# Draw order of the room host's children (tag, z): backdrop, girl, controller, then menu and particles above.
ROOM_CHILDREN = [(1110, 0), (1112, 0), (1111, 0), (1113, 10), (1114, 11)]
SPA_ADS = ["showAdmobJNI", "showChartBoostJNI"]
SWITCH = ["hideAdmobJNI"]
INTERSTITIAL = ["showAdmobInterstitialAdJNI"]

# Dump, room number, music (file, state), Java calls since the previous dump, sprites of the menu layer
# (toggles and arrows; five more while open). The home step has no room host. The banner shows between the
# third and the fourth dump and moves every menu after it down by 120 points.
STEPS = [
    ("01-spa", 2, ("game.mp3", "playing"), ["hideAdmobJNI"] + SPA_ADS, 3),
    ("02-spa-menu-open", 2, ("game.mp3", "playing"), [], 8),
    ("03-spa-menu-closed", 2, ("game.mp3", "playing"), [], 3),
    ("04-spa-sound-off", 2, ("game.mp3", "paused"), [], 3),
    ("05-spa-sound-on", 2, ("game.mp3", "playing"), [], 3),
    ("06-makeup", 1, ("game.mp3", "playing"), INTERSTITIAL + SWITCH + ["showAdmobJNI"], 4),
    ("07-spa", 2, ("game.mp3", "playing"), SWITCH + SPA_ADS, 3),
    ("08-makeup", 1, ("game.mp3", "playing"), INTERSTITIAL + SWITCH + ["showAdmobJNI"], 4),
    ("09-dressup", 3, ("game.mp3", "playing"), SWITCH + ["showAdmobJNI"], 4),
    ("10-makeup", 1, ("game.mp3", "playing"), INTERSTITIAL + SWITCH + ["showAdmobJNI"], 4),
    ("11-dressup", 3, ("game.mp3", "playing"), SWITCH + ["showAdmobJNI"], 4),
    ("12-show", 4, ("show.mp3", "playing"), SWITCH + SPA_ADS, 2),
    ("13-show-refreshed", 4, ("show.mp3", "playing"), SWITCH + SPA_ADS, 2),
    ("14-home", None, ("start.mp3", "playing"), SWITCH, None),
]

failures = []


def expect(step, what, actual, wanted):
    if actual != wanted:
        failures.append(f"{step}: {what} is {actual!r}, wanted {wanted!r}")


def check(step, dump, previous_time):
    name, room, music, java, menu_sprites = step
    top = dump["scene"]["children"][0]
    expect(name, "music", (dump["audio"]["music"]["file"], dump["audio"]["music"]["state"]), music)
    calls = [call["method"] for call in dump["java"] if previous_time < call["at"] <= dump["time"]]
    expect(name, "Java calls", calls, java)
    if room is None:
        expect(name, "first layer", top["class"], "StartScene")
        return
    expect(name, "room number", dump["game"]["houseIndex"], room)
    expect(name, "room host", top["class"], "GameScene")
    expect(name, "tagged children", [(child["tag"], child["z"]) for child in top["children"]], ROOM_CHILDREN)
    menu = next((child for child in top["children"] if child["tag"] == 1113), {"children": []})
    expect(name, "menu sprites", len(menu["children"]), menu_sprites)
    expect(name, "menu touch", dump["game"]["isMenuTouch"], True)
    offset = 0 if name < "04" else -120
    expect(name, "menu offset", dump["game"]["menuOffY"], offset)
    expect(name, "menu layer y", menu["pos"][1] if "pos" in menu else None, offset)


def main():
    headless, script, out = (pathlib.Path(arg).resolve() for arg in sys.argv[1:4])
    gamedump.play(headless, script, out)
    previous_time = -1.0
    for step in STEPS:
        dump = gamedump.load_dump(out / "out" / "flow" / f"{step[0]}.json")
        check(step, dump, previous_time)
        previous_time = dump["time"]
    expect("04-spa-sound-off", "sound switch",
           gamedump.load_dump(out / "out/flow/04-spa-sound-off.json")["game"]["isSound"], False)
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
