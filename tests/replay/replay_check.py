#!/usr/bin/env python3
"""Record and replay: a short game played in the desktop window with real X input replays in the headless
host to the same state dump and the same pixels.

Under Xvfb the desktop host runs with --record, --screenshot-after and --dump-after while xdotool moves the X
pointer over its window: the window is made wider than the game (so the frame is letterboxed and every point
goes through the window's mapping), then tap the start button, drag the sponge out of the spa room's shelf
across the face, open the menu; the window goes back to the game's size for the shot. After it, Escape asks
the in-window question and a click on its Quit button must end the program with status 0. The desktop advances every frame by exactly one frame interval (paced by the real clock), so
the recorded times are frame times and the headless host plays each input on the frame the window delivered
it. The recording, with a shot and a dump added at the desktop's times, is then played headlessly; the two
dumps (time, frame, scene tree, game state) and the two pictures (the window's read-back frame and the
headless frame) must be equal.

Where to click comes from a headless probe of the same build, so the session follows the assets. The input
waits for the game's own log lines (the start button rising, the room built), not for guessed delays.

Usage: replay_check.py DESKTOP HEADLESS OUT_FOLDER. Exits 77 (skipped) when no X server can be started.
"""
import json
import os
import pathlib
import queue
import shutil
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "playthrough"))
import gamedump  # noqa: E402

SKIPPED = 77
SIZE = (768, 1024)
SEED = "1"
SHOT_AT = 16.0
# Wider than the game's shape, so the frame sits between bars and the mouse is mapped through them.
RESIZED = (1000, 900)
# The spa room's shelf slides its first page in after the room is built; tools answer once it rests.
SHELF_SETTLE_SECONDS = 3.5


def probe(headless, out):
    """Where the start button, the sponge and the menu toggle are, from a headless run of the same build."""
    script = out / "probe.jsonl"
    script.write_text("\n".join(json.dumps(event) for event in [
        {"at": 4.0, "dump": "probe-start.json"},
        {"at": 4.0, "touch": "begin", "texture": "brivane/start/button_start.png"},
        {"at": 4.05, "touch": "end"},
        {"at": 9.0, "dump": "probe-spa.json"},
        {"at": 9.05, "quit": True},
    ]) + "\n")
    run([headless, "--script", script.name, "--size", "%dx%d" % SIZE, "--seed", SEED], out)
    start_dump = gamedump.load_dump(out / "probe-start.json")
    start, spa = start_dump["scene"], gamedump.load_dump(out / "probe-spa.json")["scene"]
    places = {
        "start": gamedump.showing(start, "brivane/start/button_start.png"),
        "sponge": gamedump.find_path(spa, "page1", "spone1_mask"),
        "toggle": gamedump.showing(spa, "brivane/anniu/anniu3.png"),
        "face": gamedump.find(spa, "mianmo_kongbai"),
    }
    missing = [name for name, node in places.items() if node is None]
    if missing:
        sys.exit(f"the probe found no {', '.join(missing)}")
    rising = [entry["at"] for entry in start_dump["log"] if entry["line"] == "rightGilr"]
    if len(rising) < 2:
        sys.exit("the probe's start screen never brought the start button up")
    return {name: gamedump.centre(node) for name, node in places.items()}, rising[1]


def run(command, cwd, **options):
    result = subprocess.run([str(part) for part in command], cwd=cwd, capture_output=True, text=True, **options)
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed ({result.returncode}):\n{result.stderr[-3000:]}")
    return result


