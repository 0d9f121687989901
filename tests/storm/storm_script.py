"""Seeded hostile scripts for the headless host, unlike the monkey's polite ones: several fingers interleaved (the
"id" field), begins while a finger is down, ends and cancels without a begin, cancels mid-drag, bursts of
hundreds of events in one frame, points far outside the window and at the limits of the numbers, the back key,
and background, foreground and banner reports in bursts at the moments a room switches and a photo is taken.

A script walks the game as a child might (start button, rooms by the menu's arrows, the photo, home) between its
storms, so the storms meet the scenes while they are built and torn down. A navigation tap whose picture is gone
(the storm may have opened the menu or left the room) stops the run at its line, which is a clean end."""
import json
import random

FRAME = 1 / 60
FINGERS = 5
# Window sizes that stress the placement arithmetic: a point, lines, the phone and tablet frames, the largest.
SIZES = ((1, 1), (1, 8192), (8192, 1), (2, 3), (320, 240), (576, 768), (768, 1024), (1080, 1920), (2048, 1536),
         (8192, 8192))
# Numbers a touch can carry that no phone sends; the first two are beyond a float and stop the run at their line.
EXTREMES = (1e300, -1e300, 3.4e38, -3.4e38, 3.4028234e38, 5e-324, -5e-324, 1e-40, 1e-310, -0.0, 1e9, -1e9)
# A shot renders the whole window; beyond this many pixels one takes longer than the storm is worth.
MAX_SHOT_PIXELS = 4 << 20

START = "brivane/start/button_start.png"
MENU_OPEN = "brivane/anniu/anniu3.png"
NEXT_ROOM = "brivane/anniu/anniu2.png"
PREVIOUS_ROOM = "brivane/anniu/anniu1.png"
HOME = "brivane/anniu/anniu10.png"
PHOTO = "brivane/anniu/anniu8.png"
PHOTO_BUTTONS = ("print_photos.png", "print_email.png", "print_close.png")
# The rooms by number, spa to show.
FIRST_ROOM, LAST_ROOM = 2, 5
# Seconds the game needs: the logo to the start button, a room switch, the menu's opening.
START_BUTTON_AT = 4.0
SWITCH_SECONDS = 1.5
MENU_SECONDS = 1.2


