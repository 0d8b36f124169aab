"""SCORE, WEAK, RIREKI, CHIPHINT and FORGAN: the backdrops of the score and
weak-point screens, the history window, the hint window and the floating
keyboard, in the console's frame language."""
import numpy as np
from PIL import Image, ImageDraw

import base_screen
import button_sheet
import layout as L
import organ_sheet
import parts_sheet
from uiart_common import (BLACK, GLASS0, GLASS1, GLASS2, INK, PINK, SKY, STEEL, STEEL_DK,
                          TEXT_DIM, TEXT_LIT, WHITE, draw_text_centered, fit_caption_font, font,
                          lerp, plate, to_bmp, vgradient)

GRID = (30, 60, 120)
GOLD = (255, 220, 120)
SHADOW = (10, 13, 28)
PALETTE16 = [BLACK, INK, GLASS0, GLASS1, GLASS2, (50, 66, 124), STEEL_DK, STEEL, SHADOW,
             TEXT_DIM, TEXT_LIT, WHITE, SKY, GRID, PINK, GOLD]

# Pieces of SCORE outside the window outline.
SPAN_LABELS_AT = (2, 8)        # three 53 x 8 labels, one every 8 rows
SCORE_MARKER_SCRATCH = (2, 36, 9, 9)
SPAN_TEXTS = ["初回練習日付", "ＮＯＷ", "×２０ ＮＯＷ"]


def well(d, x, y, w, h, outline=STEEL_DK):
    d.rectangle([x - 1, y - 1, x + w, y + h], fill=BLACK, outline=outline)


def heading(img, x, y, w, h, text, size=None):
    p = button_sheet.title_plate(w, h, text)
    img.paste(p, (x, y))


def small_text(img, x, y, text, colour=TEXT_DIM, size=7, kind="caption"):
    ImageDraw.Draw(img).text((x, y), text, font=font(kind, size), fill=colour)


def right_wing(img):
    """Exit, Mini, Back, Next and the stage list, as on the typing screen."""
    button = button_sheet.build_image()
    for name, cap, x, y, w, h, bx, by in L.CONTROLS:
        if name in ("exit", "mini", "back", "next"):
            img.paste(button.crop((bx, by, bx + w, by + h)), (x, y))
    sx, sy = L.STAGE_STRIP[:2]
    for i in range(9):
        img.paste(button.crop((sx + 5 * i, sy + 15 * i, sx + 5 * i + 83, sy + 15 * i + 15)),
                  (620 + 5 * i, 49 + 15 * i))
    small_text(img, 652, 186, "STAGE", TEXT_DIM, 6)


# The left wing's instruments, switches and speed slider belong to every
# screen; each screen shows them live in these rectangles (x, y, w, h), which
# keep clear of the heroine's window.
LEFT_WING = ((30, 14, 162, 106), (30, 120, 150, 66))


def left_wing(img):
    """Keyboard image, voice speed, switches and instruments, as on the typing screen."""
    base = base_screen.build_image()
    for x, y, w, h in LEFT_WING:
        img.paste(base.crop((x, y, x + w, y + h)), (x, y))


def arrow_button(w, h, direction):
    img = plate(w, h, None, 0)
    button_sheet.arrow(img, 0, 2, w, h - 4, direction, TEXT_LIT)
    return img


def graph(img, left, bottom, title, colour_labels):
    d = ImageDraw.Draw(img)
    top = bottom - 223
    d.rectangle([left - 2, top - 2, left + 277, bottom + 2], fill=BLACK, outline=STEEL_DK)
    d.line([(left - 2, top - 2), (left + 277, top - 2)], fill=STEEL)
    for gy in (305, 342, 379, 416, 453, 490):
        for x in range(left, left + 276, 2):
            d.point((x, gy), fill=GRID)
    for k in range(20):
        x = left + 14 + 13 * k
        for y in range(top, bottom + 1, 3):
            d.point((x, y), fill=GRID if k % 5 else lerp(GRID, STEEL_DK, 0.6))
    d.line([(left, bottom), (left + 275, bottom)], fill=STEEL_DK)


