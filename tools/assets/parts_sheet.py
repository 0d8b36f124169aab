"""PARTS: the start/free-mode and end/retry plates, the small badges of the
problem board, the NEW label, the rank-level names, the weak-point gauge,
its marker and the limit indicator."""
import numpy as np
import functools

from PIL import Image, ImageDraw, ImageFilter

from uiart_common import (BLACK, GLASS0, GLASS1, INK, PINK, SKY, STEEL, STEEL_DK, TEXT_DIM,
                          TEXT_LIT, WHITE, bevel, draw_text_centered, fit_caption_font, font,
                          lerp, to_bmp, vgradient)

W, H = 191, 120
RANK_NAMES = ["Worst", "Bad-2", "Bad-3", "Bad-4", "Bad-5", "Bad-6", "Bad-7", "Best!!"]
RANK_AT = [(123 + 34 * (k // 4), 28 + 7 * (k % 4)) for k in range(8)]
NEW_AT = (31, 104)
MARKER_AT = (32, 58)
LEVEL_GAUGE_AT = (40, 58)
LIMIT_AT = [(32 + 16 * n, 66) for n in range(4)]

# 3 x 5 pixel letters for the 6-pixel rank names.
_PIX = {
    "W": ["#...#", "#...#", "#.#.#", "#.#.#", ".#.#."], "o": ["...", ".#.", "#.#", "#.#", ".#."],
    "r": ["...", "#.#", "##.", "#..", "#.."], "s": ["...", ".##", ".#.", "..#", "##."],
    "t": [".#.", "###", ".#.", ".#.", "..#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "a": ["...", "##.", "..#", "###", "###"], "d": ["..#", "..#", ".##", "#.#", ".##"],
    "e": ["...", ".#.", "###", "#..", ".##"], "-": ["...", "...", "##.", "...", "..."],
    "!": ["#", "#", "#", ".", "#"], "2": ["##.", "..#", ".#.", "#..", "###"],
    "3": ["##.", "..#", ".#.", "..#", "##."], "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "##.", "..#", "##."], "6": [".##", "#..", "##.", "#.#", ".#."],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
}


def pixel_text(img, x, y, text, colour):
    px = img.load()
    for ch in text:
        glyph = _PIX[ch]
        for yy, row in enumerate(glyph):
            for xx, c in enumerate(row):
                if c == "#":
                    px[x + xx, y + yy] = colour
        x += len(glyph[0]) + 1
    return x


def _key_icon(img, x, y, w, h, label, lit):
    d = ImageDraw.Draw(img)
    d.rectangle([x, y, x + w - 1, y + h - 1], fill=GLASS1 if lit else GLASS0,
                outline=STEEL if lit else STEEL_DK)
    f = font("caption", 6)
    draw_text_centered(img, (x, y, w, h), label, f, WHITE if lit else TEXT_DIM)


def start_plate(lit, glow=0.0, start_lit=None, free_lit=None):
    """87 x 27: "Start" (Space) above "Free mode" (Enter)."""
    start_lit = lit if start_lit is None else start_lit
    free_lit = lit if free_lit is None else free_lit
    img = vgradient(87, 27, (44, 60, 116) if lit else (30, 40, 80), (20, 27, 56))
    d = ImageDraw.Draw(img)
    bevel(d, 0, 0, 87, 27, lerp(STEEL, WHITE, glow * 0.6) if lit else STEEL_DK, INK)
    if lit:
        d.rectangle([1, 1, 85, 25], outline=lerp((60, 140, 230), (160, 230, 255), glow))
    _key_icon(img, 3, 2, 17, 8, "SPC", start_lit)
    _key_icon(img, 3, 14, 17, 9, "ENT", free_lit)
    fs = font("caption", 8)
    draw_text_centered(img, (22, 1, 39, 7), "Start", fs,
                       WHITE if start_lit else TEXT_DIM,
                       glow=(50, 130, 230) if start_lit else None)
    ff = font("caption", 10)
    draw_text_centered(img, (22, 13, 65, 10), "Free mode", ff,
                       (255, 210, 225) if free_lit else TEXT_DIM,
                       glow=(200, 60, 110) if free_lit else None)
    return img


def end_plate(lit):
    """61 x 29: "END" (Space) above "Retry" (Enter)."""
    img = vgradient(61, 29, (52, 46, 100) if lit else (30, 36, 74), (22, 24, 54))
    d = ImageDraw.Draw(img)
    bevel(d, 0, 0, 61, 29, STEEL if lit else STEEL_DK, INK)
    if lit:
        d.rectangle([1, 1, 59, 27], outline=(230, 110, 150))
    f1 = font("caption", 11)
    draw_text_centered(img, (0, 0, 46, 14), "END", f1, WHITE if lit else TEXT_DIM,
                       glow=(220, 70, 120) if lit else None)
    f2 = font("caption", 10)
    draw_text_centered(img, (6, 14, 55, 14), "Retry", f2, (255, 220, 230) if lit else TEXT_DIM)
    return img


def badge(w, h, text, fill, fg=WHITE):
    img = Image.new("RGB", (w, h), BLACK)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], 3, fill=fill, outline=lerp(fill, WHITE, 0.45))
    f = fit_caption_font(text, w + 2, h + 3, max_size=9)
    draw_text_centered(img, (0, 0, w, h), text, f, fg)
    return img


def new_label():
    img = vgradient(89, 16, (255, 150, 180), (200, 50, 100))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 88, 15], outline=(255, 230, 240))
    f = font("caption", 12)
    draw_text_centered(img, (0, 0, 89, 16), "NEW SCORE!", f, WHITE, glow=(150, 20, 70))
    return img