class Window:
    """The desktop host's window and its log, driven through the X server with xdotool."""

    def __init__(self, desktop, out):
        command = [desktop, "--size", "%dx%d" % SIZE, "--seed", SEED, "--record", "recorded.jsonl",
                   "--screenshot-after", str(SHOT_AT), "desktop.png", "--dump-after", str(SHOT_AT),
                   "desktop.json", "--log", "all"]
        # Under the sanitizers: SDL's X11 and D-Bus libraries keep allocations of their own to the end of the
        # process; the game's leaks are the headless tests' to find.
        environment = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        self.process = subprocess.Popen([str(part) for part in command], cwd=out, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, env=environment)
        self.lines = queue.Queue()
        self.log = []
        threading.Thread(target=self._read, daemon=True).start()
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid)],
                               capture_output=True, text=True, timeout=30)
        self.id = found.stdout.split()[0]
        self.size = SIZE

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait_for(self, text, count=1, timeout=30):
        seen = sum(text in line for line in self.log)
        deadline = time.monotonic() + timeout
        while seen < count:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                sys.exit(f"the window never logged {text!r} ({count} times); its log:\n" + "\n".join(self.log[-30:]))
            self.log.append(line)
            seen += text in line

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True)

    def title(self):
        return subprocess.run(["xdotool", "getwindowname", self.id], capture_output=True, text=True).stdout.strip()

    def resize(self, size):
        self.xdotool("windowsize", "--sync", self.id, *size)
        self.size = size

    def move(self, point):
        """The pointer to a world point (y up) of the game, through the letterbox of the window's size."""
        scale = min(self.size[0] / SIZE[0], self.size[1] / SIZE[1])
        left, top = (self.size[0] - SIZE[0] * scale) / 2, (self.size[1] - SIZE[1] * scale) / 2
        self.xdotool("mousemove", "--window", self.id, round(left + point[0] * scale),
                     round(top + (SIZE[1] - point[1]) * scale))

    def tap(self, point):
        self.move(point)
        self.xdotool("mousedown", 1)
        time.sleep(0.05)
        self.xdotool("mouseup", 1)

    def drag(self, points, step_seconds=0.03):
        self.move(points[0])
        self.xdotool("mousedown", 1)
        for point in points[1:]:
            time.sleep(step_seconds)
            self.move(point)
        time.sleep(step_seconds)
        self.xdotool("mouseup", 1)


def quit_button():
    """Where the question's Quit button sits: left of the middle, under the card (hosts/desktop/QuitQuestion)."""
    scale = min(SIZE[0] / 640, SIZE[1] / 960)
    return (SIZE[0] / 2 - 95 * scale, SIZE[1] / 2 - 110 * scale)


def play_session(desktop, out, places, rising_at):
    window = Window(desktop, out)
    opened = time.monotonic()
    window.resize(RESIZED)
    # The start button rises on the second "rightgirl_e" event and bounces up in 0.3 s.
    window.wait_for("rightGilr", count=2)
    # A loaded machine (a sanitizer build, other tests) may run the game slower than the real clock: the
    # waits that no log line marks are stretched by how much slower the start screen came.
    slowness = max(1.0, (time.monotonic() - opened) / rising_at)
    time.sleep(0.6 * slowness)
    window.tap(places["start"])
    window.wait_for("initEnd")
    time.sleep(SHELF_SETTLE_SECONDS * slowness)
    # Lift the sponge straight up out of its box, then wipe it across the face and let go.
    sponge, face = places["sponge"], places["face"]
    lift = (sponge[0], sponge[1] + 60)
    path = [sponge] + [(sponge[0], sponge[1] + 10 * step) for step in range(1, 7)]
    path += [(lift[0] + (face[0] - 60 - lift[0]) * step / 10, lift[1] + (face[1] - lift[1]) * step / 10)
             for step in range(1, 11)]
    path += [(face[0] - 60 + 12 * step, face[1] + (8 if step % 2 else -8)) for step in range(1, 11)]
    window.drag(path, 0.03 * slowness)
    time.sleep(1.0 * slowness)
    window.tap(places["toggle"])
    window.resize(SIZE)
    window.wait_for("wrote desktop.png")
    window.wait_for("wrote desktop.json")
    title = window.title()
    window.xdotool("key", "--window", window.id, "Escape")
    window.wait_for("asking whether to quit")
    time.sleep(0.3 * slowness)
    window.tap(quit_button())
    window.process.wait(timeout=60)
    # Everything it printed, for the failure messages.
    while not window.lines.empty():
        window.log.append(window.lines.get())
    if window.process.returncode != 0:
        sys.exit(f"the desktop host failed ({window.process.returncode}):\n" + "\n".join(window.log[-30:]))
    if title != "Glimmerade":
        sys.exit(f"the window is titled {title!r}")


