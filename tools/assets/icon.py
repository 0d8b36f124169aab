#!/usr/bin/env python3
"""The desktop icon: Fennika's face from the heroine drawing, smiling, on the
panel colour of the program's frames, in a rounded square with the bevel
line of its controls.

Usage: icon.py SOURCE_DIR OUT_DIR   (writes quill-SIZE.png for each size)
"""
import os
import subprocess
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import heroine  # noqa: E402

SIZES = (48, 64, 128, 256)
ZOOM = 3                    # the drawing is rendered this much larger than its resources
FACE = (142, 14, 378, 250)  # crown to chin in the 700 x 1008 drawing
DELIGHTED = 2


def render(svg, zoom):
    png = subprocess.run(["rsvg-convert", "-z", str(zoom), "-f", "png"], input=svg.encode("utf-8"),
                         capture_output=True, check=True).stdout
    import io
    img = Image.open(io.BytesIO(png))
    img.load()
    return img.convert("RGB")


def icon(face, size):
    s = 4  # drawn at four times the size and reduced for smooth edges
    big = size * s
    margin = big // 32
    radius = big // 5
    panel = Image.new("RGB", (big, big), heroine.PANEL)
    inner = big - 2 * margin
    photo = face.resize((inner, inner), Image.LANCZOS)
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle((margin, margin, big - margin, big - margin),
                                           radius=radius, fill=255)
    panel.paste(photo, (margin, margin))
    out = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    out.paste(panel, mask=mask)
    ImageDraw.Draw(out).rounded_rectangle((margin, margin, big - margin, big - margin),
                                          radius=radius, outline=heroine.BEVEL + (255,),
                                          width=max(2 * s, big // 48))
    return out.resize((size, size), Image.LANCZOS)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source_dir, out_dir = argv[1], argv[2]
    os.makedirs(out_dir, exist_ok=True)
    fig = heroine.load_figure(source_dir)
    picture = render(fig.compose(costume=0, expression=DELIGHTED), ZOOM)
    face = picture.crop(tuple(v * ZOOM for v in FACE))
    for size in SIZES:
        icon(face, size).save(os.path.join(out_dir, f"quill-{size}.png"), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
