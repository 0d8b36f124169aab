"""BASE: the typing screen's frame with the controls in their normal state, the
left panel's instruments at their start state, the hidden "This Button" sign."""
import io

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import button_sheet
import gauge_sheet
import glyphs
import layout as L
import organ_sheet
import parts_sheet
import ship_sheet
from uiart_common import (BLACK, GLASS0, GLASS1, GLASS2, INK, PINK, SKY, STEEL, STEEL_DK,
                          TEXT_DIM, TEXT_LIT, WHITE, draw_text_centered, font, lerp, plate,
                          to_bmp, vgradient)
from window_region import region_mask

W, H = 798, 567


def picture_window_mask():
    """Where the heroine's picture shows through (her window outline)."""
    m = np.zeros((H, W), bool)
    for k in range(96):
        y = 4 + 3 * k
        m[y:y + 3, 244 - k:244 - k + 310 + 2 * k] = True
    m[292:296, 148:650] = True
    for k in range(1, 89):
        y = 293 + 3 * k
        m[y:y + 3, 148 + k:148 + k + 502 - 2 * k] = True
    m[560:562, 237:561] = True
    return m


def edge(mask):
    """Pixels of mask that touch a pixel outside it: (top-left edge, bottom-right edge)."""
    up = np.zeros_like(mask)
    up[1:] = mask[:-1]
    left = np.zeros_like(mask)
    left[:, 1:] = mask[:, :-1]
    down = np.zeros_like(mask)
    down[:-1] = mask[1:]
    right = np.zeros_like(mask)
    right[:, :-1] = mask[:, 1:]
    tl = mask & (~up | ~left)
    br = mask & (~down | ~right) & ~tl
    return tl, br


def erode(mask):
    out = mask.copy()
    out[1:] &= mask[:-1]
    out[:-1] &= mask[1:]
    out[:, 1:] &= mask[:, :-1]
    out[:, :-1] &= mask[:, 1:]
    return out


SHADOW = (10, 13, 28)


def paint_mask(arr, mask, colour):
    arr[mask] = colour


def frame_base(with_picture=True):
    """The console: flat glass panels inside the outline, silver bevels along it,
    the heroine's window as a deep well framed in steel."""
    region = region_mask()
    pic = picture_window_mask() if with_picture else np.zeros((H, W), bool)
    arr = np.zeros((H, W, 3), np.uint8)
    arr[:] = GLASS0
    # the glass slab brightens towards its rim (8 pixels), the controls sit on flat glass
    ring = region.copy()
    for depth in range(8):
        inner_ring = erode(ring)
        band = ring & ~inner_ring
        arr[band] = lerp(GLASS2, GLASS0, depth / 8.0)
        ring = inner_ring
    # outline bevel: two pixels of silver on the upper-left edges, shadow below
    tl, br = edge(region)
    paint_mask(arr, tl, STEEL)
    paint_mask(arr, br, STEEL_DK)
    inner = region & ~tl & ~br
    tl2, br2 = edge(inner)
    paint_mask(arr, tl2, lerp(STEEL, GLASS0, 0.55))
    paint_mask(arr, br2, (10, 13, 28))
    # an engraved groove a few pixels inside the outline: the metal rim
    shrunk = region.copy()
    for _ in range(4):
        shrunk = erode(shrunk)
    gtl, gbr = edge(shrunk)
    paint_mask(arr, gtl, SHADOW)
    paint_mask(arr, gbr, lerp(STEEL, GLASS0, 0.5))
    # the heroine's window: a dark vertical gradient with a steel rim
    grad = np.linspace(0, 1, H)[:, None]
    top, bottom = np.array((34, 44, 86), float), np.array((8, 10, 24), float)
    well = (top + (bottom - top) * grad[:, :, None]).repeat(W, axis=1)
    arr[pic] = well[pic].astype(np.uint8)
    # rim drawn just outside the picture window so the picture never covers it
    grown = np.zeros_like(pic)
    grown[1:-1, 1:-1] = pic[1:-1, 1:-1] | pic[:-2, 1:-1] | pic[2:, 1:-1] | pic[1:-1, :-2] | \
        pic[1:-1, 2:]
    rim = grown & ~pic & region
    paint_mask(arr, rim, STEEL)
    img = Image.fromarray(arr, "RGB")
    return img, region


