"""The heroine's pictures, rendered from the drawing code in data/heroine/.

Every cell (eyes, mouth, cup patch) is cut from a full render of the same
figure with only that layer changed, so a cell pasted at its fixed position
joins the costume picture without a seam.
"""
import importlib.util
import io
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageChops, ImageDraw

EYE_REGION = (185, 63, 153, 75)
MOUTH_REGION = (243, 139, 30, 30)
CUP_PATCH = (300, 425, 118, 237)
EYE_STATES = ("open", "half", "closed")
MOUTH_SHAPES = ("closed", "a", "i", "u", "e", "o", "n")
# The eyes and mouth baked into both costume pictures: calm, open, closed.
DEFAULT_EXPRESSION = 1

PANEL = (20, 26, 51)
BEVEL = (159, 180, 216)


def jpeg(img):
    out = io.BytesIO()
    img.save(out, "JPEG", quality=90, optimize=False, progressive=False, subsampling=0)
    return out.getvalue()


def load_figure(source_dir):
    path = os.path.join(source_dir, "heroine", "figure.py")
    found = importlib.util.spec_from_file_location("heroine_figure", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def render_svg(svg):
    png = subprocess.run(["rsvg-convert", "-f", "png"], input=svg.encode("utf-8"),
                         capture_output=True, check=True).stdout
    img = Image.open(io.BytesIO(png))
    img.load()
    if img.mode == "RGBA":
        flat = Image.new("RGB", img.size, (255, 255, 255))
        flat.paste(img, mask=img.split()[3])
        return flat
    return img.convert("RGB")


def crop(img, region):
    x, y, w, h = region
    return img.crop((x, y, x + w, y + h))


def strip(cells):
    w, h = cells[0].size
    out = Image.new("RGB", (w * len(cells), h))
    for i, c in enumerate(cells):
        out.paste(c, (i * w, 0))
    return out


def chip_face(picture):
    """The face in a small shield pointing down, on the hint window's panel
    colour; drawn at four times the size and reduced for smooth edges."""
    w, h, s = 85, 89, 4
    top, tip = 3 * s, (w * s // 2, h * s - 3 * s)
    left, right = 3 * s, w * s - 3 * s
    outline = [(left, top), (right, top)]
    # convex sides: quadratic curves from the top corners to the tip
    for x0, cx in ((right, right + 2 * s), (left, left - 2 * s)):
        pts = []
        for i in range(1, 33):
            t = i / 32
            x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * cx + t * t * tip[0]
            y = (1 - t) ** 2 * top + 2 * (1 - t) * t * (h * s * 0.62) + t * t * tip[1]
            pts.append((x, y))
        outline += pts if x0 == right else pts[::-1][1:]
    face = picture.crop((138, 0, 382, 240)).resize((74 * s, 73 * s), Image.LANCZOS)
    inner = Image.new("RGB", (w * s, h * s), PANEL)
    inner.paste(face, ((w * s - face.size[0]) // 2, top))
    mask = Image.new("L", inner.size, 0)
    ImageDraw.Draw(mask).polygon(outline, fill=255)
    big = Image.new("RGB", (w * s, h * s), PANEL)
    big.paste(inner, mask=mask)
    ImageDraw.Draw(big).line(outline + [outline[0]], fill=BEVEL, width=2 * s, joint="curve")
    return big.resize((w, h), Image.LANCZOS)


def check_confined(base, variant, region, what):
    """A cell only fits if its variant changes nothing outside the region."""
    x, y, w, h = region
    a = base.copy()
    b = variant.copy()
    a.paste((0, 0, 0), (x, y, x + w, y + h))
    b.paste((0, 0, 0), (x, y, x + w, y + h))
    box = ImageChops.difference(a, b).getbbox()
    if box:
        raise RuntimeError(f"heroine {what}: drawing changes pixels outside {region}: {box}")


def check_same(a, b, region):
    x, y, w, h = region
    box = ImageChops.difference(a.crop((x, y, x + w, y + h)), b.crop((x, y, x + w, y + h))).getbbox()
    if box:
        raise RuntimeError(f"heroine: costumes differ inside {region} at {box}")


def build(source_dir):
    fig = load_figure(source_dir)
    jobs = {}
    for costume in (0, 1):
        jobs[("char", costume, True)] = dict(costume=costume, expression=DEFAULT_EXPRESSION)
        jobs[("char", costume, False)] = dict(costume=costume, expression=DEFAULT_EXPRESSION,
                                              with_cup=False)
    for e in range(3):
        for s in EYE_STATES:
            jobs[("eyes", e, s)] = dict(costume=0, expression=e, eyes_state=s)
    for m in MOUTH_SHAPES:
        jobs[("mouth", m)] = dict(costume=0, expression=DEFAULT_EXPRESSION, mouth_shape=m)
    keys = list(jobs)
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        images = dict(zip(keys, pool.map(lambda k: render_svg(fig.compose(**jobs[k])), keys)))

    base = images[("char", 0, True)]
    for key in keys:
        if key[0] == "eyes":
            check_confined(base, images[key], EYE_REGION, key)
        elif key[0] == "mouth":
            check_confined(base, images[key], MOUTH_REGION, key)
    for costume in (0, 1):
        check_confined(images[("char", costume, True)], images[("char", costume, False)],
                       CUP_PATCH, ("cup", costume))
    check_same(images[("char", 0, True)], images[("char", 1, True)], EYE_REGION)
    check_same(images[("char", 0, True)], images[("char", 1, True)], MOUTH_REGION)

    out = []
    for costume in (0, 1):
        out.append((f"CHAR{costume}", "JPG", jpeg(images[("char", costume, True)])))
    for costume in (0, 1):
        out.append((f"CHAR{costume}T", "JPG", jpeg(crop(images[("char", costume, False)], CUP_PATCH))))
    for e in range(3):
        cells = [crop(images[("eyes", e, s)], EYE_REGION) for s in EYE_STATES]
        out.append((f"CHARP{e}", "JPG", jpeg(strip(cells))))
    cells = [crop(images[("mouth", m)], MOUTH_REGION) for m in MOUTH_SHAPES]
    out.append(("CHARM1", "JPG", jpeg(strip(cells))))
    out.append(("CHIPFACE", "JPG", jpeg(chip_face(images[("char", 0, True)]))))
    return out