def score_image():
    img, region = base_screen.frame_base(with_picture=False)
    d = ImageDraw.Draw(img)
    left_wing(img)
    right_wing(img)
    # column headings, top and under the total row
    for (x, y, w, text) in ((314, 2, 26, "%"), (388, 2, 50, "sec/hit"), (461, 2, 43, "h:min"),
                            (400, 268, 26, "%"), (474, 268, 50, "sec/hit"),
                            (547, 268, 43, "h:min")):
        p = plate(w, 14, text, 0, max_size=9)
        img.paste(p, (x, y + 1))
    for x, text in ((283, "EXACT"), (348, "SPEED"), (438, "WORK")):
        small_text(img, x, 5, text, TEXT_LIT, 8)
    # the slanted stage table: a dark well per row for the numbers
    for i in range(15):
        x0, y0 = 228 + 5 * i, 16 + 15 * i
        d.rectangle([x0, y0, x0 + 334, y0 + 14], fill=GLASS1 if i % 2 else GLASS0)
        well(d, 236 + 5 * i, 18 + 15 * i, 79, 13)
        well(d, 322 + 5 * i, 17 + 15 * i, 240, 12)
    # total and difference rows
    small_text(img, 318, 244, "TOTAL", TEXT_LIT, 8)
    well(d, 386, 242, 220, 12, STEEL)
    well(d, 392, 257, 216, 12)
    # graphs
    graph(img, 87, 527, "EXACT", True)
    graph(img, 463, 527, "SPEED", False)
    p = plate(62, 14, "EXACT %", 0, max_size=9)
    img.paste(p, (110, 276))
    p = plate(61, 13, "SPEED", 0, max_size=9)
    img.paste(p, (643, 275))
    small_text(img, 706, 277, "sec/hit", TEXT_DIM, 7)
    for x in (49, 425):
        well(d, x, 300, 33, 197)
    for x in (63, 439):
        well(d, x, 535, 71, 10)
    for x in (310, 686):
        d.rectangle([x - 1, 535, x + 53, 544], fill=GLASS0, outline=STEEL_DK)
    # controls
    img.paste(arrow_button(22, 19, -1), (69, 230))
    img.paste(arrow_button(22, 19, 1), (91, 230))
    small_text(img, 62, 220, "SPAN", TEXT_DIM, 7)
    img.paste(plate(64, 26, "OK", 0, max_size=14), (676, 230))
    img.paste(plate(50, 15, "Back", 0), (198, 150))
    img.paste(plate(50, 15, "Next", 0), (207, 165))
    ex = plate(20, 23, None, 0)
    draw_text_centered(ex, (0, 1, 20, 10), "web", font("caption", 7), TEXT_LIT)
    draw_text_centered(ex, (0, 11, 20, 11), "eXit", font("caption", 7), WHITE)
    img.paste(ex, (220, 94))
    # hidden pieces: the span labels and the marker's scratch area
    sx, sy = SPAN_LABELS_AT
    for k, text in enumerate(SPAN_TEXTS):
        lab = Image.new("RGB", (53, 8), GLASS0)
        draw_text_centered(lab, (0, 0, 53, 8), text, font("jpp", 8), [SKY, TEXT_LIT, GOLD][k])
        img.paste(lab, (sx, sy + 8 * k))
    x, y, w, h = SCORE_MARKER_SCRATCH
    d.rectangle([x, y, x + w - 1, y + h - 1], fill=GLASS0)
    return img


def finger_button(k, right):
    """52 x 11: the finger's key and a well for its value."""
    img = plate(52, 11, None, 0)
    d = ImageDraw.Draw(img)
    key = "1234" [k] if not right else "7890"[k]
    f = font("caption", 8)
    if not right:
        draw_text_centered(img, (1, 0, 26, 11), "F" + key, f, TEXT_LIT)
        d.rectangle([27, 1, 51, 10], fill=BLACK)
    else:
        d.rectangle([0, 1, 26, 10], fill=BLACK)
        draw_text_centered(img, (26, 0, 26, 11), "F" + key, f, TEXT_LIT)
    return img