def groove(d, pts, light=True):
    d.line(pts, fill=(10, 13, 28))
    d.line([(x + 1, y + 1) for x, y in pts], fill=lerp(STEEL, GLASS0, 0.6 if light else 0.8))


def well(d, x, y, w, h):
    """A black display well for the number glyphs (their cells are black)."""
    d.rectangle([x - 1, y - 1, x + w, y + h], fill=BLACK, outline=STEEL_DK)


def label(img, x, y, text, size=7, colour=TEXT_DIM, anchor_w=None):
    d = ImageDraw.Draw(img)
    f = font("caption", size)
    if anchor_w:
        draw_text_centered(img, (x, y, anchor_w, size + 2), text, f, colour)
    else:
        d.text((x, y), text, font=f, fill=colour)


def paste_sheet_rect(img, sheet, src, dst):
    x, y, w, h = src
    img.paste(sheet.crop((x, y, x + w, y + h)), dst)


def this_button_sign():
    sign = Image.new("RGB", (63, 13), PINK)
    d = ImageDraw.Draw(sign)
    d.rectangle([0, 0, 62, 12], outline=WHITE)
    draw_text_centered(sign, (0, 0, 63, 13), "This Button", font("caption", 9), WHITE)
    stem = Image.new("RGB", (7, 23), GLASS0)
    ds = ImageDraw.Draw(stem)
    ds.rectangle([2, 0, 4, 16], fill=PINK)
    ds.polygon([(0, 15), (6, 15), (3, 22)], fill=PINK)
    return sign, stem


