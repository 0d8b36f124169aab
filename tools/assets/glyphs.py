"""Digit sheet, glyph mask sheets and their fill textures."""
import unicodedata

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import bmp
from uiart_common import font, to_bmp, lerp

CHARACTER_LIST = ("ＡＢＣＤＥＦＧＨＩＪＫＬＭ" "ＮＯＰＱＲＳＴＵＶＷＸＹＺ"
                  "０１２３４５６７８９ー＾￥＠「；：」、。・" "円空" "！”＃＄％＆’（）" "　"
                  "＝～｜‘｛＋＊｝＜＞？＿" "実"
                  "あかさたなはまやらわがざだばぱ" "いきしちにひみりぎじぢびぴ"
                  "うくすつぬふむゆるヴぐずづぶぷ" "えけせてねへめれげぜでべぺ"
                  "おこそとのほもよろをごぞどぼぽん" "ぁゃぃぅっゅぇぉょ")
assert len(CHARACTER_LIST) == 153

BLANK_GLYPHS = {58}          # the full-width space (Shift with 0) stays empty
SMALL_KANA = range(144, 153)

DIGIT_ROWS = [(51, 66, 255), (51, 255, 89), (202, 255, 51), (255, 123, 51), (255, 51, 83),
              (51, 170, 255), (255, 255, 255)]
DIGIT_BG = (0, 0, 0)

# 7 x 10 pixel digits of "0123456789:.`+-|".
_DIGITS = """
.#####. ...##.. .#####. .#####. ....##. ####### ..####. ####### .#####. .#####. ....... ....... ##..... ....... ....... .##....
##...## ..###.. ##...## ##...## ...###. ##..... .##.... ##...## ##...## ##...## ....... ....... ##..... ....... ....... .##....
##..### .####.. .....## .....## ..####. ##..... ##..... .....## ##...## ##...## .##.... ....... ....... ...#... ....... .##....
##.#.## ...##.. ....##. ..####. .##.##. ######. ##..... ....##. .#####. ##...## .##.... ....... ....... ...#... ....... .##....
##.#.## ...##.. ...##.. .....## ##..##. .....## ######. ...##.. ##...## .###### ....... ....... ....... ####### ####### .##....
###..## ...##.. ..##... .....## ####### .....## ##...## ...##.. ##...## .....## ....... ....... ....... ...#... ....... .##....
##...## ...##.. .##.... ##...## ....##. ##...## ##...## ..##... ##...## .....## .##.... ....... ....... ...#... ....... .##....
##...## ...##.. ##..... ##...## ....##. ##...## ##...## ..##... ##...## ....##. .##.... ##..... ....... ....... ....... .##....
.#####. .###### ####### .#####. ....##. .#####. .#####. ..##... .#####. .####.. ....... ##..... ....... ....... ....... .##....
....... ....... ....... ....... ....... ....... ....... ....... ....... ....... ....... ....... ....... ....... ....... .......
"""


def _digit_cells():
    rows = [r.split() for r in _DIGITS.strip("\n").split("\n")]
    cells = []
    for i in range(16):
        cell = []
        for r in rows:
            s = r[i].replace(" ", ".")
            cell.append([c == "#" for c in s[:7].ljust(7, ".")])
        cells.append(cell)
    return cells


def mininum():
    """129 x 89, 4-bit: glyph i of colour row r is the 7 x 10 cell at (8i+1, 11r+1).
    The grave-accent cell also carries the progress-cell shapes: its top 2 x 2 is
    the problem mark, its columns 3-4 a miss bar read through a 3-row window."""
    w, h = 129, 89
    pal = [DIGIT_BG] + DIGIT_ROWS + [lerp(c, DIGIT_BG, 0.55) for c in DIGIT_ROWS]
    pal += [(0, 0, 0)] * (16 - len(pal))
    px = np.zeros((h, w), np.uint8)
    cells = _digit_cells()
    for r in range(7):
        for i, cell in enumerate(cells):
            for yy in range(10):
                for xx in range(7):
                    if cell[yy][xx]:
                        px[11 * r + 1 + yy, 8 * i + 1 + xx] = 1 + r
        # miss bar: rows -1, 0 and 1 of the shape window at x 100..101
        for yy in (11 * r, 11 * r + 1, 11 * r + 2):
            px[yy, 100:102] = 1 + r
        # the bar hangs from the mark: its upper pixel is a softer shade
        px[11 * r, 100:102] = 8 + r
    return bmp.encode(w, h, 4, px.reshape(-1).tolist(), pal)


