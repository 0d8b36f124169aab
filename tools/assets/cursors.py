"""CR1..CR36: the pointer shapes, read from their text pixel art."""
import struct

from uiart_common import data_path


def parse(text):
    shapes = {}
    name, hot, rows = None, None, []
    for line in text.splitlines():
        body = line.split("#", 1)[0].rstrip() if line.startswith("CR") else line.rstrip()
        if line.startswith("CR"):
            parts = body.split()
            name, hot, rows = parts[0], (int(parts[2]), int(parts[3])), []
            shapes[name] = (hot, rows)
        elif name and body and not line.startswith("# "):
            if len(body) != 32 or set(body) - set(".#o"):
                raise ValueError(f"{name}: bad row {body!r}")
            rows.append(body)
    for key, (hot, rows) in shapes.items():
        if len(rows) != 32:
            raise ValueError(f"{key}: {len(rows)} rows")
    return shapes


def encode(hot, rows):
    """Hot x, hot y (uint16), then 32 rows of data bits and 32 rows of mask bits,
    four bytes a row, most significant bit first. Mask 1 and data 1 is black,
    mask 1 and data 0 white, mask 0 transparent."""
    data = bytearray(128)
    mask = bytearray(128)
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == ".":
                continue
            byte, bit = y * 4 + x // 8, 7 - x % 8
            mask[byte] |= 1 << bit
            if c == "#":
                data[byte] |= 1 << bit
    return struct.pack("<HH", *hot) + bytes(data) + bytes(mask)


def build(source_dir):
    with open(data_path(source_dir, "cursors.txt"), encoding="utf-8") as f:
        shapes = parse(f.read())
    out = []
    for n in range(1, 37):
        hot, rows = shapes[f"CR{n}"]
        out.append((f"CR{n}", "CUR", encode(hot, rows)))
    return out
