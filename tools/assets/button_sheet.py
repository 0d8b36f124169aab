"""BUTTON: every control of the typing screen in its three states, the switch
marks, the start-plate blink frames, the tea-break buttons and the stage labels."""
import functools

from PIL import Image, ImageDraw, ImageFilter

import layout as L
from uiart_common import (GLASS0, GLASS1, GLASS2, INK, SKY, PINK, STEEL, STEEL_DK, TEXT_DIM,
                          TEXT_LIT, WHITE, bevel, draw_text_centered, fit_caption_font, font,
                          jpeg, lerp, plate, vgradient)

W, H = 369, 481


def check_box(img, x, y, on, state=0):
    """A 16 x 12 switch mark: an engraved box, with a bright check when on."""
    d = ImageDraw.Draw(img)
    d.rectangle([x, y, x + 15, y + 11], fill=GLASS0 if state != 1 else GLASS1)
    d.rectangle([x + 3, y + 2, x + 11, y + 10], fill=INK, outline=STEEL_DK)
    d.line([(x + 3, y + 2), (x + 11, y + 2)], fill=lerp(STEEL, STEEL_DK, 0.4))
    if on:
        big = Image.new("L", (64, 48), 0)
        bd = ImageDraw.Draw(big)
        bd.line([(18, 24), (28, 36), (54, 4)], fill=255, width=7)
        mask = big.resize((16, 12), Image.Resampling.LANCZOS)
        col = Image.new("RGB", (16, 12), (120, 230, 255) if state != 2 else (90, 170, 210))
        glow = mask.filter(ImageFilter.GaussianBlur(1.0))
        img.paste(Image.new("RGB", (16, 12), (40, 110, 200)), (x, y), glow)
        img.paste(col, (x, y), mask)


def switch_picture(caption, w, h, state):
    img = plate(w, h, None, state)
    check_box(img, 0, 0, True, state)
    fnt = fit_caption_font(caption, w - 16, h + 1)
    fill = WHITE if state == 1 else (lerp(TEXT_LIT, GLASS0, 0.3) if state == 2 else
                                     lerp(TEXT_LIT, WHITE, 0.25))
    off = 1 if state == 2 else 0
    draw_text_centered(img, (16, 0, w - 16, h), caption, fnt, fill, off, off,
                       glow=(30, 90, 170) if state == 1 else None)
    return img


def arrow(img, x, y, w, h, direction, colour):
    d = ImageDraw.Draw(img)
    cx, cy = x + w / 2, y + h / 2
    s = min(w, h) / 2 - 1
    if direction < 0:
        pts = [(cx - s * 0.6, cy), (cx + s * 0.5, cy - s * 0.8), (cx + s * 0.5, cy + s * 0.8)]
    else:
        pts = [(cx + s * 0.6, cy), (cx - s * 0.5, cy - s * 0.8), (cx - s * 0.5, cy + s * 0.8)]
    d.polygon(pts, fill=colour)


def speed_picture(name, w, h, state):
    """Down and Up: a small arrow key beside the part of the speed track it covers."""
    img = Image.new("RGB", (w, h), GLASS0)
    d = ImageDraw.Draw(img)
    key_w = 14
    kx = 0 if name == "down" else w - key_w
    key = plate(key_w, h, None, state)
    img.paste(key, (kx, 0))
    col = WHITE if state == 1 else (TEXT_DIM if state == 2 else TEXT_LIT)
    arrow(img, kx + (1 if state == 2 else 0), 3 + (1 if state == 2 else 0), key_w, h - 8,
          -1 if name == "down" else 1, col)
    fnt = font("caption", 7)
    draw_text_centered(img, (kx, h - 8, key_w, 8), "-" if name == "down" else "+", fnt, col)
    # the speed track runs from screen x 97 to 165 at y 62..69
    sx0 = 97 - (83 if name == "down" else 149)
    tx0, tx1 = max(sx0, 0), min(sx0 + 68, w) - 1
    if name == "down":
        tx0 = key_w
    else:
        tx1 = kx - 1
    if tx1 > tx0:
        d.rectangle([tx0, 6, tx1, 13], fill=INK)
        d.line([(tx0, 6), (tx1, 6)], fill=STEEL_DK)
        d.line([(tx0, 13), (tx1, 13)], fill=lerp(STEEL, GLASS0, 0.5))
        d.line([(tx0, 9), (tx1, 9)], fill=(40, 70, 130))
        d.line([(tx0, 10), (tx1, 10)], fill=(30, 50, 100))
    cap = fit_caption_font("Voice Speed", 70, 9, max_size=7)
    if name == "down":
        draw_text_centered(img, (key_w, 14, w - key_w, 8), "Down", cap,
                           WHITE if state == 1 else TEXT_DIM)
    else:
        draw_text_centered(img, (0, 14, w - key_w, 8), "Up", cap,
                           WHITE if state == 1 else TEXT_DIM)
    return img


