"""Playing a script on the headless host and reading what it writes: state dumps (JSON) and screenshots (8-bit
PNG, no interlace), with the standard library only."""
import json
import pathlib
import struct
import subprocess
import sys
import zlib


def play(headless, script, out, size="768x1024", *options):
    """Plays the script with a fixed seed in `out`, where its dumps and shots land; exits with the host's last words
    when it does not play to its end."""
    pathlib.Path(out).mkdir(parents=True, exist_ok=True)
    run = subprocess.run([str(headless), "--script", str(script), "--size", size, "--seed", "1", *map(str, options)],
                         cwd=out, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        print(run.stderr[-3000:], file=sys.stderr)
        sys.exit(f"{pathlib.Path(script).name} did not play to its end ({run.returncode})")


def load_dump(path):
    return json.loads(pathlib.Path(path).read_text())


def walk(node):
    """Every node of a dumped tree, depth first in child order (the order node paths are looked up in)."""
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def find(root, name):
    """The first node of that name, depth first, or None."""
    return next((node for node in walk(root) if node.get("name") == name), None)


def find_path(root, *names):
    """A node path as the scripts resolve it: each name searched below the node found for the one before."""
    node = root
    for name in names:
        node = find(node, name) if node else None
    return node


def showing(root, texture):
    """The first visible node showing that picture, or None."""
    return next((node for node in walk(root) if node.get("texture") == texture and is_shown(root, node)), None)


def is_shown(root, target):
    """Whether the node and all its parents are visible."""
    def visit(node):
        if node is target:
            return node["visible"]
        for child in node.get("children", []):
            found = visit(child)
            if found is not None:
                return found and node["visible"]
        return None
    return bool(visit(root))


def centre(node):
    x0, y0, x1, y1 = node["world"]
    return ((x0 + x1) / 2, (y0 + y1) / 2)


class Picture:
    """An RGBA picture; pixel(x, y) counts y from the top, as the file stores rows. `channels` is what the file held:
    3 (RGB, made opaque here) or 4."""

    def __init__(self, width, height, rgba, channels=4):
        self.width, self.height, self.rgba, self.channels = width, height, rgba, channels

    def pixel(self, x, y):
        offset = 4 * (y * self.width + x)
        return tuple(self.rgba[offset:offset + 4])

    def region(self, x0, y0, x1, y1):
        """The RGBA bytes of a box given in world points (y up), clamped to the picture."""
        left, right = max(0, int(x0)), min(self.width, int(x1))
        top, bottom = max(0, self.height - int(y1)), min(self.height, self.height - int(y0))
        return b"".join(self.rgba[4 * (row * self.width + left):4 * (row * self.width + right)]
                        for row in range(top, bottom))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def read_png(path):
    data = pathlib.Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    offset, idat, header = 8, b"", None
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        offset += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {6: 4, 2: 3}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for row in range(height):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + _paeth(left, up, up_left)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if channels == 3:
        pixels = b"".join(pixels[i:i + 3] + b"\xff" for i in range(0, len(pixels), 3))
    return Picture(width, height, pixels, channels)


def shrink(picture, factor):
    """The picture made `factor` times smaller each way, each pixel the mean of its box."""
    width, height = picture.width // factor, picture.height // factor
    rgba, count = bytearray(width * height * 4), factor * factor
    for y in range(height):
        for x in range(width):
            sums = [0, 0, 0, 0]
            for row in range(y * factor, (y + 1) * factor):
                start = 4 * (row * picture.width + x * factor)
                box = picture.rgba[start:start + 4 * factor]
                for channel in range(4):
                    sums[channel] += sum(box[channel::4])
            rgba[4 * (y * width + x):4 * (y * width + x) + 4] = bytes((total + count // 2) // count for total in sums)
    return Picture(width, height, bytes(rgba))


def write_png(path, picture):
    """An opaque RGB PNG, each row with the filter (none, left or up) that leaves the smallest sum."""
    stride = picture.width * 3
    rgb = b"".join(picture.rgba[i:i + 3] for i in range(0, len(picture.rgba), 4))
    rows, previous = [], bytes(stride)
    for y in range(picture.height):
        line = rgb[y * stride:(y + 1) * stride]
        left = bytes((line[i] - (line[i - 3] if i >= 3 else 0)) & 255 for i in range(stride))
        up = bytes((line[i] - previous[i]) & 255 for i in range(stride))
        cost = lambda data: sum(value if value < 128 else 256 - value for value in data)  # noqa: E731
        kind, data = min(((0, line), (1, left), (2, up)), key=lambda choice: cost(choice[1]))
        rows.append(bytes([kind]) + data)
        previous = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    pathlib.Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                                   + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
