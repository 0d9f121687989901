"""What the writers of the room scripts share: events at a running time, touches that remember where the finger is,
moves a frame apart, dumps and screenshots into the room's own folder, and the script written as JSON lines."""
import json
import pathlib
import sys

FRAME = 1 / 60


class ScriptWriter:
    def __init__(self, folder):
        """`folder`: where the host writes this script's dumps and shots, relative to its working folder."""
        self.folder = folder
        self.at = 0.0
        self.lines = []
        self.finger = (0, 0)

    def event(self, **fields):
        self.lines.append({"at": round(self.at, 4), **fields})

    def wait(self, seconds):
        self.at += seconds

    def touch(self, phase, point=None, **fields):
        if point is not None:
            fields = {"x": round(point[0], 2), "y": round(point[1], 2), **fields}
            self.finger = point
        self.event(touch=phase, **fields)

    def move(self, point):
        self.wait(FRAME)
        self.touch("move", point)

    def glide(self, to, moves):
        start = self.finger
        for i in range(1, moves + 1):
            self.move((start[0] + (to[0] - start[0]) * i / moves, start[1] + (to[1] - start[1]) * i / moves))

    def record(self, name, shot=False):
        self.event(dump=f"{self.folder}/{name}.json")
        if shot:
            self.event(shot=f"{self.folder}/{name}.png")
        # Times are rounded: the next touch must not fall into the frame the record is taken in.
        self.wait(0.1)


def write(lines, name):
    """The script to the path given on the command line, or to `name` beside the room scripts."""
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).with_name(name)
    out.write_text("".join(json.dumps(line, separators=(",", ":")) + "\n" for line in lines))
