"""GAUGE: the feeling meter dark (rows 0-37) and lit (rows 38-75), the two miss
gauges full and empty, the two signal arrows and the heart mark."""
import functools

from PIL import Image, ImageDraw, ImageFilter

from uiart_common import GLASS0, INK, PINK, SKY, STEEL_DK, WHITE, jpeg, lerp

W, H = 128, 91
ARROW_FRAMES = 4
HEART_AT = (57, 77)          # four 17 x 14 frames side by side


def meter_cells():
    """Cell c (1..41) as a list of (x, y, w, h) rectangles of the dark picture."""
    cells = {}
    for c in range(1, 42):
        if c <= 4:
            r = [(29 - 3 * (c - 1), 0, 3, 6)]
        elif c == 5:
            r = [(10, 0, 10, 10)]
        elif c <= 11:
            r = [(0, 10 + 3 * (c - 6), 11, 3)]
        elif c == 12:
            r = [(7, 28, 11, 9), (11, 26, 1, 2)]
        elif c <= 20:
            r = [(18 + 3 * (c - 13), 31, 3, 6)]
        elif c <= 29:
            r = [(42 + 3 * (c - 21), 34, 3, 3)]
        else:
            r = [(69 + 3 * (c - 30), 31, 3, 6)]
        cells[c] = r
    return cells


def cell_colour(c):
    t = (c - 1) / 40.0
    if t < 0.5:
        return lerp(SKY, (170, 120, 255), t * 2)
    return lerp((170, 120, 255), PINK, (t - 0.5) * 2)


def _segment(d, rect, colour, dark):
    x, y, w, h = rect
    if dark:
        fill = lerp(colour, INK, 0.78)
        d.rectangle([x, y, x + w - 1, y + h - 1], fill=fill)
        if w > 2 and h > 2:
            d.point([(x + w // 2, y + h // 2)], fill=lerp(colour, INK, 0.6))
    else:
        d.rectangle([x, y, x + w - 1, y + h - 1], fill=colour)
        if w >= 3 and h >= 3:
            d.rectangle([x + 1, y + 1, x + w - 2, y + h - 2], fill=lerp(colour, WHITE, 0.55))


def _bar(d, x, y, colour, empty):
    if empty:
        d.rectangle([x, y, x + 96, y + 2], fill=INK)
        d.line([(x, y + 1), (x + 96, y + 1)], fill=(26, 32, 60))
    else:
        d.line([(x, y), (x + 96, y)], fill=lerp(colour, WHITE, 0.5))
        d.line([(x, y + 1), (x + 96, y + 1)], fill=colour)
        d.line([(x, y + 2), (x + 96, y + 2)], fill=lerp(colour, INK, 0.4))


def _arrow(size_w, size_h, left, level):
    big = Image.new("L", (size_w * 4, size_h * 4), 0)
    d = ImageDraw.Draw(big)
    W4, H4 = size_w * 4, size_h * 4
    if left:
        d.polygon([(1, H4 / 2), (W4 - 2, 1), (W4 - 2, H4 - 2)], fill=255)
    else:
        d.polygon([(W4 - 2, H4 / 2), (1, 1), (1, H4 - 2)], fill=255)
    m = big.resize((size_w, size_h), Image.Resampling.LANCZOS)
    base = (255, 90, 120) if left else (90, 230, 150)
    col = [lerp(base, GLASS0, 0.45), base, lerp(base, WHITE, 0.5), WHITE][level]
    img = Image.new("RGB", (size_w, size_h), GLASS0)
    img.paste(Image.new("RGB", img.size, col), (0, 0), m)
    return img


def _heart(level):
    w, h = 17, 14
    big = Image.new("L", (w * 8, h * 8), 0)
    d = ImageDraw.Draw(big)
    d.ellipse([8, 6, 70, 66], fill=255)
    d.ellipse([66, 6, 128, 66], fill=255)
    d.polygon([(12, 48), (124, 48), (68, 108)], fill=255)
    m = big.resize((w, h), Image.Resampling.LANCZOS)
    inner = big.resize((w, h), Image.Resampling.LANCZOS).filter(ImageFilter.MinFilter(3))
    img = Image.new("RGB", (w, h), GLASS0)
    rim = [lerp(PINK, GLASS0, 0.35), PINK, lerp(PINK, WHITE, 0.4), WHITE][level]
    core = [lerp(PINK, INK, 0.65), lerp(PINK, GLASS0, 0.2), lerp(PINK, WHITE, 0.15),
            lerp(PINK, WHITE, 0.7)][level]
    img.paste(Image.new("RGB", img.size, rim), (0, 0), m)
    img.paste(Image.new("RGB", img.size, core), (0, 0), inner)
    if level >= 2:
        ImageDraw.Draw(img).point([(5, 4), (6, 4), (5, 5)], fill=WHITE)
    return img


@functools.lru_cache(maxsize=None)
def build_image():
    img = Image.new("RGB", (W, H), GLASS0)
    d = ImageDraw.Draw(img)
    for c, rects in meter_cells().items():
        for r in rects:
            _segment(d, r, cell_colour(c), True)
            x, y, w, h = r
            _segment(d, (x, y + 38, w, h), cell_colour(c), False)
    stage, problem = PINK, (255, 150, 70)
    _bar(d, 31, 16, stage, False)
    _bar(d, 30, 20, problem, False)
    _bar(d, 31, 54, stage, True)
    _bar(d, 30, 58, problem, True)
    for n in range(ARROW_FRAMES):
        img.paste(_arrow(6, 5, True, n), (31 + 6 * n, 76))
        img.paste(_arrow(6, 5, False, n), (31 + 6 * n, 81))
    for n in range(4):
        img.paste(_heart(n), (HEART_AT[0] + 17 * n, HEART_AT[1]))
    return img


def build(source_dir):
    return [("GAUGE", "JPG", jpeg(build_image()))]