def compose(img):
    d = ImageDraw.Draw(img)
    button = button_sheet.build_image()
    parts = parts_sheet.build_image()
    gauge = gauge_sheet.build_image()
    organ = organ_sheet.build_image()

    # --- left wing: keyboard image, voice speed, switches, instruments
    kx, ky, kw, kh = L.KEYBOARD_IMAGE
    d.rectangle([kx - 3, ky - 8, kx + kw + 2, ky + kh + 2], fill=INK, outline=STEEL_DK)
    d.line([(kx - 3, ky - 8), (kx + kw + 2, ky - 8)], fill=STEEL)
    label(img, kx - 2, ky - 8, "KEY BOARD", 6, TEXT_LIT, anchor_w=kw + 4)
    paste_sheet_rect(img, organ, (637, 25, 90, 25), (kx, ky))
    # voice speed track between the Down and Up pictures
    d.rectangle([127, 62, 148, 69], fill=INK)
    d.line([(127, 62), (148, 62)], fill=STEEL_DK)
    d.line([(127, 69), (148, 69)], fill=lerp(STEEL, GLASS0, 0.5))
    d.line([(127, 65), (148, 65)], fill=(40, 70, 130))
    d.line([(127, 66), (148, 66)], fill=(30, 50, 100))
    label(img, 100, 50, "VOICE SPEED", 6, TEXT_DIM, anchor_w=62)
    # the knob at speed 0
    d.rectangle([127, 65, 134, 66], fill=WHITE)
    # instrument cluster: clock, problem number, progress row, gauges, meter
    label(img, 90, 143, "WORK", 7, TEXT_DIM)
    well(d, 121, 143, 47, 10)
    well(d, 69, 147, 15, 10)
    label(img, 58, 147, "Q", 7, TEXT_DIM)
    d.rectangle([84, 154, 145, 161], fill=INK)
    for y, w in ((162, 99), (166, 99)):
        d.rectangle([61, y, 61 + w, y + 4], fill=INK, outline=STEEL_DK)
    # meter: dark cells, then 21 lit (the start value), arrows and heart
    mx, my = L.METER_OFFSET
    for c, rects in gauge_sheet.meter_cells().items():
        for (x, y, w, h) in rects:
            sy = y + (38 if c <= 21 else 0)
            paste_sheet_rect(img, gauge, (x, sy, w, h), (x + mx, y + my))
    # empty gauges (as the start-up state draws them)
    paste_sheet_rect(img, gauge, (31, 54, 97, 3), (63, 163))
    paste_sheet_rect(img, gauge, (30, 58, 97, 3), (62, 167))
    paste_sheet_rect(img, gauge, (31, 76, 6, 5), (81, 174))
    paste_sheet_rect(img, gauge, (31, 81, 6, 5), (89, 174))
    hx, hy = gauge_sheet.HEART_AT
    paste_sheet_rect(img, gauge, (hx, hy, 17, 14), (L.HEART[0], L.HEART[1]))

    # --- the lower left: plates, Esc, spell, view buttons, help, tea, fonts
    paste_sheet_rect(img, parts, (87, 0, 87, 27), L.START_PLATE[:2])
    paste_sheet_rect(img, parts, (0, 27, 61, 29), L.END_PLATE[:2])
    esc = plate(44, 14, "Esc", 0)
    img.paste(esc, (116, 362))
    label(img, 124, 424, "VIEW", 6, TEXT_DIM)
    for x, y, cap in ((162, 518, "mini"), (188, 518, "Great")):
        # the Great button keeps left of x 212, inside the tea break's blanking
        w = 25 if cap == "mini" else 24
        p = plate(w, 31, None, 0)
        img.paste(p, (x, y))
        draw_text_centered(img, (x, y + 1, w, 10), cap, font("caption", 7), TEXT_LIT)
        draw_text_centered(img, (x, y + 22, w, 9), "Font", font("caption", 6), TEXT_DIM)
        well(d, x + (11 if cap == "mini" else 9), 532, 7, 10)  # the style number
    # ornaments that the tea break blanks with the rest of the typing controls
    for (x, y) in ((82, 478), (82, 485), (82, 492), (93, 502), (93, 509)):
        d.rectangle([x, y, x + 1, y + 1], fill=STEEL_DK)
    d.line([(213, 523), (213, 550)], fill=STEEL_DK)
    d.line([(214, 523), (214, 550)], fill=(10, 13, 28))
    d.line([(662, 298), (752, 298)], fill=STEEL_DK)
    d.line([(662, 299), (752, 299)], fill=(10, 13, 28))

    # --- the right wing: the stage list (stages 0..8) and its frame
    sx, sy = L.STAGE_STRIP[:2]
    for i in range(9):
        paste_sheet_rect(img, button, (sx + 5 * i, sy + 15 * i, 83, 15), (620 + 5 * i, 49 + 15 * i))
    label(img, 652, 186, "STAGE", 6, TEXT_DIM)

    # --- the controls in their normal state
    for name, cap, x, y, w, h, bx, by in L.CONTROLS:
        paste_sheet_rect(img, button, (bx, by, w, h), (x, y))
    # the title panel at its start-up cell
    title = ship_sheet.ship()
    paste_sheet_rect(img, title, (676, 0, 169, 125), L.TITLE_PANEL[:2])
    # the starting numbers: problem "00", clock "0:00:00", font styles "1"
    digits = Image.open(io.BytesIO(glyphs.mininum())).convert("RGB")
    draw_number(img, digits, "00", 69, 147, 3)
    draw_number(img, digits, "0:00:00", 121, 143, 5)
    draw_number(img, digits, "1", 173, 532, 1)
    draw_number(img, digits, "1", 197, 532, 1)

    # --- outside the outline: the hidden sign pointing at the Tea button
    sign, stem = this_button_sign()
    img.paste(sign, L.THIS_BUTTON[:2])
    img.paste(stem, L.THIS_STEM[:2])
    img.putpixel(L.BLANK_PIXEL, GLASS0)
    return img


def draw_number(img, digits, text, x, y, row):
    chars = "0123456789:.`+-|"
    prev = None
    for ch in text:
        i = chars.index(ch)
        w, corr = 7, 0
        if ch == ":":
            x -= 1
            w, corr = 4, -2
        elif ch == ".":
            x -= 1
            w = 2
        elif ch == "`":
            w, corr = 2, -1
            if prev == "-":
                x -= 1
        img.paste(digits.crop((8 * i + 1, 11 * row + 1, 8 * i + 1 + w, 11 * row + 11)), (x, y))
        x += 1 + w + corr
        prev = ch
    return x


def build_image():
    img, region = frame_base()
    return compose(img)


def build(source_dir):
    img = build_image()
    return [("BASE", "BMP", to_bmp(img, 8, fixed=[GLASS0, BLACK, WHITE, STEEL, STEEL_DK, INK]))]