class StormScript:
    def __init__(self, rng, size):
        self.rng = rng
        self.size = size
        self.at = 0.0
        self.lines = []
        self.down = set()
        self.room = 0
        self.records = 0
        self.background_since = None
        # Game time the game stood still in the background since the last navigation tap.
        self.frozen = 0.0

    # Events ------------------------------------------------------------------------------------------------

    def event(self, **fields):
        self.lines.append({"at": round(self.at, 4), **fields})

    def wait(self, seconds):
        self.at += seconds

    def frames(self, low, high):
        self.wait(FRAME * self.rng.randint(low, high))

    def finger(self):
        return self.rng.randrange(FINGERS)

    def touch(self, phase, finger, point=None, **target):
        fields = {"touch": phase}
        # Finger 0 is written without its id now and then, as older scripts are.
        if finger != 0 or self.rng.random() < 0.5:
            fields["id"] = finger
        if point is not None:
            fields["x"], fields["y"] = point
        self.event(**fields, **target)
        if phase == "begin":
            self.down.add(finger)
        else:
            self.down.discard(finger)

    def tap_picture(self, picture):
        # A game left in the background stands still; mostly it comes back before the child's next tap, which
        # then waits for what the game missed.
        if self.background_since is not None and self.rng.random() < 0.9:
            self.come_back()
        self.wait(min(self.frozen, SWITCH_SECONDS + MENU_SECONDS))
        self.frozen = 0.0
        self.touch("begin", 0, texture=picture)
        self.wait(0.05)
        self.touch("end", 0)

    # Points ------------------------------------------------------------------------------------------------

    def inside(self):
        width, height = self.size
        return (round(self.rng.uniform(0, width), 2), round(self.rng.uniform(0, height), 2))

    def coordinate(self, side):
        roll = self.rng.random()
        if roll < 0.08:
            return self.rng.choice(EXTREMES[2:])
        if roll < 0.25:
            return round(self.rng.uniform(-20, 20) * side, 2)
        return round(self.rng.uniform(0, side), 2)

    def anywhere(self):
        return (self.coordinate(self.size[0]), self.coordinate(self.size[1]))

    # Storms ------------------------------------------------------------------------------------------------

    def tap(self):
        finger = self.finger()
        self.touch("begin", finger, self.anywhere())
        self.frames(1, 12)
        self.touch(self.rng.choice(("end", "end", "cancel")), finger)

    def hold_and_drag(self):
        # Long enough on a tool to pick it up, then a stroke, maybe cancelled halfway.
        finger = self.finger()
        x, y = self.inside()
        self.touch("begin", finger, (x, y))
        self.wait(self.rng.uniform(0.1, 0.4))
        steps = self.rng.randint(1, 40)
        dx, dy = self.rng.uniform(-400, 400), self.rng.uniform(-400, 400)
        cancel_at = self.rng.randint(1, steps) if self.rng.random() < 0.3 else None
        for step in range(1, steps + 1):
            self.wait(FRAME)
            self.touch("move", finger, (round(x + dx * step / steps, 2), round(y + dy * step / steps, 2)))
            if step == cancel_at:
                self.touch("cancel", finger)
                return
        self.touch("end", finger)

    def fingers_interleaved(self):
        fingers = self.rng.sample(range(FINGERS), self.rng.randint(2, FINGERS))
        for finger in fingers:
            self.touch("begin", finger, self.inside())
            self.frames(0, 2)
        for _ in range(self.rng.randint(2, 30)):
            finger = self.rng.choice(fingers)
            self.touch("move", finger, self.anywhere() if self.rng.random() < 0.9 else None)
            self.frames(0, 1)
        self.rng.shuffle(fingers)
        for finger in fingers:
            self.touch(self.rng.choice(("end", "cancel")), finger)
            self.frames(0, 3)

    def out_of_order(self):
        # A phone after a lost event: a begin for a finger already down, an end or cancel for one that is not.
        finger = self.finger()
        for phase in self.rng.choice((("begin", "begin", "end"), ("end",), ("cancel",), ("move", "end"),
                                      ("begin", "cancel", "cancel"), ("end", "begin", "begin", "move"))):
            self.touch(phase, finger, self.anywhere() if phase == "begin" or self.rng.random() < 0.5 else None)
            self.frames(0, 2)
        self.release_all()

    def burst(self):
        # Hundreds of events in one frame.
        for _ in range(self.rng.randint(100, 600)):
            roll = self.rng.random()
            if roll < 0.9:
                phase = self.rng.choice(("begin", "move", "move", "end", "cancel"))
                self.touch(phase, self.finger(), self.anywhere() if phase == "begin" or roll < 0.6 else None)
            else:
                self.lifecycle_event()
        self.frames(1, 4)
        self.release_all()

    def drag(self):
        fields = {"from": list(self.anywhere()), "to": list(self.anywhere()),
                  "seconds": round(self.rng.choice((0, FRAME, self.rng.uniform(0, 1.5))), 4)}
        if self.rng.random() < 0.7:
            fields["id"] = self.finger()
        self.event(drag=fields)
        self.frames(0, 30)

    def lifecycle_event(self):
        kind = self.rng.choice(("background", "foreground", "banner", "back"))
        if kind == "back":
            self.event(key="back")
        elif kind == "foreground":
            self.come_back()
        else:
            self.event(**{kind: True})
            if kind == "background" and self.background_since is None:
                self.background_since = self.at

    def come_back(self):
        self.event(foreground=True)
        if self.background_since is not None:
            self.frozen += self.at - self.background_since + FRAME
            self.background_since = None

    def lifecycle_burst(self):
        for _ in range(self.rng.randint(1, 12)):
            self.lifecycle_event()

    def extreme_number(self):
        # Beyond a float: the run stops here, so it comes late and seldom.
        finger = self.finger()
        self.touch("begin", finger, (self.rng.choice(EXTREMES[:2]), self.rng.choice(EXTREMES)))

    def record(self):
        self.records += 1
        width, height = self.size
        if width * height <= MAX_SHOT_PIXELS and self.rng.random() < 0.3:
            self.event(shot=f"out/{self.records}.png")
        else:
            self.event(dump=f"out/{self.records}.json")

    def release_all(self):
        for finger in sorted(self.down):
            self.touch(self.rng.choice(("end", "cancel")), finger)

    def storm(self, seconds):
        until = self.at + seconds
        weighted = ((self.tap, 6), (self.hold_and_drag, 5), (self.fingers_interleaved, 3), (self.out_of_order, 3),
                    (self.burst, 1), (self.drag, 2), (self.lifecycle_burst, 1), (self.record, 1))
        actions, weights = zip(*weighted)
        while self.at < until:
            self.rng.choices(actions, weights)[0]()
            self.frames(0, 20)
        self.release_all()

    # Moments -----------------------------------------------------------------------------------------------

    def burst_around(self, moment_seconds):
        """Lifecycle and touch bursts on the frame of a moment, the next one and the given seconds after it."""
        start = self.at
        for offset in (0, FRAME, *moment_seconds):
            self.at = max(self.at, start + offset)
            if self.rng.random() < 0.6:
                self.lifecycle_burst()
            if self.rng.random() < 0.3:
                self.tap()

    def switch_room(self):
        forward = self.room < LAST_ROOM and (self.room == FIRST_ROOM or self.rng.random() < 0.6)
        self.tap_picture(NEXT_ROOM if forward else PREVIOUS_ROOM)
        # The loading picture shows at once; the old room goes 0.2 s later.
        self.burst_around((0.2, 0.2 + FRAME, 0.5))
        self.room += 1 if forward else -1
        self.at += SWITCH_SECONDS

    def open_menu(self):
        self.tap_picture(MENU_OPEN)
        self.wait(MENU_SECONDS)

    def photo(self):
        self.open_menu()
        self.tap_picture(PHOTO)
        self.burst_around((0.1, 0.3))
        self.wait(0.4)
        for _ in range(self.rng.randint(0, 3)):
            self.tap_picture(self.rng.choice(PHOTO_BUTTONS))
            self.burst_around((0.1,))
            self.wait(0.3)

    def go_home(self):
        self.open_menu()
        self.tap_picture(HOME)
        self.burst_around((0.2,))
        self.wait(2.0)
        self.start()

    def start(self):
        self.at = max(self.at, START_BUTTON_AT)
        self.tap_picture(START)
        self.burst_around((0.2, 0.5))
        self.room = FIRST_ROOM
        self.at += SWITCH_SECONDS

    def play(self):
        if self.rng.random() < 0.5:
            self.storm(self.rng.uniform(0, 1.4))
        if self.rng.random() < 0.1:
            # The logo hands over to the start screen at 1.5 s.
            self.at = max(self.at, 1.5)
            self.event(quit=True)
            return
        self.start()
        for _ in range(self.rng.randint(1, 8)):
            self.storm(self.rng.uniform(0.5, 3.0))
            moment = self.rng.choices((self.switch_room, self.photo, self.go_home), (6, 3, 1))[0]
            moment()
        if self.rng.random() < 0.05:
            self.extreme_number()
        self.record()
        if self.rng.random() < 0.5:
            self.wait(FRAME)
            self.event(quit=True)


def window_size(rng):
    if rng.random() < 0.7:
        return rng.choice(SIZES)
    return (rng.randint(1, 8192), rng.randint(1, 8192))


def storm_script(seed, index, one_finger=False):
    """Script `index` of `seed`: its window size and its lines of JSON, the same on every run. With `one_finger`
    every finger's touches are written as finger 0's, as the monkey plays: its strokes then run into each other."""
    rng = random.Random(f"storm {seed} {index}")
    script = StormScript(rng, window_size(rng))
    script.play()
    if one_finger:
        for line in script.lines:
            line.pop("id", None)
            if isinstance(line.get("drag"), dict):
                line["drag"].pop("id", None)
    text = "".join(json.dumps(line, separators=(",", ":")) + "\n" for line in script.lines)
    return script.size, text