def replay(headless, out):
    """The recording with the desktop's shot and dump added at their time, played headlessly."""
    recorded = [json.loads(line) for line in (out / "recorded.jsonl").read_text().splitlines() if line]
    touches = [event for event in recorded if "touch" in event]
    phases = [event["touch"] for event in touches]
    if phases.count("begin") < 3 or phases.count("move") < 10 or recorded[-1].get("quit") is not True:
        sys.exit(f"the recording does not hold the session (taps, a drag, the quit): {phases}")
    if touches[-1]["at"] >= SHOT_AT:
        sys.exit(f"the session's last input came at {touches[-1]['at']} s, after the shot at {SHOT_AT} s: "
                 "the window ran too slowly for this check")
    # Played after the frame they name, as the window wrote its own: before the quit of the same frame.
    extra = [{"at": SHOT_AT, "shot": "headless.png"}, {"at": SHOT_AT, "dump": "headless.json"}]
    events = [event for event in recorded if event["at"] <= SHOT_AT] + extra
    events += [event for event in recorded if event["at"] > SHOT_AT]
    (out / "replay.jsonl").write_text("".join(json.dumps(event) + "\n" for event in events))
    run([headless, "--script", "replay.jsonl", "--size", "%dx%d" % SIZE, "--seed", SEED], out)


def compare(out):
    failures = []
    desktop = gamedump.load_dump(out / "desktop.json")
    headless = gamedump.load_dump(out / "headless.json")
    for key in ("time", "frame", "window", "game"):
        if desktop.get(key) != headless.get(key):
            failures.append(f"{key}: desktop {desktop.get(key)!r}, headless {headless.get(key)!r}")
    if desktop["scene"] != headless["scene"]:
        desktop_nodes, headless_nodes = list(gamedump.walk(desktop["scene"])), list(gamedump.walk(headless["scene"]))
        first = next((pair for pair in zip(desktop_nodes, headless_nodes)
                      if {k: v for k, v in pair[0].items() if k != "children"}
                      != {k: v for k, v in pair[1].items() if k != "children"}), None)
        failures.append("scene trees differ" + (f", first at node {first[0].get('name')!r}:\n  desktop "
                        f"{ {k: v for k, v in first[0].items() if k != 'children'} }\n  headless "
                        f"{ {k: v for k, v in first[1].items() if k != 'children'} }" if first else
                        f" in shape ({len(desktop_nodes)} and {len(headless_nodes)} nodes)"))
    window, frame = gamedump.read_png(out / "desktop.png"), gamedump.read_png(out / "headless.png")
    if (window.width, window.height) != (frame.width, frame.height):
        failures.append(f"picture sizes {window.width}x{window.height} and {frame.width}x{frame.height}")
    elif window.rgba != frame.rgba:
        differing = sum(window.rgba[i:i + 4] != frame.rgba[i:i + 4] for i in range(0, len(window.rgba), 4))
        failures.append(f"{differing} pixels differ between the window and the headless frame")
    # The session must have done what it set out to: in the spa room, sponge paint on the face, menu open.
    game, scene = headless["game"], headless["scene"]
    mask = gamedump.find(scene, "mianmo_kongbai")
    if game.get("houseIndex") != 2 or not mask or mask.get("texture") != "":
        failures.append("the session did not reach the spa room and paint the mask layer")
    if not gamedump.showing(scene, "brivane/anniu/anniu4.png"):
        failures.append("the session did not open the menu")
    return failures


def main():
    desktop, headless, out = (pathlib.Path(arg).resolve() for arg in sys.argv[1:4])
    if os.environ.get("GLIMMERADE_REPLAY_INSIDE_X") != "1":
        # Start an X server of our own and run this same check inside it.
        if not shutil.which("xvfb-run") or subprocess.run(["xvfb-run", "-a", "true"], capture_output=True).returncode:
            print("skipped: no X server could be started")
            sys.exit(SKIPPED)
        if not shutil.which("xdotool"):
            sys.exit("xdotool is missing: scripts/deps installs it")
        environment = dict(os.environ, GLIMMERADE_REPLAY_INSIDE_X="1", SDL_AUDIODRIVER="dummy")
        inside = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x1280x24", sys.executable, __file__,
                                 *sys.argv[1:4]], env=environment)
        sys.exit(inside.returncode)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    places, rising_at = probe(headless, out)
    play_session(desktop, out, places, rising_at)
    replay(headless, out)
    failures = compare(out)
    if failures:
        sys.exit("\n".join(failures))
    print(f"replayed {out / 'recorded.jsonl'}: same dump and same pixels at {SHOT_AT} s")


if __name__ == "__main__":
    main()