def _render_glyph(ch, cell_w, cell_h, size, stroke, offset_y=0, narrow=None, small=False):
    """A 1-bit glyph image (numpy bool) of cell_w x cell_h rendered from the font at 4x."""
    scale = 4
    W, H = cell_w * scale, cell_h * scale
    img = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(img)
    text = ch
    kind = "jp"
    half = unicodedata.normalize("NFKC", ch)
    if len(half) == 1 and half.isascii() and (half.isalnum() or small):
        text = half
    if ch == "円":
        text = "￥"
    fnt = font(kind, size * scale)
    box = d.textbbox((0, 0), text, font=fnt, stroke_width=stroke)
    tw, th = box[2] - box[0], box[3] - box[1]
    area_w = (narrow or cell_w) * scale
    if text == "_":
        # the underscore keeps to the foot of the cell
        tx = (area_w - tw) // 2 - box[0]
        ty = H - 4 * scale - box[3]
    elif text.isascii():
        # centre letters, digits and (small) symbols on the cell
        tx = (area_w - tw) // 2 - box[0]
        ty = (H - th) // 2 - box[1] + offset_y * scale
    else:
        # kana and symbols keep the font's own vertical placement in the em box
        asc_box = d.textbbox((0, 0), "国", font=fnt, stroke_width=stroke)
        tx = (area_w - tw) // 2 - box[0]
        ty = (H - (asc_box[3] - asc_box[1])) // 2 - asc_box[1] + offset_y * scale
    d.text((tx, ty), text, font=fnt, fill=255, stroke_width=stroke, stroke_fill=255)
    if ch == "円":
        # the lower yen key: the yen sign with a bar under it
        y0 = H - 3 * scale
        d.rectangle([area_w // 4, y0, area_w * 3 // 4, y0 + scale + scale // 2], fill=255)
    small_img = img.resize((cell_w, cell_h), Image.Resampling.BOX)
    return np.asarray(small_img) >= 110


def _mark_glyph(kind, cell_w, cell_h):
    """The end mark (space bar) and the Enter mark of the embedded design."""
    img = Image.new("L", (cell_w * 4, cell_h * 4), 0)
    d = ImageDraw.Draw(img)
    W, H = cell_w * 4, cell_h * 4
    t = max(4, W // 10)
    if kind == "space":
        # an open box like the space bar key cap
        y = H * 0.62
        d.rectangle([W * 0.15, y, W * 0.85, y + t], fill=255)
        d.rectangle([W * 0.15, H * 0.40, W * 0.15 + t, y + t], fill=255)
        d.rectangle([W * 0.85 - t, H * 0.40, W * 0.85, y + t], fill=255)
    else:
        # the return arrow
        x1 = W * 0.78
        d.rectangle([x1 - t, H * 0.22, x1, H * 0.62], fill=255)
        d.rectangle([W * 0.30, H * 0.62 - t, x1, H * 0.62], fill=255)
        d.polygon([(W * 0.14, H * 0.62 - t / 2), (W * 0.36, H * 0.44), (W * 0.36, H * 0.80)],
                  fill=255)
    return np.asarray(img.resize((cell_w, cell_h), Image.Resampling.BOX)) >= 110


def glyph_masks(big):
    """Returns {index: bool array} in cell size for the key glyphs (and kana when big)."""
    if big:
        cw, ch, size, stroke = 32, 31, 28, 4
        count = 153
    else:
        cw, ch, size, stroke = 15, 20, 15, 2
        count = 72
    out = {}
    for i in range(count):
        c = CHARACTER_LIST[i]
        if i in BLANK_GLYPHS:
            out[i] = np.zeros((ch, cw), bool)
        elif c == "空":
            out[i] = _mark_glyph("space", cw, ch)
        elif c == "実":
            out[i] = _mark_glyph("enter", cw, ch)
        elif i in SMALL_KANA:
            # narrowed cell: the narrow copy shows only the left 20 columns
            out[i] = _render_glyph(c, cw, ch, size - 2, stroke, offset_y=2, narrow=cw - 13)
        else:
            sz = size if not c.isascii() else size
            if not big and unicodedata.normalize("NFKC", c).isascii() and \
                    unicodedata.normalize("NFKC", c).isalnum():
                sz = 16
            st = stroke
            if not big and not unicodedata.normalize("NFKC", c).isalnum() and c not in "：；＿～":
                st = 0  # thin symbols stay open at the small size
            out[i] = _render_glyph(c, cw, ch, sz, st, small=not big)
    return out


def _sheet_from_masks(masks, w, h, big):
    px = np.zeros((h, w), bool)
    for i, m in masks.items():
        if big:
            line, col = (0, i) if i < 72 else (1, i - 72)
            x, y = 33 * col + 1, 32 * line + 1
        else:
            x, y = 15 * i, 1
        mh, mw = m.shape
        px[y:y + mh, x:x + mw] |= m
    return px


def minifon():
    px = _sheet_from_masks(glyph_masks(False), 1081, 22, False)
    return bmp.encode(1081, 22, 1, px.astype(np.uint8).reshape(-1).tolist(),
                      [(0, 0, 0), (255, 255, 255)])


def bigfon():
    px = _sheet_from_masks(glyph_masks(True), 2674, 65, True)
    return bmp.encode(2674, 65, 1, px.astype(np.uint8).reshape(-1).tolist(),
                      [(0, 0, 0), (255, 255, 255)])


def _textured_line(mask, top, bottom, glow, stretch):
    """Colour a glyph line: a vertical metal gradient inside the glyph, a soft
    glow around it; stretch (pixels) makes the glyph taller, as the flash frames do."""
    h, w = mask.shape
    m = Image.fromarray((mask * 255).astype(np.uint8), "L")
    if stretch:
        m = m.crop((0, stretch, w, h - stretch)).resize((w, h), Image.Resampling.NEAREST)
    grad = np.linspace(0, 1, h)[:, None, None]
    fill = np.array(top, float) + (np.array(bottom, float) - np.array(top, float)) * grad
    fill = np.repeat(fill, w, axis=1)
    halo = np.asarray(m.filter(ImageFilter.GaussianBlur(1.3)), float)[:, :, None] / 255.0
    halo = np.clip(halo * 1.6, 0, 1)
    base = np.array(glow, float)[None, None, :] * halo
    a = (np.asarray(m, float) / 255.0)[:, :, None]
    out = base * (1 - a) + fill * a
    return np.clip(out + 0.5, 0, 255).astype(np.uint8)


def _cell_lines(masks, big, kana):
    """The mask glyphs of one line as an image band (bool array)."""
    if big:
        w, h = 2674, 32
        px = np.zeros((h, w), bool)
        for i, m in masks.items():
            if (i >= 72) != kana:
                continue
            col = i - 72 if kana else i
            x = 33 * col + 1
            px[1:1 + m.shape[0], x:x + m.shape[1]] |= m
    else:
        w, h = 1081, 21
        px = np.zeros((h, w), bool)
        for i, m in masks.items():
            x = 15 * i
            px[1:1 + m.shape[0], x:x + m.shape[1]] |= m
    return px


def anifon():
    """2674 x 172, 4-bit fill textures: rows 0-41 the two small designs for the
    blue surface (x 0..1080) and for the pink one (x 1080..2160); rows 43-170 the
    two big designs, key glyphs and kana."""
    W, H = 2674, 172
    rgb = np.zeros((H, W, 3), np.uint8)
    small = _cell_lines(glyph_masks(False), False, False)
    designs_small = {
        "A": [((255, 255, 255), (200, 225, 255), (120, 170, 255), 3),
              ((236, 240, 250), (150, 160, 190), (70, 90, 170), 1)],
        "B": [((255, 255, 255), (255, 215, 228), (255, 120, 160), 3),
              ((250, 238, 242), (190, 150, 165), (170, 70, 105), 1)],
    }
    for key, x0 in (("A", 0), ("B", 1080)):
        for line, (top, bottom, glow, stretch) in enumerate(designs_small[key]):
            band = _textured_line(small, top, bottom, glow, stretch)
            y0 = 21 * line
            part = band[:, : min(1081, W - x0)]
            rgb[y0:y0 + 21, x0:x0 + part.shape[1]] = part
    big_masks = glyph_masks(True)
    designs_big = [((255, 255, 255), (200, 225, 255), (90, 150, 255), 4),
                   ((240, 244, 252), (140, 150, 185), (60, 80, 170), 2)]
    for d, (top, bottom, glow, stretch) in enumerate(designs_big):
        for kana in (False, True):
            band = _textured_line(_cell_lines(big_masks, True, kana), top, bottom, glow, stretch)
            y0 = 43 + 64 * d + (32 if kana else 0)
            rgb[y0:y0 + 32] = band
    img = Image.fromarray(rgb, "RGB")
    return to_bmp(img, 4, fixed=[(0, 0, 0), (255, 255, 255)])


def build(source_dir):
    return [("MININUM", "BMP", mininum()), ("MINIFON", "BMP", minifon()),
            ("BIGFON", "BMP", bigfon()), ("ANIFON", "BMP", anifon())]
