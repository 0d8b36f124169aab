"""ORGAN: the keyboard image cells. Column d - 1, row r - 1 of a code dr shows a
finger of the left hand (left 38 columns) or of the right hand (right 52
columns) on key column d of keyboard row r; the last column holds the plain
pictures (with the key dots in its row 2) and the hands at rest, and columns
5 and 6 of row 3 the hands holding Shift."""
import functools

from PIL import Image, ImageDraw

from uiart_common import GLASS0, INK, PINK, SKY, STEEL, STEEL_DK, WHITE, lerp, to_bmp

W, H = 727, 100
CW, CH = 91, 25
LEFT_W = 38

KEY_BG = (40, 52, 96)
KEY_TOP = (70, 88, 140)
HAND = (230, 200, 170)
HAND_DK = (150, 110, 90)
TARGET = (255, 220, 80)
DOT = (255, 80, 110)


def key_x(hand, d, r):
    """Left edge of the 5 x 4 key of column d (1..) on row r (0..3) inside the picture."""
    if hand == "L":
        return 30 - 5 * (d - 1) + r
    return 38 + 5 * (d - 1) + r


def keys():
    out = []
    for r in range(4):
        left_cols = 5
        right_cols = [8, 7, 7, 6][r]
        for d in range(1, left_cols + 1):
            out.append(("L", d, r))
        for d in range(1, right_cols + 1):
            out.append(("R", d, r))
    return out


def draw_keyboard(img, ox, oy, dots=False):
    d = ImageDraw.Draw(img)
    d.rectangle([ox, oy, ox + 89, oy + 24], fill=GLASS0)
    for hand, col, r in keys():
        x = ox + key_x(hand, col, r)
        y = oy + 5 * r
        if dots:
            d.rectangle([x, y, x + 4, y + 3], fill=DOT)
            d.point([(x + 1, y + 1)], fill=(255, 200, 210))
        else:
            d.rectangle([x, y, x + 3, y + 3], fill=KEY_BG)
            d.line([(x, y), (x + 3, y)], fill=KEY_TOP)
    # the shift keys and the space bar on the fifth row
    y = oy + 20
    d.rectangle([ox + 6, y, ox + 14, y + 3], fill=KEY_BG)
    d.rectangle([ox + 71, y, ox + 84, y + 3], fill=KEY_BG)
    d.rectangle([ox + 24, y, ox + 62, y + 3], fill=KEY_BG)
    d.line([(ox + 24, y), (ox + 62, y)], fill=KEY_TOP)


# Fingertips of the resting hands (home row), little finger first (left) / index first (right).
LEFT_HOME = {5: 2, 4: 2, 3: 2, 2: 2}      # column: row
RIGHT_HOME = {2: 2, 3: 2, 4: 2, 5: 2}


def draw_hand(img, ox, oy, hand, target=None, shift=False):
    """A small silhouette hand rising from the bottom edge; the active finger
    reaches to the target key (column, row), which glows."""
    d = ImageDraw.Draw(img)
    if hand == "L":
        palm_x = ox + 15
        fingers = {5: 2, 4: 2, 3: 2, 2: 2}
        thumb = (ox + 30, oy + 21)
    else:
        palm_x = ox + 47
        fingers = {2: 2, 3: 2, 4: 2, 5: 2}
        thumb = (ox + 44, oy + 21)
    # palm
    # the palm keeps below the bottom key row, so every key stays visible
    d.rectangle([palm_x + 1, oy + 20, palm_x + 15, oy + 24], fill=HAND)
    d.line([(palm_x + 1, oy + 24), (palm_x + 15, oy + 24)], fill=HAND_DK)
    tip = dict(fingers)
    if target is not None:
        tcol, trow = target
        finger = {1: 2, 2: 2, 3: 3, 4: 4, 5: 5}.get(tcol, 5)
        if tcol > 5:
            finger = 5
        tip.pop(finger, None)
        tip[finger] = (tcol, trow)
    if shift:
        # the little finger rests on Shift
        tip[5] = "shift"
    for f, t in tip.items():
        base_x = palm_x + {2: 13, 3: 9, 4: 5, 5: 1}[f] if hand == "L" else \
            palm_x + {2: 1, 3: 5, 4: 9, 5: 13}[f]
        if t == "shift":
            sx = ox + (10 if hand == "L" else 77)
            d.line([(base_x + 1, oy + 20), (sx + 1, oy + 21)], fill=HAND, width=2)
            d.rectangle([sx - 3, oy + 20, sx + 5, oy + 23], outline=TARGET)
            continue
        if isinstance(t, tuple):
            col, row = t
        else:
            col, row = f, t
        kx = ox + key_x(hand, col, row) + 2
        ky = oy + 5 * row + 2
        d.line([(base_x + 1, oy + 20), (kx, ky + 1)], fill=HAND, width=1)
        if isinstance(t, tuple):
            x = ox + key_x(hand, col, row)
            y = oy + 5 * row
            d.rectangle([x - 1, y - 1, x + 4, y + 4], outline=TARGET)
            d.point([(kx, ky)], fill=WHITE)
    d.line([(thumb[0] - 3, thumb[1]), (thumb[0] + 3, thumb[1] - 1)], fill=HAND, width=2)


def cell(col, row):
    """The 91 x 25 cell of column col, row row (0-based)."""
    img = Image.new("RGB", (CW, CH), GLASS0)
    if col == 7:
        draw_keyboard(img, 0, 0, dots=(row == 2))
        if row == 3:
            draw_hand(img, 0, 0, "L")
            draw_hand(img, 0, 0, "R")
        if row == 0:
            draw_hand(img, 0, 0, "R", target=(8, 0))
        return img
    draw_keyboard(img, 0, 0)
    d = col + 1
    # left half: the left hand's finger on column d (d <= 5), or holding Shift
    if col == 5 and row == 3:
        draw_hand(img, 0, 0, "L", shift=True)
    elif d <= 5:
        draw_hand(img, 0, 0, "L", target=(d, row))
    # right half
    if col == 6 and row == 3:
        draw_hand(img, 0, 0, "R", shift=True)
    else:
        right_cols = [8, 7, 7, 6][row]
        if d <= right_cols:
            draw_hand(img, 0, 0, "R", target=(d, row))
    img2 = img.copy()
    # keep the two halves independent: each is copied on its own
    return img2


@functools.lru_cache(maxsize=None)
def build_image():
    img = Image.new("RGB", (W, H), GLASS0)
    for col in range(8):
        for row in range(4):
            c = cell(col, row)
            w = CW if col < 7 else 90
            img.paste(c.crop((0, 0, w, CH)), (CW * col, CH * row))
    return img


def build(source_dir):
    return [("ORGAN", "BMP", to_bmp(build_image(), 4,
                                   fixed=[GLASS0, KEY_BG, KEY_TOP, HAND, HAND_DK, TARGET, DOT,
                                          WHITE]))]
