"""Shared palette, fonts and drawing helpers of the interface artwork."""
import glob
import io
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import bmp

# Palette of the console (see the art direction): deep indigo glass, silver-blue metal.
INK = (8, 10, 22)          # deepest shadow, window wells
GLASS0 = (20, 26, 51)      # flat panel colour (also the blanking colour of the typing screen)
GLASS1 = (28, 37, 74)
GLASS2 = (36, 48, 94)
STEEL = (159, 180, 216)    # bevel highlight
STEEL_DK = (74, 90, 130)   # bevel shadow side
SKY = (51, 170, 255)
PINK = (254, 109, 145)
WHITE = (255, 255, 255)
TEXT_DIM = (105, 139, 164)
TEXT_LIT = (153, 187, 209)
BLACK = (0, 0, 0)

_FONT_CACHE = {}


def find_font(*names):
    """First installed font file whose base name is one of names."""
    for name in names:
        hits = sorted(glob.glob(os.path.join("/usr/share/fonts", "**", name), recursive=True))
        if hits:
            return hits[0]
    raise FileNotFoundError("none of the fonts %s is installed" % (names,))


def font(kind, size):
    key = (kind, size)
    if key not in _FONT_CACHE:
        if kind == "caption":
            path = find_font("DejaVuSansCondensed-Bold.ttf")
        elif kind == "caption_plain":
            path = find_font("DejaVuSansCondensed.ttf")
        elif kind == "jp":
            path = find_font("ipag.ttf", "ipagp.ttf")
        elif kind == "jpp":
            path = find_font("ipagp.ttf", "ipag.ttf")
        else:
            raise KeyError(kind)
        _FONT_CACHE[key] = ImageFont.truetype(path, size)
    return _FONT_CACHE[key]


def jpeg(img):
    out = io.BytesIO()
    img.convert("RGB").save(out, "JPEG", quality=90, optimize=False, progressive=False,
                            subsampling=0)
    return out.getvalue()


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vgradient(w, h, top, bottom):
    t = np.linspace(0.0, 1.0, max(h, 1))[:, None, None]
    a = np.array(top, float)[None, None, :]
    b = np.array(bottom, float)[None, None, :]
    arr = a + (b - a) * t
    arr = np.repeat(arr, w, axis=1)
    return Image.fromarray(np.clip(arr + 0.5, 0, 255).astype(np.uint8), "RGB")


def bevel(draw, x, y, w, h, light, dark, inset=0):
    x0, y0, x1, y1 = x + inset, y + inset, x + w - 1 - inset, y + h - 1 - inset
    draw.line([(x0, y1), (x0, y0), (x1, y0)], fill=light)
    draw.line([(x1, y0 + 1), (x1, y1), (x0 + 1, y1)], fill=dark)


def text_size(fnt, text):
    box = fnt.getbbox(text)
    return box[2] - box[0], box[3] - box[1], box


def draw_text_centered(img, rect, text, fnt, fill, dx=0, dy=0, glow=None):
    x, y, w, h = rect
    tw, th, box = text_size(fnt, text)
    tx = x + (w - tw) // 2 - box[0] + dx
    ty = y + (h - th) // 2 - box[1] + dy
    if glow is not None:
        layer = Image.new("L", img.size, 0)
        ImageDraw.Draw(layer).text((tx, ty), text, font=fnt, fill=255)
        layer = layer.filter(ImageFilter.GaussianBlur(1.2))
        col = Image.new("RGB", img.size, glow)
        img.paste(col, (0, 0), layer.point(lambda v: min(255, v * 2)))
    ImageDraw.Draw(img).text((tx, ty), text, font=fnt, fill=fill)


def fit_caption_font(text, w, h, kind="caption", max_size=None):
    size = max_size or max(6, h - 3)
    while size > 6:
        fnt = font(kind, size)
        tw, th, _ = text_size(fnt, text)
        if tw <= w - 4 and th <= h - 3:
            return fnt
        size -= 1
    return font(kind, 6)


def plate(w, h, caption, state, accent=SKY, kind="caption", max_size=None):
    """An engraved glass plate: state 0 normal, 1 lit, 2 pressed."""
    if state == 2:
        img = vgradient(w, h, (12, 16, 34), (24, 31, 62))
    elif state == 1:
        img = vgradient(w, h, (44, 62, 118), (26, 36, 76))
    else:
        img = vgradient(w, h, (34, 45, 88), (20, 27, 55))
    d = ImageDraw.Draw(img)
    if state == 2:
        bevel(d, 0, 0, w, h, (6, 8, 18), STEEL_DK)
    elif state == 1:
        d.rectangle([0, 0, w - 1, h - 1], outline=lerp(accent, WHITE, 0.35))
        if w > 4 and h > 4:
            d.rectangle([1, 1, w - 2, h - 2], outline=lerp(accent, GLASS1, 0.45))
    else:
        bevel(d, 0, 0, w, h, STEEL, (10, 13, 28))
        if w > 4 and h > 4:
            d.line([(2, 1), (w - 3, 1)], fill=lerp(STEEL, GLASS2, 0.6))
    if caption:
        fnt = fit_caption_font(caption, w, h, kind, max_size)
        if state == 1:
            draw_text_centered(img, (0, 0, w, h), caption, fnt, WHITE, glow=lerp(accent, GLASS1, 0.2))
        elif state == 2:
            draw_text_centered(img, (0, 0, w, h), caption, fnt, lerp(TEXT_LIT, GLASS0, 0.3), 1, 1)
        else:
            draw_text_centered(img, (0, 0, w, h), caption, fnt, lerp(TEXT_LIT, WHITE, 0.25))
    return img


def quantize(img, palette):
    """Nearest palette index per pixel (no dithering, so it is deterministic)."""
    arr = np.asarray(img.convert("RGB"), dtype=np.int32)
    pal = np.array(palette, dtype=np.int32)
    out = np.empty(arr.shape[:2], np.uint8)
    step = max(1, 200000 // (arr.shape[1] * len(palette)))
    for y in range(0, arr.shape[0], step):
        part = arr[y:y + step]
        d = ((part[:, :, None, :] - pal[None, None, :, :]) ** 2).sum(axis=3)
        out[y:y + step] = d.argmin(axis=2)
    return out


def adaptive_palette(img, colours, fixed=()):
    """A palette of the given size that keeps the fixed colours and adds the
    most representative others (median cut, deterministic)."""
    fixed = list(dict.fromkeys(fixed))
    rest = colours - len(fixed)
    q = img.convert("RGB").quantize(colors=max(rest, 1), method=Image.Quantize.MEDIANCUT,
                                    dither=Image.Dither.NONE)
    pal = q.getpalette()[:3 * max(rest, 1)]
    extra = [tuple(pal[i:i + 3]) for i in range(0, len(pal), 3)]
    out = fixed + [c for c in extra if c not in fixed]
    out = out[:colours]
    while len(out) < colours:
        out.append((0, 0, 0))
    return out


def to_bmp(img, bits, palette=None, fixed=()):
    if palette is None:
        palette = adaptive_palette(img, 1 << bits, fixed)
    idx = quantize(img, palette)
    h, w = idx.shape
    return bmp.encode(w, h, bits, idx.reshape(-1).tolist(), palette)


def data_path(source_dir, *parts):
    return os.path.join(source_dir, "ui", *parts)
