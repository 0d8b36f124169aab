"""SHIP: the title panel, five 169 x 125 cells from the full emblem of Quill
(cell 0) to a single point of light (cell 4); and SCORETIT, the score title."""
import functools
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from uiart_common import (GLASS0, GLASS1, INK, PINK, SKY, STEEL, STEEL_DK, WHITE,
                          draw_text_centered, font, jpeg, lerp, vgradient)

CW, CH = 169, 125


def _glow_point(img, cx, cy, radius, strength):
    size = img.size
    yy, xx = np.mgrid[0:size[1], 0:size[0]]
    r = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2)
    a = np.clip(np.exp(-(r / max(radius, 0.5)) ** 2) * strength, 0, 1)[:, :, None]
    base = np.asarray(img, float)
    col = np.array([200, 235, 255], float)
    out = base * (1 - a) + col * a
    return Image.fromarray(np.clip(out + 0.5, 0, 255).astype(np.uint8), "RGB")


def _emblem(scale, alpha):
    """The crystal hexagon with a quill and the name, drawn at 4x then reduced."""
    S = 4
    img = Image.new("RGBA", (CW * S, CH * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    cx, cy = CW * S / 2 + 4 * S, CH * S / 2 - 16 * S
    R = 40 * S * scale
    hexagon = [(cx + R * math.cos(math.radians(60 * k + 30)),
                cy + R * 0.82 * math.sin(math.radians(60 * k + 30))) for k in range(6)]
    d.polygon(hexagon, fill=(40, 60, 120, int(200 * alpha)), outline=(159, 180, 216, int(255 * alpha)))
    inner = [(cx + (x - cx) * 0.8, cy + (y - cy) * 0.8) for x, y in hexagon]
    d.polygon(inner, outline=(120, 200, 255, int(200 * alpha)))
    for k in range(6):
        d.line([hexagon[k], inner[k]], fill=(159, 180, 216, int(140 * alpha)), width=S)
    # the quill: a curved vane and its shaft
    q = R / (44 * S)
    vane = [(cx - 22 * S * q, cy + 26 * S * q), (cx - 6 * S * q, cy + 2 * S * q),
            (cx + 14 * S * q, cy - 26 * S * q), (cx + 20 * S * q, cy - 30 * S * q),
            (cx + 12 * S * q, cy - 8 * S * q), (cx - 12 * S * q, cy + 20 * S * q)]
    d.polygon(vane, fill=(230, 240, 255, int(230 * alpha)))
    d.line([(cx - 26 * S * q, cy + 32 * S * q), (cx + 20 * S * q, cy - 30 * S * q)],
           fill=(254, 109, 145, int(255 * alpha)), width=max(S, int(2 * S * q)))
    if scale > 0.7:
        f = font("caption", int(22 * S * scale))
        tb = d.textbbox((0, 0), "Quill", font=f)
        d.text((cx - (tb[2] - tb[0]) / 2 - tb[0], cy + R * 0.9), "Quill", font=f,
               fill=(255, 255, 255, int(255 * alpha)))
        f2 = font("caption_plain", int(9 * S * scale))
        t = "ROMAJI TYPING"
        tb = d.textbbox((0, 0), t, font=f2)
        d.text((cx - (tb[2] - tb[0]) / 2 - tb[0], cy + R * 0.9 + 26 * S * scale), t, font=f2,
               fill=(153, 187, 209, int(255 * alpha)))
    return img.resize((CW, CH), Image.Resampling.LANCZOS)


def title_cell(n):
    img = vgradient(CW, CH, (24, 32, 66), (12, 15, 34))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, CW - 1, CH - 1], outline=STEEL_DK)
    d.line([(1, 1), (CW - 2, 1)], fill=lerp(STEEL, GLASS0, 0.3))
    scale = [1.0, 0.72, 0.45, 0.2, 0.0][n]
    alpha = [1.0, 0.8, 0.6, 0.4, 0.0][n]
    if scale > 0:
        em = _emblem(scale, alpha)
        img.paste(em, (0, 0), em)
    cx, cy = CW / 2 + 4, CH / 2 - 16
    img = _glow_point(img, cx, cy, [3, 5, 7, 8, 6][n], [0.2, 0.5, 0.8, 1.0, 1.0][n])
    return img


@functools.lru_cache(maxsize=None)
def ship():
    img = Image.new("RGB", (CW * 5, CH), GLASS0)
    for n in range(5):
        img.paste(title_cell(n), (CW * n, 0))
    return img


def scoretit():
    """137 x 85: the score screen's title, "NEW SCORE" on an engraved plate."""
    w, h = 137, 85
    img = vgradient(w, h, (40, 54, 104), (14, 18, 40))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=STEEL)
    d.rectangle([3, 3, w - 4, h - 4], outline=STEEL_DK)
    draw_text_centered(img, (0, 10, w, 24), "YOUR", font("caption", 14), (153, 187, 209))
    draw_text_centered(img, (0, 30, w, 30), "SCORE", font("caption", 26), WHITE,
                       glow=(60, 140, 255))
    draw_text_centered(img, (0, 62, w, 14), "あなたの成績です", font("jpp", 11), PINK)
    for x in (10, w - 11):
        d.ellipse([x - 3, 14, x + 3, 20], fill=SKY)
    return img


def build(source_dir):
    return [("SHIP", "JPG", jpeg(ship())), ("SCORETIT", "JPG", jpeg(scoretit()))]