def cup_icon(w, h, state, hanger):
    img = plate(w, h, None, state)
    big = Image.new("L", (w * 4, h * 4), 0)
    d = ImageDraw.Draw(big)
    o = 4 if state == 2 else 0
    if not hanger:
        # a teacup with its saucer and a wisp of steam
        d.ellipse([14 + o, 86 + o, 80 + o, 98 + o], outline=255, width=5)
        d.chord([20 + o, 40 + o, 72 + o, 92 + o], 0, 180, fill=255)
        d.rectangle([20 + o, 60 + o, 72 + o, 66 + o], fill=255)
        d.arc([64 + o, 56 + o, 84 + o, 80 + o], -90, 90, fill=255, width=5)
        d.arc([34 + o, 14 + o, 50 + o, 38 + o], 100, 260, fill=255, width=4)
        d.arc([46 + o, 8 + o, 62 + o, 34 + o], -80, 80, fill=255, width=4)
    else:
        # a dress hanger
        d.arc([38 + o, 14 + o, 58 + o, 34 + o], 180, 90, fill=255, width=5)
        d.line([(48 + o, 34 + o), (48 + o, 44 + o)], fill=255, width=5)
        d.line([(48 + o, 44 + o), (10 + o, 74 + o), (86 + o, 74 + o), (48 + o, 44 + o)],
               fill=255, width=5, joint="curve")
        d.polygon([(26 + o, 76 + o), (70 + o, 76 + o), (80 + o, 104 + o), (16 + o, 104 + o)],
                  outline=255, width=4)
    mask = big.resize((w, h), Image.Resampling.LANCZOS)
    col = WHITE if state == 1 else (TEXT_DIM if state == 2 else TEXT_LIT)
    glow = mask.filter(ImageFilter.GaussianBlur(1.2))
    if state == 1:
        img.paste(Image.new("RGB", (w, h), (40, 110, 210)), (0, 0), glow)
    img.paste(Image.new("RGB", (w, h), col), (0, 0), mask)
    return img


def start_blink(strong):
    """The ready-state blink over the start plate: the plate lit with a halo."""
    import parts_sheet
    img = Image.new("RGB", (L.BLINK_W, L.BLINK_H), GLASS0)
    halo = Image.new("L", img.size, 0)
    ImageDraw.Draw(halo).rounded_rectangle([2, 2, 88, 28], 4, fill=255)
    halo = halo.filter(ImageFilter.GaussianBlur(2.0 if strong else 1.4))
    img.paste(Image.new("RGB", img.size, (120, 220, 255) if strong else (60, 150, 240)),
              (0, 0), halo)
    lit = parts_sheet.start_plate(True, glow=1.0 if strong else 0.5)
    img.paste(lit, (2, 2))
    return img


def stage_label(k, state, w=L.STAGE_ROW_W, h=L.STAGE_ROW_H, bg=GLASS0):
    img = Image.new("RGB", (w, h), bg)
    p = plate(w - 4, h - 2, None, state)
    img.paste(p, (2, 1))
    name = L.STAGE_NAMES[k]
    num, label = name.split(" ", 1)
    d = ImageDraw.Draw(img)
    off = 1 if state == 2 else 0
    numf = font("caption", 9)
    ncol = SKY if state == 0 else (WHITE if state == 1 else (255, 220, 120))
    d.text((5 + off, 2 + off), num, font=numf, fill=ncol)
    kind = "jpp" if not label.isascii() else "caption"
    f = fit_caption_font(label, w - 22, h + 1, kind, max_size=11 if kind == "jpp" else 9)
    col = WHITE if state else lerp(TEXT_LIT, WHITE, 0.2)
    if state == 2:
        col = (255, 236, 180)
    draw_text_centered(img, (19, 1, w - 22, h - 2), label, f, col, off, off)
    return img


# Controls whose picture must stay inside the rectangles the tea break blanks:
# the spell switch's last columns lie outside them, so they stay panel-coloured.
VISIBLE_WIDTH = {"spell": 51}


