"""Reading what the hosts write: state dumps (JSON) and screenshots (8-bit PNG, no interlace), with the
standard library only."""
import json
import pathlib
import struct
import zlib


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
    """An RGBA picture; pixel(x, y) counts y from the top, as the file stores rows."""

    def __init__(self, width, height, rgba):
        self.width, self.height, self.rgba = width, height, rgba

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
    return Picture(width, height, pixels)
