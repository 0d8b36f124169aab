"""Plain stand-in resources of the right names, kinds, sizes and depths, used
until the artwork sources exist. Each is a flat indigo panel with a frame."""
import io
import math
import struct

from PIL import Image

import bmp

# name, kind, width, height, bits (BMP only)
PICTURES = [
    ("BASE", "BMP", 798, 567, 8),
    ("SCORE", "BMP", 798, 567, 4),
    ("WEAK", "BMP", 798, 567, 4),
    ("RIREKI", "BMP", 790, 523, 4),
    ("CHIPHINT", "BMP", 411, 113, 4),
    ("FORGAN", "BMP", 132, 31, 4),
    ("ORGAN", "BMP", 727, 100, 4),
    ("PARTS", "BMP", 191, 120, 8),
    ("MININUM", "BMP", 129, 89, 4),
    ("MINIFON", "BMP", 1081, 22, 1),
    ("BIGFON", "BMP", 2674, 65, 1),
    ("ANIFON", "BMP", 2674, 172, 4),
    ("BUTTON", "JPG", 369, 481, 0),
    ("SHIP", "JPG", 845, 125, 0),
    ("GAUGE", "JPG", 128, 91, 0),
    ("SCORETIT", "JPG", 137, 85, 0),
    ("CHAR0", "JPG", 700, 1008, 0),
    ("CHAR1", "JPG", 700, 1008, 0),
    ("CHAR0T", "JPG", 118, 237, 0),
    ("CHAR1T", "JPG", 118, 237, 0),
    ("CHARP0", "JPG", 459, 75, 0),
    ("CHARP1", "JPG", 459, 75, 0),
    ("CHARP2", "JPG", 459, 75, 0),
    ("CHARM1", "JPG", 210, 30, 0),
    ("CHIPFACE", "JPG", 85, 89, 0),
]

EFFECT_MS = {"SE0": 455, "SE1": 197, "SE2": 152, "SE3": 279, "SE4": 9}

# Colour rows of the digit sheet.
DIGIT_ROWS = [(51, 66, 255), (51, 255, 89), (202, 255, 51), (255, 123, 51), (255, 51, 83),
              (51, 170, 255), (255, 255, 255)]

PANEL = (20, 26, 51)
BEVEL = (159, 180, 216)


def panel_image(w, h):
    img = Image.new("RGB", (w, h), PANEL)
    px = img.load()
    for x in range(w):
        px[x, 0] = BEVEL
        px[x, h - 1] = BEVEL
    for y in range(h):
        px[0, y] = BEVEL
        px[w - 1, y] = BEVEL
    return img


def jpeg(img):
    out = io.BytesIO()
    img.save(out, "JPEG", quality=90, optimize=False, progressive=False, subsampling=0)
    return out.getvalue()


def picture(name, kind, w, h, bits):
    if kind == "JPG":
        return jpeg(panel_image(w, h))
    if bits == 1:
        return bmp.encode(w, h, 1, [0] * (w * h), [(0, 0, 0), (255, 255, 255)])
    palette = [(0, 0, 0), PANEL, BEVEL] + DIGIT_ROWS
    pixels = []
    for y in range(h):
        for x in range(w):
            edge = x in (0, w - 1) or y in (0, h - 1)
            pixels.append(2 if edge else 1)
    if name == "MININUM":
        pixels = [0] * (w * h)
        for r, _ in enumerate(DIGIT_ROWS):
            for i in range(16):
                for yy in range(11 * r + 1, 11 * r + 11):
                    for xx in range(8 * i + 1, 8 * i + 8):
                        pixels[yy * w + xx] = 3 + r
    return bmp.encode(w, h, bits, pixels, palette)


def wav(ms):
    rate = 22050
    n = rate * ms // 1000
    frames = bytearray()
    for i in range(n):
        env = math.sin(math.pi * i / max(n - 1, 1))
        v = int(6000 * env * math.sin(2 * math.pi * 880 * i / rate))
        frames += struct.pack("<h", v)
    data = bytes(frames)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" +
            b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) +
            data)


def cursor(number):
    """Hot x, hot y (uint16 each), then 128 bytes data and 128 bytes mask."""
    data = bytearray(128)
    mask = bytearray(128)
    for y in range(2, 14):
        for x in range(15 - (y - 2) // 2, 16 + (y - 2) // 2):
            byte, bit = y * 4 + x // 8, 7 - x % 8
            mask[byte] |= 1 << bit
            edge = x in (15 - (y - 2) // 2, 15 + (y - 2) // 2) or y == 13
            if edge:
                data[byte] |= 1 << bit
    return struct.pack("<HH", 15, 2) + bytes(data) + bytes(mask)


def build(source_dir):
    out = []
    for name, kind, w, h, bits in PICTURES:
        out.append((name, kind, picture(name, kind, w, h, bits)))
    for name, ms in EFFECT_MS.items():
        out.append((name, "WAV", wav(ms)))
    for n in range(1, 37):
        out.append((f"CR{n}", "CUR", cursor(n)))
    return out