@functools.lru_cache(maxsize=None)
def build_image():
    img = Image.new("RGB", (W, H), BLACK)
    img.paste(start_plate(False), (0, 0))
    img.paste(start_plate(True), (87, 0))
    img.paste(end_plate(False), (0, 27))
    img.paste(end_plate(True), (61, 27))
    img.paste(badge(19, 10, "OK", (30, 120, 70)), (2, 60))
    img.paste(badge(27, 10, "Free", (150, 50, 110)), (2, 70))
    d = ImageDraw.Draw(img)
    for y in (80, 88):
        d.rectangle([2, y, 22, y + 1], fill=(255, 123, 51))
    img.paste(badge(19, 10, "SP", (40, 80, 170)), (2, 90))
    img.paste(badge(19, 10, "TR", (150, 110, 30)), (2, 100))
    img.paste(new_label(), NEW_AT)
    for k, name in enumerate(RANK_NAMES):
        x, y = RANK_AT[k]
        d.rectangle([x, y, x + 33, y + 5], fill=GLASS0)
        col = (255, 110, 130) if k == 0 else ((130, 255, 160) if k == 7 else TEXT_LIT)
        width = sum(len(_PIX[c][0]) + 1 for c in name) - 1
        pixel_text(img, x + (34 - width) // 2, y, name, col)
    # the weak-point level gauge (54 x 6) and its red marker (5 x 6)
    gx, gy = LEVEL_GAUGE_AT
    d.rectangle([gx, gy, gx + 53, gy + 5], fill=INK, outline=STEEL_DK)
    for lv in range(8):
        cx = gx + 7 * lv + 2
        d.rectangle([cx, gy + 2, cx, gy + 3], fill=lerp((255, 80, 100), (80, 255, 140), lv / 7))
    mx, my = MARKER_AT
    d.rectangle([mx, my, mx + 4, my + 5], fill=(255, 40, 60), outline=(255, 180, 180))
    # the limit indicator: a white point that grows with the limit level
    for n, (lx, ly) in enumerate(LIMIT_AT):
        d.rectangle([lx, ly, lx + 15, ly + 11], fill=GLASS0, outline=STEEL_DK)
        r = [0.8, 1.6, 2.6, 3.8][n]
        big = Image.new("L", (64, 48), 0)
        ImageDraw.Draw(big).ellipse([32 - r * 4, 24 - r * 4, 32 + r * 4, 24 + r * 4], fill=255)
        m = big.resize((16, 12), Image.Resampling.LANCZOS)
        img.paste(Image.new("RGB", (16, 12), WHITE), (lx, ly), m)
    return img


def build(source_dir):
    return [("PARTS", "BMP", to_bmp(build_image(), 8, fixed=[BLACK, (255, 123, 51), WHITE]))]