def lesson_button(x, y, caption_left, caption_right, name_x):
    """112 x 11 with the rank name drawn in at name_x."""
    img = plate(112, 11, None, 0)
    d = ImageDraw.Draw(img)
    f = font("jpp", 10)
    off = name_x - x
    draw_text_centered(img, (0, 0, off, 11), caption_left, f, TEXT_LIT)
    f = font("caption", 8)
    d.rectangle([off, 1, off + 33, 6], fill=GLASS0)  # where the rank name goes
    draw_text_centered(img, (off + 34, 0, 112 - off - 34, 11), caption_right, f, GOLD)
    return img


def weak_image():
    img, region = base_screen.frame_base(with_picture=False)
    d = ImageDraw.Draw(img)
    left_wing(img)
    right_wing(img)
    # the revenge panel and its button
    d.rectangle([243, 20, 431, 89], fill=GLASS1, outline=STEEL)
    img.paste(plate(136, 11, "EXTRA REVENGE  (E)", 0, max_size=8), (264, 29))
    # the placeholder shown when no stage was just finished
    ph = plate(177, 23, None, 2)
    draw_text_centered(ph, (0, 0, 177, 23), "ステージ終了後に表示されます", font("jpp", 11), TEXT_DIM)
    img.paste(ph, (252, 39))
    # OK (next stage) image and CANCEL (an Esc key picture)
    okimg = Image.new("RGB", (131, 37), GLASS0)
    ImageDraw.Draw(okimg).rectangle([0, 0, 130, 36], outline=STEEL_DK)
    draw_text_centered(okimg, (2, 0, 31, 37), "NEXT", font("caption", 8), TEXT_DIM)
    okimg.paste(plate(64, 26, "OK", 0, max_size=14), (33, 10))
    draw_text_centered(okimg, (97, 0, 34, 37), "▶", font("jp", 12), SKY)
    img.paste(okimg, (438, 55))
    esc = plate(46, 17, "Esc", 0, max_size=10)
    img.paste(esc, (480, 22))
    d.rectangle([480, 39, 525, 45], fill=GLASS0)
    small_text(img, 484, 38, "CANCEL", TEXT_DIM, 6)
    # finger buttons: accuracy side and speed side
    for side in (0, 211):
        for k in range(4):
            img.paste(finger_button(k, False), (192 + 13 * k + side, 149 - 16 * k))
            img.paste(finger_button(k, True), (304 + 13 * k + side, 101 + 16 * k))
    small_text(img, 350, 193, "EXACT %", TEXT_LIT, 8)
    small_text(img, 406, 193, "SPEED s/h", TEXT_LIT, 8)
    # lesson buttons with the rank name slots
    for (x, y, nx, left, right) in ((243, 222, 286, "％英/単", "T"), (276, 328, 319, "％ 拗音", "G"),
                                    (243, 434, 286, "％ 記号", "F"),
                                    (443, 222, 516, "SPEED 英/単", "Y"),
                                    (410, 328, 483, "SPEED 拗音", "H"),
                                    (443, 434, 516, "SPEED 記号", "J")):
        img.paste(lesson_button(x, y, left, right, nx), (x, y))
    # the unit groups: dark wells for the glyphs and the labels over them. A unit
    # is a problem-board cell (38 pixels wide, 58 for a compound) with a gap of
    # 16 (6); its labels start 16 pixels above its line, the second row is 44 lower.
    framed = np.asarray(img).copy()
    for (x, y, cell, gap) in ((41, 254, 38, 16), (456, 254, 38, 16), (41, 466, 38, 16),
                              (456, 466, 38, 16), (14, 360, 58, 6), (413, 360, 58, 6)):
        well(d, x - 7, y - 18, 5 * (cell + gap) + cell + 8, 89)
    # the wells stop short of the console's rim
    inner = region
    for _ in range(6):
        inner = base_screen.erode(inner)
    arr = np.asarray(img).copy()
    arr[~inner] = framed[~inner]
    img.paste(Image.fromarray(arr, "RGB"))
    d = ImageDraw.Draw(img)
    # level gauge, its arrows, the limit button
    parts = parts_sheet.build_image()
    gx, gy = parts_sheet.LEVEL_GAUGE_AT
    img.paste(parts.crop((gx, gy, gx + 54, gy + 6)), (372, 534))
    mx, my = parts_sheet.MARKER_AT
    img.paste(parts.crop((mx, my, mx + 5, my + 6)), (372, 534))
    img.paste(arrow_button(22, 19, -1), (377, 543))
    img.paste(arrow_button(22, 19, 1), (399, 543))
    lim = plate(53, 12, None, 0)
    draw_text_centered(lim, (18, 0, 35, 12), "Limit", font("caption", 8), TEXT_LIT)
    img.paste(lim, (372, 492))
    lx, ly = parts_sheet.LIMIT_AT[1]
    img.paste(parts.crop((lx, ly, lx + 16, ly + 12)), (377, 492))
    small_text(img, 378, 524, "SPAN", TEXT_DIM, 6)
    return img