def control_picture(name, caption, w, h, state):
    if name in VISIBLE_WIDTH:
        img = Image.new("RGB", (w, h), GLASS0)
        img.paste(control_picture("_" + name, caption, VISIBLE_WIDTH[name], h, state), (0, 0))
        return img
    if name.lstrip("_") in L.SWITCHES:
        return switch_picture(caption, w, h, state)
    if name in ("down", "up"):
        return speed_picture(name, w, h, state)
    return plate(w, h, caption, state)


def small_plate(w, h, caption, state=0):
    return plate(w, h, caption, state)


@functools.lru_cache(maxsize=None)
def build_image():
    img = Image.new("RGB", (W, H), GLASS0)
    for name, cap, sx, sy, w, h, bx, by in L.CONTROLS:
        for s in range(3):
            img.paste(control_picture(name, cap, w, h, s), (bx + s * w, by))
    for name, row in L.SWITCH_MARK_ROWS.items():
        check_box(img, L.MARK_ON_X, row, True)
        check_box(img, L.MARK_OFF_X, row, False)
    img.paste(start_blink(False), L.START_BLINK[0])
    img.paste(start_blink(True), L.START_BLINK[1])
    for (x, y, w, h), hanger in ((L.TEA_CUP, False), (L.HANGER, True)):
        for s in range(3):
            img.paste(cup_icon(w, h, s, hanger), (x + s * w, y))
    sx, sy = L.STAGE_STRIP[:2]
    for k in range(len(L.STAGE_NAMES)):
        for s in range(3):
            x = sx + L.STAGE_SLANT * k + s * (L.STAGE_ROW_W + L.STAGE_GAP)
            img.paste(stage_label(k, s), (x, sy + L.STAGE_ROW_H * k))
    for name, cap, x, y, w, h in L.PRESSED:
        img.paste(pressed_picture(name, cap, w, h), (x, y))
    x, y, w, h = L.HELP_PLATE
    img.paste(title_plate(w, h, "HELP"), (x, y))
    x, y, w, h = L.EDITOR_PLATE
    img.paste(title_plate(w, h, "REACTION EDITOR"), (x, y))
    for (x, y, w, h), cap in ((L.VOICE_TEST, "Voice test"), (L.HISTORY, "History"),
                              (L.INITIALIZE, "Initialize")):
        img.paste(plate(w, h, cap, 0), (x, y))
    x, y, w, h = L.CHAR_TEXT
    img.paste(plate(w, h, "Character's Text", 0, max_size=10), (x, y))
    return img


def pressed_picture(name, caption, w, h):
    """The pressed state of a button drawn on another screen's backdrop."""
    if name.startswith("span"):
        img = plate(w, h, None, 2)
        arrow(img, 1, 3, w, h - 4, -1 if name.endswith("left") else 1, TEXT_DIM)
        return img
    if name == "web exit":
        img = plate(w, h, None, 2)
        draw_text_centered(img, (1, 2, w, 10), "web", font("caption", 7), TEXT_DIM)
        draw_text_centered(img, (1, 12, w, 11), "eXit", font("caption", 7), TEXT_LIT)
        return img
    if name == "cancel":
        img = Image.new("RGB", (w, h), GLASS0)
        img.paste(plate(w, 17, caption, 2, max_size=10), (0, 0))
        ImageDraw.Draw(img).text((5, 16), "CANCEL", font=font("caption", 6), fill=TEXT_DIM)
        return img
    if name == "limit":
        img = plate(w, h, None, 2)
        draw_text_centered(img, (19, 1, 35, 12), caption, font("caption", 8), TEXT_DIM)
        return img
    return plate(w, h, caption, 2, max_size=14 if name == "ok" else 8)


def title_plate(w, h, caption):
    """An engraved heading plate with silver lettering."""
    img = vgradient(w, h, (46, 60, 112), (22, 29, 60))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=STEEL)
    d.rectangle([2, 2, w - 3, h - 3], outline=STEEL_DK)
    for x in (6, w - 7):
        d.ellipse([x - 2, h // 2 - 2, x + 2, h // 2 + 2], fill=STEEL)
    fnt = fit_caption_font(caption, w - 20, h, max_size=12)
    draw_text_centered(img, (0, 0, w, h), caption, fnt, WHITE, glow=(40, 110, 210))
    return img


def build(source_dir):
    return [("BUTTON", "JPG", jpeg(build_image()))]