def rireki_outline():
    m = np.zeros((523, 790), bool)
    for c, a, w, up, down in ((39, 204, 134, 39, 39), (315, 680, 110, 39, 39),
                              (190, 0, 790, 105, 143), (84, 305, 186, 21, 0),
                              (334, 290, 216, 0, 16), (450, 87, 616, 71, 72),
                              (378, 285, 226, 21, 0)):
        for v in range(0, up + 1):
            m[c - v, a + v:a + w - v] = True
        for v in range(1, down + 1):
            m[c + v, a + v:a + w - v] = True
    return m


RIREKI_COMPLETION_AT = (4, 4)      # 16 x 18 completion mark
RIREKI_BAR_LIT_AT = (24, 4)        # 49 x 4, ten segments
RIREKI_BAR_DARK_AT = (24, 10)


def rireki_image():
    W, H = 790, 523
    m = rireki_outline()
    arr = np.zeros((H, W, 3), np.uint8)
    arr[:] = GLASS0
    tl, br = base_screen.edge(m)
    arr[tl] = STEEL
    arr[br] = STEEL_DK
    img = Image.fromarray(arr, "RGB")
    d = ImageDraw.Draw(img)
    # target character
    well(d, 243, 18, 56, 43, STEEL)
    img.paste(plate(27, 17, "▲", 0, kind="jp"), (307, 22))
    img.paste(plate(27, 17, "▼", 0, kind="jp"), (307, 40))
    # headings
    img.paste(plate(88, 17, "miss history", 0, max_size=10), (354, 98))
    img.paste(plate(100, 17, "speed history", 0, max_size=10), (348, 376))
    # outcome grid
    well(d, 88, 115, 614, 145)
    for c in range(1, 32):
        x = 92 + 19 * c - 2
        for y in range(116, 259, 3):
            d.point((x, y), fill=GRID)
    for r in range(1, 8):
        y = 115 + 18 * r
        for x in range(90, 700, 3):
            d.point((x, y), fill=GRID)
    # accuracy and speed read-outs
    well(d, 17, 187, 55, 14, STEEL)
    small_text(img, 20, 177, "EXACT %", TEXT_DIM, 7)
    well(d, 103, 447, 57, 14, STEEL)
    small_text(img, 106, 437, "SPEED sec/hit", TEXT_DIM, 7)
    # miss ranking
    for i in range(9):
        x, y = 257 + 99 * (i % 3), 261 + 21 * (i // 3)
        well(d, x, y, 93, 18)
        d.rectangle([x + 44, y + 8, x + 92, y + 11], fill=INK)
    # keyboard image area and the plot
    d.rectangle([103, 263, 233, 299], fill=GLASS1, outline=STEEL)
    organ = organ_sheet.build_image()
    img.paste(organ.crop((637, 25, 727, 50)), (103 + 20, 263 + 6))
    small_text(img, 106, 301, "Key board", TEXT_DIM, 7)
    d.rectangle([182, 393, 607, 508], fill=BLACK, outline=STEEL_DK)
    d.rectangle([244, 407, 600, 503], fill=INK)
    for y in range(407, 504, 16):
        for x in range(244, 601, 2):
            d.point((x, y), fill=GRID)
    # controls
    img.paste(plate(64, 26, "OK", 0, max_size=14), (702, 303))
    img.paste(plate(90, 11, "training (BS)", 0, max_size=8), (571, 286))
    img.paste(arrow_button(22, 19, -1), (632, 430))
    img.paste(arrow_button(22, 19, 1), (654, 430))
    # hidden pieces outside the outline: the completion mark and the bar segments
    cx, cy = RIREKI_COMPLETION_AT
    mark = Image.new("RGB", (16, 18), BLACK)
    draw_text_centered(mark, (0, 0, 16, 9), "OK", font("caption", 8), (90, 230, 150))
    draw_text_centered(mark, (0, 9, 16, 9), "!!", font("caption", 8), (90, 230, 150))
    img.paste(mark, (cx, cy))
    for (bx, by), lit in ((RIREKI_BAR_LIT_AT, True), (RIREKI_BAR_DARK_AT, False)):
        d.rectangle([bx, by, bx + 48, by + 3], fill=INK)
        for s in range(10):
            x = bx + 5 * s
            d.rectangle([x, by, x + 3, by + 3], fill=lerp(SKY, PINK, s / 9) if lit else GRID)
    return img


def chiphint_image():
    """411 x 113: a pale frosted-glass hexagon, so the hint's dark text reads."""
    W, H = 411, 113
    img = vgradient(W, H, (236, 241, 250), (200, 212, 232))
    d = ImageDraw.Draw(img)
    for k in range(57):
        for y in (56 - k, 56 + k):
            if 0 <= y < H:
                d.line([(0, y), (k - 1, y)], fill=GLASS0) if k > 0 else None
                d.line([(W - k, y), (W - 1, y)], fill=GLASS0)
                for x, col in ((k, STEEL_DK), (k + 1, STEEL), (W - 1 - k, STEEL_DK),
                               (W - 2 - k, STEEL)):
                    if 0 <= x < W:
                        d.point((x, y), fill=col)
    d.line([(57, 0), (W - 58, 0)], fill=STEEL_DK)
    d.line([(57, 1), (W - 58, 1)], fill=STEEL)
    d.line([(57, 112), (W - 58, 112)], fill=STEEL_DK)
    d.line([(57, 111), (W - 58, 111)], fill=(150, 165, 200))
    d.rectangle([23, 7, 111, 99], outline=STEEL_DK)
    d.line([(113, 42), (354, 42)], fill=(150, 165, 200))
    return img


def forgan_image():
    """132 x 31: the floating keyboard's frame; the image sits at (13, 4)."""
    W, H = 132, 31
    img = vgradient(W, H, (44, 58, 110), (18, 24, 50))
    d = ImageDraw.Draw(img)
    shape = np.zeros((H, W), bool)
    shape[0:31, 5:127] = True
    for x, rows in ((4, range(0, 29)), (3, range(0, 27)), (2, range(0, 24)), (1, range(0, 21)),
                    (0, range(1, 18)), (127, range(2, 31)), (128, range(5, 31)),
                    (129, range(8, 31)), (130, range(11, 31)), (131, range(14, 30))):
        shape[list(rows), x] = True
    arr = np.asarray(img).copy()
    tl, br = base_screen.edge(shape)
    arr[tl] = STEEL
    arr[br] = STEEL_DK
    arr[~shape] = GLASS0
    img = Image.fromarray(arr, "RGB")
    d = ImageDraw.Draw(img)
    d.rectangle([12, 3, 103, 29], outline=INK)
    organ = organ_sheet.build_image()
    img.paste(organ.crop((637, 25, 727, 50)), (13, 4))
    draw_text_centered(img, (105, 4, 24, 12), "KEY", font("caption", 7), TEXT_LIT)
    draw_text_centered(img, (105, 15, 24, 12), "◆", font("jp", 8), SKY)
    return img


def build(source_dir):
    return [("SCORE", "BMP", to_bmp(score_image(), 4, PALETTE16)),
            ("WEAK", "BMP", to_bmp(weak_image(), 4, PALETTE16)),
            ("RIREKI", "BMP", to_bmp(rireki_image(), 4, PALETTE16)),
            ("CHIPHINT", "BMP", to_bmp(chiphint_image(), 4, fixed=[GLASS0, STEEL, STEEL_DK])),
            ("FORGAN", "BMP", to_bmp(forgan_image(), 4, PALETTE16))]
