"""Fennika at her glass tea table, as SVG drawing code.

compose(costume, expression, eyes, mouth, cup) returns one SVG document of
700 x 1008 in which only the named layers vary. The head, hair, eyes and mouth
are the same in both costumes, so the eye and mouth cells fit either picture.

Lighting: one warm light from the upper left. Every solid part is cel shaded
by cel(): a shadow crescent where the part, shifted towards the light, no
longer covers itself, and a thin highlight on the lit rim.
"""
import re

W, H = 700, 1008
AXIS = 260          # the face's vertical axis; right-hand parts mirror the left
EYE_Y = 112         # eye centre line
MOUTH_X, MOUTH_Y = 258, 154

OUT = "#3a2330"     # outline
OUT_SOFT = "#6b4650"
SW = 2.6            # outline width

SKIN = ("#fde6d8", "#f3c3b1", "#fff5ee")
HAIR = ("#8c5a45", "#63392f", "#b8866a")
HAIR_BACK = ("#74483a", "#52302a", "#8c5a45")

COSTUMES = {
    0: {  # navy dress, white collar, pink ribbon
        "dress": ("#2b3566", "#1c2248", "#45558f"),
        "sleeve": ("#2b3566", "#1c2248", "#45558f"),
        "skirt": ("#2b3566", "#1c2248", "#45558f"),
        "collar": ("#fbfaf7", "#d6dae8", "#ffffff"),
        "cuff": ("#fbfaf7", "#d6dae8", "#ffffff"),
        "ribbon": ("#fe6d91", "#d44a70", "#ff9fb6"),
        "legs": ("#2f2a45", "#1f1b30", "#4a4566"),
        "shoes": ("#5b3a30", "#3d2620", "#86594a"),
    },
    1: {  # cream cardigan over a white blouse, sky ribbon, blue-grey skirt
        "dress": ("#f2e6d0", "#d8c4a3", "#fffaf0"),
        "sleeve": ("#f2e6d0", "#d8c4a3", "#fffaf0"),
        "skirt": ("#5d6c9e", "#434f7c", "#7c8bbb"),
        "collar": ("#ffffff", "#d9dfec", "#ffffff"),
        "cuff": ("#f2e6d0", "#d8c4a3", "#fffaf0"),
        "ribbon": ("#3fa4ee", "#2a7ec2", "#8fd0ff"),
        "legs": ("#f7f4ef", "#d7d4dc", "#ffffff"),
        "shoes": ("#6a4234", "#472a22", "#94634f"),
        "blouse": ("#ffffff", "#d9dfec", "#ffffff"),
    },
}


# ---------------------------------------------------------------- helpers

_PAIR = re.compile(r"(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)")


def mirror(d, axis=AXIS):
    """The path reflected about x = axis (absolute commands with x,y pairs)."""
    return _PAIR.sub(lambda m: f"{2 * axis - float(m.group(1)):g},{m.group(2)}", d)


def shift(d, dx, dy):
    return _PAIR.sub(lambda m: f"{float(m.group(1)) + dx:g},{float(m.group(2)) + dy:g}", d)


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


class Doc:
    def __init__(self):
        self.defs = []
        self.body = []
        self.n = 0

    def uid(self, stem):
        self.n += 1
        return f"{stem}{self.n}"

    def add(self, s):
        self.body.append(s)

    def path(self, d, fill="none", stroke=None, sw=None, extra=""):
        s = f'<path d="{d}" fill="{fill}"'
        if stroke:
            s += f' stroke="{stroke}" stroke-width="{sw or SW}" stroke-linejoin="round" stroke-linecap="round"'
        self.add(s + f" {extra}/>")

    def clip(self, d):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        return cid

    def lin(self, x1, y1, x2, y2, stops):
        gid = self.uid("g")
        st = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                         f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, cx, cy, r, stops, fx=None, fy=None):
        gid = self.uid("g")
        st = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx}" '
                         f'cy="{cy}" r="{r}" fx="{fx if fx is not None else cx}" '
                         f'fy="{fy if fy is not None else cy}">{st}</radialGradient>')
        return f"url(#{gid})"

    def cel(self, d, tones, shade=(-9, -7), light=(3, 3), sw=SW, inner=(), outline=OUT,
            hl=True):
        """A part in three cel tones with its outline. inner: extra SVG drawn
        inside the part's clip after the tones (folds, cast shadows)."""
        base, dark, lit = tones
        cid = self.clip(d)
        self.add(f'<g clip-path="url(#{cid})">')
        if hl:
            self.add(f'<path d="{d}" fill="{lit}"/>')
            self.add(f'<path d="{shift(d, *light)}" fill="{base}"/>')
        else:
            self.add(f'<path d="{d}" fill="{base}"/>')
        sd = shift(d, *shade)
        self.add(f'<path d="M-50,-50 L750,-50 L750,1060 L-50,1060 Z {sd}" fill="{dark}" '
                 f'fill-rule="evenodd"/>')
        for s in inner:
            self.add(s)
        self.add("</g>")
        if sw:
            self.path(d, stroke=outline, sw=sw)

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
                f'viewBox="0 0 {W} {H}"><defs>{"".join(self.defs)}</defs>'
                f'{"".join(self.body)}</svg>')


def lerp(a, b, t):
    return a + (b - a) * t


def lerp_pt(p, q, t):
    return (lerp(p[0], q[0], t), lerp(p[1], q[1], t))


# ---------------------------------------------------------------- background

def background(doc):
    wall = doc.lin(0, 0, 620, 760, [(0, "#f6ecdd", 1), (0.55, "#d9d7e2", 1), (1, "#aab3d0", 1)])
    doc.path("M0,0 L700,0 L700,1008 L0,1008 Z", fill=wall)
    # warm light falling from the window on the upper left
    glow = doc.rad(90, 120, 520, [(0, "#fff6e4", 0.85), (0.6, "#fff1dc", 0.25), (1, "#fff1dc", 0)])
    doc.path("M0,0 L700,0 L700,1008 L0,1008 Z", fill=glow)
    # wainscot and floor
    doc.path("M0,640 L700,640 L700,820 L0,820 Z", fill=doc.lin(0, 640, 0, 820, [(0, "#a7add0", 1), (1, "#8b93bd", 1)]))
    doc.path("M0,640 L700,640", stroke="#7c84ad", sw=3)
    doc.path("M0,648 L700,648", stroke="#c8cde4", sw=1.5)
    for x in range(40, 700, 120):
        doc.path(f"M{x},662 L{x + 90},662 L{x + 90},800 L{x},800 Z", stroke="#9aa1c7", sw=1.5)
    doc.path("M0,820 L700,820 L700,1008 L0,1008 Z", fill=doc.lin(0, 820, 0, 1008, [(0, "#7a7aa2", 1), (1, "#56577f", 1)]))
    doc.path("M0,820 L700,820", stroke="#5f6088", sw=3)
    # rug under the table
    doc.path("M20,955 C20,905 600,905 600,955 C600,1005 20,1005 20,955 Z",
             fill="#8e7aa0", stroke="#6e5c82", sw=2)
    doc.path("M48,955 C48,920 572,920 572,955 C572,990 48,990 48,955 Z",
             fill="none", stroke="#b9a4c6", sw=2)

    # tall arched window with a soft sky
    arch = "M18,600 L18,160 C18,86 60,46 104,46 C148,46 190,86 190,160 L190,600 Z"
    sky = doc.lin(0, 46, 0, 600, [(0, "#fff3dc", 1), (0.45, "#e4eef8", 1), (1, "#c7dcf2", 1)])
    doc.path(arch, fill="#efe7da", stroke="#8f87a3", sw=3)
    inner = "M32,588 L32,162 C32,98 68,62 104,62 C140,62 176,98 176,162 L176,588 Z"
    doc.path(inner, fill=sky, stroke="#a69fb8", sw=2)
    for y in (230, 400):
        doc.path(f"M32,{y} L176,{y}", stroke="#efe7da", sw=6)
    doc.path("M104,62 L104,588", stroke="#efe7da", sw=6)
    doc.path("M40,300 L90,140 M52,360 L120,160 M120,540 L168,380", stroke="#ffffff", sw=3,
             extra='opacity="0.55"')
    doc.path("M10,600 L198,600 L198,614 L10,614 Z", fill="#e6dccb", stroke="#8f87a3", sw=2)
    # the window's light on the wall
    beam = doc.lin(190, 160, 460, 620, [(0, "#fff4de", 0.45), (1, "#fff4de", 0)])
    doc.path("M190,150 L520,380 L560,640 L190,604 Z", fill=beam)

    # hanging lamp
    doc.path("M470,0 L470,70", stroke="#6f6a88", sw=2)
    lamp_glow = doc.rad(470, 110, 90, [(0, "#fff1c8", 0.9), (1, "#fff1c8", 0)])
    doc.path("M380,110 C380,20 560,20 560,110 C560,200 380,200 380,110 Z", fill=lamp_glow)
    doc.path("M440,104 C440,78 500,78 500,104 L508,116 L432,116 Z", fill="#f4e2c8",
             stroke="#7e6f8a", sw=2)
    doc.path("M462,116 C462,126 478,126 478,116 Z", fill="#fff6d8", stroke="#7e6f8a", sw=1.5)

    # shelf with jars and a teapot
    doc.path("M404,346 L600,346 L600,358 L404,358 Z", fill="#c9a98f", stroke="#7d6476", sw=2)
    doc.path("M420,358 L430,376 L440,358 M564,358 L574,376 L584,358", stroke="#7d6476", sw=2)
    doc.path("M420,346 L420,302 C420,296 446,296 446,302 L446,346 Z", fill="#bfe0f2",
             stroke="#6f7fa8", sw=2, extra='opacity="0.9"')
    doc.path("M420,302 L446,302 L446,294 L420,294 Z", fill="#9fb4d8", stroke="#6f7fa8", sw=1.5)
    doc.path("M452,346 L452,316 C452,310 472,310 472,316 L472,346 Z", fill="#f6c9d4",
             stroke="#8f6f8c", sw=2)
    doc.path("M494,346 C484,340 484,312 506,306 C520,302 536,302 548,308 C566,316 566,340 556,346 Z",
             fill="#fbf8f4", stroke="#7d6f86", sw=2)
    doc.path("M556,318 C570,312 578,304 582,296", stroke="#7d6f86", sw=2.5)
    doc.path("M492,322 C478,318 478,336 492,336", stroke="#7d6f86", sw=2.5)
    doc.path("M512,304 C512,294 540,294 540,304", fill="#fbf8f4", stroke="#7d6f86", sw=2)
    doc.path("M500,326 C512,330 538,330 552,326", stroke="#fe6d91", sw=3)

    # plant on the right
    doc.path("M560,900 L640,900 L630,980 L570,980 Z", fill="#e9dccb", stroke="#7d6476", sw=2)
    for d in ("M600,900 C560,840 540,800 552,760 C570,800 590,840 600,900",
              "M600,900 C610,830 640,790 670,776 C660,820 630,860 600,900",
              "M600,900 C590,850 600,800 620,740 C630,800 620,850 600,900"):
        doc.path(d + " Z", fill="#8fb89a", stroke="#4f7263", sw=2)

    # faint facets of the console glass the room is seen through
    doc.path("M0,260 L140,0 M560,0 L700,220 M0,900 L90,1008", stroke="#ffffff", sw=2,
             extra='opacity="0.35"')


# ---------------------------------------------------------------- hair

BACK_HAIR = ("M260,-4 C186,-4 140,40 134,108 C128,176 130,246 122,320 C116,380 110,430 116,470 "
             "C126,460 136,464 144,476 C152,460 164,458 174,468 C182,456 192,456 200,464 "
             "L320,464 C328,456 338,456 346,468 C356,458 368,460 376,476 C384,464 394,460 404,470 "
             "C410,430 404,380 398,320 C390,246 392,176 386,108 C380,40 334,-4 260,-4 Z")


def hair_back(doc):
    inner = [
        f'<path d="M180,120 C170,220 166,320 150,440 M204,160 C196,260 196,360 184,470 '
        f'M340,120 C350,220 354,320 370,440 M316,160 C324,260 324,360 336,470 '
        f'M158,200 C150,300 136,400 130,462 M362,200 C372,300 384,400 390,462" '
        f'fill="none" stroke="{HAIR_BACK[1]}" stroke-width="2"/>',
        # window light along the lit side
        f'<path d="M146,120 C140,220 136,320 126,420 M162,300 C156,360 150,410 148,450" '
        f'fill="none" stroke="{HAIR_BACK[2]}" stroke-width="3" stroke-linecap="round"/>',
    ]
    doc.cel(BACK_HAIR, HAIR_BACK, shade=(-12, -4), inner=inner)


def side_lock(side):
    d = ("M176,96 C164,160 170,230 160,300 C152,360 150,400 164,440 C168,426 172,420 178,416 "
         "C180,430 184,438 190,446 C194,396 192,352 194,300 C196,232 190,170 196,112 Z")
    return d if side < 0 else mirror(d)


# Fringe clumps from right to left: (tip of the clump, valley at the hair line
# that follows it). Tips sweep a little to the left.
FRINGE = [((330, 74), (318, 50)), ((308, 80), (296, 48)), ((286, 66), (276, 46)),
          ((264, 80), (252, 44)), ((240, 68), (230, 48)), ((218, 80), (206, 54))]


def fringe_path():
    d = ["M158,140 C148,56 196,2 262,2 C328,2 372,56 362,140",
         # right temple lock down past the cheek and back up its inner edge
         "C362,154 356,166 348,176 C348,146 346,104 340,74"]
    prev = (340, 74)
    for i, ((tx, ty), (vx, vy)) in enumerate(FRINGE):
        # each clump ends in a small rounded tip rather than a needle point
        if i:
            d.append(f"C{prev[0] - 1},{prev[1] + 16} {tx + 4},{ty - 10} {tx + 1.5},{ty - 1}")
        else:
            d.append(f"C{prev[0] - 2},{prev[1] + 4} {tx + 4},{ty - 8} {tx + 1.5},{ty - 1}")
        d.append(f"Q{tx},{ty + 1.5} {tx - 1.5},{ty - 1.5}")
        d.append(f"C{tx - 3},{ty - 12} {vx + 2},{vy + 14} {vx},{vy}")
        prev = (vx, vy)
    d.append(f"C{prev[0] - 3},{prev[1] + 12} 192,70 190,90 "
             "C188,124 186,150 180,176 C168,164 160,152 158,140 Z")
    return " ".join(d)


def hair_front(doc):
    # side locks over the shoulders
    for side in (-1, 1):
        d = side_lock(side)
        strand = "M182,140 C176,220 178,300 172,400 M188,230 C186,300 186,360 184,430"
        shine = "M172,150 C168,200 168,240 164,290"
        if side > 0:
            strand, shine = mirror(strand), mirror("M186,150 C184,200 184,240 180,290")
        doc.cel(d, HAIR, shade=(-7, -4), inner=[
            f'<path d="{strand}" fill="none" stroke="{HAIR[1]}" stroke-width="1.6"/>',
            f'<path d="{shine}" fill="none" stroke="{HAIR[2]}" stroke-width="2.4" stroke-linecap="round"/>'])
    # crown and fringe
    d = fringe_path()
    inner = [
        # angel ring
        f'<path d="M186,44 C210,26 232,20 252,20 M270,20 C292,20 314,26 334,44" fill="none" '
        f'stroke="{HAIR[2]}" stroke-width="6" stroke-linecap="round"/>',
        '<path d="M200,42 C216,32 230,28 244,27" fill="none" stroke="#e2b79a" '
        'stroke-width="2.4" stroke-linecap="round"/>',
        # strand lines
        f'<path d="M262,14 C258,30 262,50 266,80 M236,20 C228,36 224,54 222,76 '
        f'M288,16 C296,30 300,50 300,74 M310,24 C320,40 326,60 326,84 '
        f'M212,30 C200,50 194,74 192,110" fill="none" stroke="{HAIR[1]}" stroke-width="1.5"/>',
        # rim of window light on the crown
        f'<path d="M162,112 C158,70 180,26 222,10" fill="none" stroke="{HAIR[2]}" '
        f'stroke-width="3" stroke-linecap="round"/>',
        # where one clump lies over the next
        '<path d="' + " ".join(f"M{v[0]},{v[1]} C{v[0] + 1},{v[1] - 8} {v[0] + 3},{v[1] - 14} {v[0] + 6},{v[1] - 22}"
                               for _, v in FRINGE[:-1]) + f'" fill="none" stroke="{OUT}" stroke-width="1.6"/>',
        # light on the clumps facing the window
        f'<path d="M226,64 C224,70 222,76 218,82 M252,62 C250,68 248,72 246,76 M278,60 C278,66 276,72 274,80" '
        f'fill="none" stroke="{HAIR[2]}" stroke-width="2" stroke-linecap="round"/>',
    ]
    doc.cel(d, HAIR, shade=(-8, -6), inner=inner)

    # ribbon clip in the hair
    rib = ("M332,40 C340,22 356,18 362,30 C366,40 354,48 340,48 Z")
    doc.cel(rib, ("#fe6d91", "#d44a70", "#ff9fb6"), shade=(-3, -3), sw=2)
    rib2 = ("M340,48 C348,58 350,72 340,76 C332,78 330,62 334,50 Z")
    doc.cel(rib2, ("#fe6d91", "#d44a70", "#ff9fb6"), shade=(-3, -3), sw=2)
    doc.path("M330,36 C326,44 330,52 338,50 C342,46 340,38 330,36 Z", fill="#ff9fb6",
             stroke=OUT, sw=2)


# ---------------------------------------------------------------- head

FACE = ("M174,60 C171,96 173,128 184,150 C196,172 228,190 260,195 "
        "C292,190 324,172 336,150 C347,128 349,96 346,60 Z")


def head(doc):
    neck = "M242,160 L241,224 C252,230 268,230 279,224 L278,160 Z"
    doc.cel(neck, SKIN, shade=(-6, 0), inner=[
        f'<path d="M236,170 L284,170 L284,200 C270,212 250,212 236,200 Z" fill="{SKIN[1]}"/>'])
    # ears peeking below the fringe
    for side in (-1, 1):
        e = "M178,104 C166,98 160,112 164,126 C168,140 176,144 184,140 Z"
        e = e if side < 0 else mirror(e)
        doc.cel(e, SKIN, shade=(-4, -2), sw=2.2)
    fringe_shadow = ("M160,40 L360,40 L360,88 C352,90 346,82 340,84 C334,74 330,74 326,80 "
                     "C318,70 312,70 304,82 C298,70 290,68 282,74 C276,68 268,70 260,84 "
                     "C254,72 246,70 238,76 C232,68 222,70 214,82 C208,74 198,78 192,92 "
                     "C184,90 176,100 160,104 Z")
    inner = [
        f'<path d="{fringe_shadow}" fill="{SKIN[1]}"/>',
    ]
    doc.cel(FACE, SKIN, shade=(-10, -4), light=(3, 2), inner=inner)
    # permanent soft cheeks
    for cx in (204, 316):
        g = doc.rad(cx, 142, 20, [(0, "#f59aa6", 0.5), (1, "#f59aa6", 0)])
        doc.add(f'<ellipse cx="{cx}" cy="142" rx="20" ry="9" fill="{g}"/>')
    # nose
    doc.path("M264,124 C266,130 265,133 261,135", stroke=OUT_SOFT, sw=1.6)
    doc.path("M258,126 C257,129 257,131 258,132", stroke="#ffffff", sw=1.4, extra='opacity="0.8"')


# ---------------------------------------------------------------- eyes

# Eye shapes in local coordinates: u points away from the nose, v downwards,
# origin at the eye centre. Open, closed: the upper lid's Bezier (I, c1, c2, O).
EXPR = {
    0: {  # worried
        "up_open": [(-21, 2), (-15, -26), (10, -27), (23, -2)],
        "up_closed": [(-21, 4), (-10, 14), (12, 14), (23, 4)],
        "low": [(23, -2), (18, 20), (-12, 25), (-21, 2)],
        "iris": (0, 5), "brow": [(-19, -41), (0, -39), (14, -34), (27, -28)],
        "shine": 0.85,
    },
    1: {  # calm
        "up_open": [(-21, 2), (-15, -27), (10, -30), (24, -4)],
        "up_closed": [(-21, 4), (-10, 15), (12, 15), (24, 2)],
        "low": [(24, -4), (18, 21), (-12, 25), (-21, 2)],
        "iris": (1, 3), "brow": [(-18, -34), (0, -38), (14, -38), (27, -33)],
        "shine": 1.0,
    },
    2: {  # delighted
        "up_open": [(-21, 1), (-15, -29), (10, -32), (24, -5)],
        "up_closed": [(-21, 6), (-10, -6), (12, -6), (24, 4)],
        "low": [(24, -5), (18, 16), (-12, 20), (-21, 1)],
        "iris": (1, 1), "brow": [(-18, -37), (0, -44), (14, -44), (27, -36)],
        "shine": 1.15,
    },
}

OPEN = {"open": 1.0, "half": 0.45, "closed": 0.0}


def eye(doc, cx, side, expr, state):
    e = EXPR[expr]
    t = OPEN[state]

    def P(p):
        return (cx + side * p[0], EYE_Y + p[1])

    def pt(p):
        x, y = P(p)
        return f"{f(x)},{f(y)}"

    up = [lerp_pt(a, b, 1 - t) for a, b in zip(e["up_open"], e["up_closed"])]
    low = e["low"]
    up_d = f"M{pt(up[0])} C{pt(up[1])} {pt(up[2])} {pt(up[3])}"

    if t > 0:
        white = (f"M{pt(up[0])} C{pt(up[1])} {pt(up[2])} {pt(up[3])} "
                 f"C{pt(low[1])} {pt(low[2])} {pt(low[3])} Z")
        cid = doc.clip(white)
        doc.path(white, fill="#fbfcff")
        ix, iy = P(e["iris"])
        iris = doc.lin(0, iy - 20, 0, iy + 20, [(0, "#1b2452", 1), (0.45, "#34509c", 1),
                                                (0.8, "#4f8fd0", 1), (1, "#86c9f0", 1)])
        s = e["shine"]
        doc.add(f'<g clip-path="url(#{cid})">')
        # lid shadow on the white
        doc.path(f"M{pt(up[0])} C{pt(up[1])} {pt(up[2])} {pt(up[3])} L{pt((30, 4))} "
                 f"C{pt((14, -8))} {pt((-10, -6))} {pt((-24, 8))} Z", fill="#c5cbe6")
        doc.add(f'<ellipse cx="{f(ix)}" cy="{f(iy)}" rx="15.5" ry="20" fill="{iris}" '
                f'stroke="#1a1d3d" stroke-width="1.6"/>')
        doc.add(f'<ellipse cx="{f(ix)}" cy="{f(iy + 1)}" rx="7" ry="10" fill="#141634"/>')
        # glow in the lower iris
        glow = doc.rad(ix, iy + 13, 12, [(0, "#b8ecff", 0.85), (1, "#b8ecff", 0)])
        doc.add(f'<ellipse cx="{f(ix)}" cy="{f(iy + 12)}" rx="11" ry="7" fill="{glow}"/>')
        # lid shadow across the iris top
        doc.path(f"M{pt(up[0])} C{pt(up[1])} {pt(up[2])} {pt(up[3])} L{pt((30, 0))} "
                 f"C{pt((14, -14))} {pt((-10, -12))} {pt((-24, 4))} Z", fill="#121433",
                 extra='opacity="0.45"')
        # highlights: always up-left, whichever eye
        doc.add(f'<ellipse cx="{f(ix - 6)}" cy="{f(iy - 8)}" rx="{f(5.2 * s)}" ry="{f(6.4 * s)}" '
                f'fill="#ffffff"/>')
        doc.add(f'<circle cx="{f(ix + 6)}" cy="{f(iy + 9)}" r="{f(2.4 * s)}" fill="#ffffff"/>')
        if expr == 2:
            doc.add(f'<circle cx="{f(ix + 7)}" cy="{f(iy - 10)}" r="1.6" fill="#ffffff"/>')
        doc.add("</g>")
        # lower lash, soft
        doc.path(f"M{pt(low[0])} C{pt(low[1])} {pt(low[2])} {pt(low[3])}", stroke=OUT_SOFT,
                 sw=1.4, extra='opacity="0.8"')
        doc.path(f"M{pt((22, 2))} C{pt((19, 12))} {pt((12, 19))} {pt((4, 21))}", stroke=OUT,
                 sw=1.8)
        # crease just above the lid, fading as the lid lowers
        cr = [(p[0] * 0.9, p[1] - 7) for p in up]
        doc.path(f"M{pt(cr[0])} C{pt(cr[1])} {pt(cr[2])} {pt(cr[3])}", stroke=OUT_SOFT, sw=1.2,
                 extra=f'opacity="{f(0.25 + 0.4 * t)}"')
        # upper lash: a thick line thinning towards the nose, with a flick outside
        lash_w = 4.6
        doc.path(up_d, stroke=OUT, sw=lash_w)
        o = up[3]
        flick = (f"M{pt((o[0] - 8, o[1] - 3))} C{pt((o[0] - 2, o[1] - 4))} {pt((o[0] + 4, o[1] - 6))} "
                 f"{pt((o[0] + 8, o[1] - 9))} C{pt((o[0] + 5, o[1] - 3))} {pt((o[0] + 2, o[1] + 1))} "
                 f"{pt((o[0] - 1, o[1] + 2))} Z")
        doc.path(flick, fill=OUT, stroke=OUT, sw=1.2)
    else:
        if expr == 2:
            doc.path(up_d, stroke=OUT, sw=4.0)
        else:
            doc.path(up_d, stroke=OUT, sw=4.0)
            o = up[3]
            doc.path(f"M{pt((o[0] - 3, o[1] - 1))} L{pt((o[0] + 5, o[1] + 4))}", stroke=OUT, sw=2.2)
            doc.path(f"M{pt((6, 12))} L{pt((8, 16))} M{pt((-4, 12))} L{pt((-5, 16))}",
                     stroke=OUT, sw=1.4)
        # lid crease follows the closed lid
        cr = [(p[0] * 0.8, p[1] - 6) for p in up]
        doc.path(f"M{pt(cr[0])} C{pt(cr[1])} {pt(cr[2])} {pt(cr[3])}", stroke=OUT_SOFT, sw=1.1,
                 extra='opacity="0.4"')


def brows(doc, expr):
    """Drawn last, over any strand of the fringe, so the mood always reads."""
    b = EXPR[expr]["brow"]
    for cx, side in ((220, -1), (300, 1)):
        p = [f"{f(cx + side * u)},{f(EYE_Y + v)}" for u, v in b]
        lower = [f"{f(cx + side * u)},{f(EYE_Y + v + w)}" for (u, v), w in zip(b[::-1], (1.2, 3.4, 4.0, 3.2))]
        d = f"M{p[0]} C{p[1]} {p[2]} {p[3]} C{lower[1]} {lower[2]} {lower[3]} Z"
        doc.path(d, fill="#4e2c27", stroke="#4e2c27", sw=1.0)


def eyes(doc, expr, state):
    eye(doc, 220, -1, expr, state)
    eye(doc, 300, 1, expr, state)
    if expr == 2:
        # delighted: a light flush with three fine strokes under each eye
        for cx in (205, 315):
            g = doc.rad(cx, 128, 16, [(0, "#ff7f95", 0.5), (1, "#ff7f95", 0)])
            doc.add(f'<ellipse cx="{cx}" cy="128" rx="16" ry="7" fill="{g}"/>')
            doc.path(f"M{cx - 9},131 L{cx - 6},125 M{cx - 2},131 L{cx + 1},125 M{cx + 5},131 L{cx + 8},125",
                     stroke="#e8607a", sw=1.2, extra='opacity="0.8"')


# ---------------------------------------------------------------- mouth

MOUTHS = ["closed", "a", "i", "u", "e", "o", "n"]


def mouth(doc, shape):
    x, y = MOUTH_X, MOUTH_Y
    inside = "#9c3946"
    tongue = "#f08a96"

    def open_mouth(w, top, bot, teeth=0.0, tongue_h=0.0, corner=0.0):
        d = (f"M{f(x - w)},{f(y - corner)} C{f(x - w * 0.6)},{f(y - top)} {f(x + w * 0.6)},{f(y - top)} "
             f"{f(x + w)},{f(y - corner)} C{f(x + w * 0.6)},{f(y + bot)} {f(x - w * 0.6)},{f(y + bot)} "
             f"{f(x - w)},{f(y - corner)} Z")
        inner = []
        if teeth:
            inner.append(f'<path d="M{f(x - w)},{f(y - top)} L{f(x + w)},{f(y - top)} '
                         f'L{f(x + w)},{f(y - top + teeth)} L{f(x - w)},{f(y - top + teeth)} Z" fill="#ffffff"/>')
        if tongue_h:
            inner.append(f'<ellipse cx="{f(x + 1)}" cy="{f(y + bot)}" rx="{f(w * 0.75)}" '
                         f'ry="{f(tongue_h)}" fill="{tongue}"/>')
        doc.cel(d, (inside, "#7a2835", inside), shade=(0, 0), sw=1.8, inner=inner, hl=False)

    if shape == "closed":
        doc.path(f"M{x - 9},{y - 1} C{x - 5},{y + 3} {x + 5},{y + 3} {x + 9},{y - 1}", stroke=OUT, sw=2.0)
        doc.path(f"M{x - 3},{y + 5} C{x - 1},{y + 6} {x + 1},{y + 6} {x + 3},{y + 5}",
                 stroke=OUT_SOFT, sw=1.1, extra='opacity="0.5"')
    elif shape == "a":
        open_mouth(9.5, 4, 13, teeth=2.4, tongue_h=5.5, corner=2)
    elif shape == "i":
        open_mouth(11, 3.5, 4.5, teeth=3.4, corner=1.5)
    elif shape == "u":
        open_mouth(4.8, 4.5, 5, tongue_h=1.8)
    elif shape == "e":
        open_mouth(10, 4, 7.5, teeth=2.4, tongue_h=3.2, corner=1)
    elif shape == "o":
        open_mouth(5.6, 7.5, 9, tongue_h=3.2)
    elif shape == "n":
        doc.path(f"M{x - 7},{y + 1} C{x - 3},{y} {x + 3},{y} {x + 7},{y + 1}", stroke=OUT, sw=2.4)
        doc.path(f"M{x - 3},{y + 5} C{x - 1},{y + 6} {x + 1},{y + 6} {x + 3},{y + 5}",
                 stroke=OUT_SOFT, sw=1.1, extra='opacity="0.6"')
    else:
        raise ValueError(shape)


# ---------------------------------------------------------------- body

TORSO = ("M243,214 C222,222 194,226 176,236 C160,246 162,282 170,320 C178,360 188,400 194,436 "
         "L326,436 C332,400 342,360 350,320 C358,282 360,246 344,236 C326,226 298,222 277,214 Z")
ARM_L = ("M176,236 C154,244 142,276 138,320 C134,370 136,420 144,452 C156,482 194,504 226,520 "
         "L244,498 C216,480 194,460 188,440 C184,400 186,340 188,292 C190,262 188,244 176,236 Z")
ARM_R = mirror(ARM_L)
SKIRT = ("M194,430 L326,430 C342,468 356,516 360,560 C366,610 364,660 356,706 "
         "C350,716 330,720 316,714 C300,722 280,722 266,712 C254,720 238,720 226,714 "
         "C210,722 186,720 176,712 C166,706 160,700 158,690 C156,640 156,600 160,560 "
         "C164,516 178,468 194,430 Z")


def legs(doc, c):
    shins = ["M206,700 C196,770 190,850 186,924 L210,926 C220,850 238,770 252,700 Z",
             "M268,700 C258,770 246,850 236,926 L260,928 C272,850 292,770 316,700 Z"]
    shoes = ["M182,920 C172,930 166,950 174,960 C186,966 206,966 212,956 C214,944 212,930 210,920 Z",
             "M232,922 C222,932 216,952 224,962 C236,968 256,968 262,958 C264,946 262,932 260,922 Z"]
    for d, shoe in zip(shins, shoes):
        doc.cel(d, c["legs"], shade=(-6, 0))
        doc.cel(shoe, c["shoes"], shade=(-4, -3))
        x0 = float(shoe.split()[0][1:].split(",")[0])
        doc.path(f"M{x0 - 4},941 C{x0},937 {x0 + 6},937 {x0 + 10},939", stroke="#ffffff", sw=1.6,
                 extra='opacity="0.6"')


def chair(doc):
    wood = ("#f3ece2", "#cfc2b3", "#ffffff")
    for d in ("M172,590 L180,590 L178,930 L170,930 Z", "M340,590 L348,590 L350,930 L342,930 Z",
              "M140,600 L150,600 L146,986 L136,986 Z", "M370,600 L380,600 L384,986 L374,986 Z"):
        doc.cel(d, wood, shade=(-3, 0), sw=2)
    seat = "M120,572 C120,552 400,552 400,572 L400,596 C400,616 120,616 120,596 Z"
    doc.cel(seat, ("#d7c7e6", "#ad9cc6", "#efe6f6"), shade=(-8, -6))
    doc.path("M122,584 C200,598 320,598 398,584", stroke="#8d7ba8", sw=1.5)


def ribbon(doc, tones, costume):
    y = 246 if costume == 0 else 240
    loop_l = f"M260,{y} C248,{y - 14} 230,{y - 14} 230,{y - 2} C230,{y + 10} 248,{y + 10} 260,{y} Z"
    tail_l = f"M258,{y + 2} C252,{y + 16} 246,{y + 30} 240,{y + 44} L252,{y + 40} L256,{y + 46} C258,{y + 30} 260,{y + 16} 260,{y + 2} Z"
    for d in (tail_l, mirror(tail_l), loop_l, mirror(loop_l)):
        doc.cel(d, tones, shade=(-4, -3), sw=2)
    knot = f"M254,{y - 6} L266,{y - 6} L267,{y + 6} L253,{y + 6} Z"
    doc.cel(knot, tones, shade=(-3, -2), sw=2)


def hands(doc):
    # her right hand lies under, the left rests across it, fingers to the middle
    under = ("M230,512 C232,500 246,494 260,496 C272,498 284,504 290,512 C294,518 292,526 284,528 "
             "C272,532 254,534 242,530 C234,528 229,520 230,512 Z")
    doc.cel(under, SKIN, shade=(-6, -4), sw=2.3)
    over = ("M298,500 C292,492 276,490 264,494 C256,496 250,498 246,502 C242,506 244,510 248,510 "
            "C244,514 246,518 250,518 C248,522 252,526 256,524 C256,528 262,530 266,526 "
            "C276,528 288,526 294,520 C300,514 302,506 298,500 Z")
    doc.cel(over, SKIN, shade=(-6, -4), sw=2.3)
    doc.path("M250,510 C256,510 262,510 268,512 M252,518 C258,518 264,518 270,518", stroke=OUT_SOFT, sw=1.2)
    doc.path("M268,498 C276,496 284,496 290,498", stroke="#ffffff", sw=1.6, extra='opacity="0.7"')


# ---------------------------------------------------------------- table and cup

TABLE_TOP = "M0,540 C0,500 120,466 300,466 C480,466 600,500 600,540 C600,580 480,614 300,614 C120,614 0,580 0,540 Z"


def table_stem(doc):
    glass = doc.lin(280, 0, 320, 0, [(0, "#e9f6ff", 0.55), (0.5, "#b7d6f0", 0.3), (1, "#7d9cc8", 0.55)])
    doc.path("M288,616 L312,616 L306,944 L294,944 Z", fill=glass, stroke="#6f86b4", sw=2)
    doc.path("M294,630 L292,930", stroke="#ffffff", sw=2, extra='opacity="0.7"')
    doc.path("M220,960 C220,944 380,944 380,960 C380,976 220,976 220,960 Z",
             fill=doc.lin(0, 944, 0, 976, [(0, "#dbe8f8", 0.85), (1, "#8ea6cf", 0.85)]),
             stroke="#6f86b4", sw=2)


def table_top(doc):
    glass = doc.lin(0, 466, 0, 614, [(0, "#dff1ff", 0.5), (0.6, "#b9d8f2", 0.38), (1, "#9cc0e6", 0.5)])
    doc.path(TABLE_TOP, fill=glass)
    # edge band: the glass seen at its thickness
    doc.path("M0,540 C0,580 120,614 300,614 C480,614 600,580 600,540 L600,550 C600,590 480,624 300,624 "
             "C120,624 0,590 0,550 Z", fill="#9fc3e8", stroke="#5f78a8", sw=2, extra='opacity="0.9"')
    doc.path(TABLE_TOP, stroke="#5f78a8", sw=2.2)
    doc.path("M30,520 C80,494 160,480 240,476", stroke="#ffffff", sw=3, extra='opacity="0.8"')
    doc.path("M20,560 C80,590 180,606 290,610", stroke="#ffffff", sw=2, extra='opacity="0.6"')
    doc.path("M420,480 L380,600 M452,484 L420,606", stroke="#ffffff", sw=5, extra='opacity="0.18"')


def teapot(doc):
    body = ("M70,528 C58,520 58,490 82,480 C98,474 122,474 138,480 C160,490 160,520 148,528 "
            "C130,536 88,536 70,528 Z")
    doc.cel(body, ("#fbf8f4", "#d6d2dc", "#ffffff"), shade=(-8, -6))
    spout = "M144,494 C158,492 168,482 178,466 L186,468 C180,486 168,504 146,510 Z"
    doc.cel(spout, ("#fbf8f4", "#d6d2dc", "#ffffff"), shade=(-3, -2), sw=2.2)
    doc.path("M70,496 C52,490 50,516 68,516", stroke=OUT, sw=3)
    lid = "M88,480 C88,466 130,466 130,480 Z"
    doc.cel(lid, ("#fbf8f4", "#d6d2dc", "#ffffff"), shade=(-5, -3), sw=2.2)
    doc.path("M104,468 C104,460 114,460 114,468 Z", fill="#fe6d91", stroke=OUT, sw=2)
    doc.path("M72,506 C96,514 124,514 146,506", stroke="#fe6d91", sw=3)


def cup(doc):
    # reflection in the glass
    doc.path("M334,580 C338,600 350,610 364,610 C378,610 390,600 394,580 Z", fill="#ffffff",
             extra='opacity="0.22"')
    saucer = "M318,572 C318,560 410,560 410,572 C410,584 318,584 318,572 Z"
    doc.cel(saucer, ("#fbf8f4", "#cfd0de", "#ffffff"), shade=(-8, -4), sw=2.2)
    doc.path("M334,570 C334,564 394,564 394,570", stroke="#d6d2dc", sw=1.5)
    handle = "M390,534 C408,530 414,546 402,556 C396,560 390,560 386,558 L388,552 C396,552 402,546 398,540 C396,538 392,538 390,540 Z"
    doc.cel(handle, ("#fbf8f4", "#cfd0de", "#ffffff"), shade=(-2, -2), sw=2)
    body = "M334,528 C334,548 340,564 352,568 C360,571 370,571 378,568 C390,564 394,548 394,528 Z"
    doc.cel(body, ("#fbf8f4", "#d2d0df", "#ffffff"), shade=(-10, -4), sw=2.4, inner=[
        '<path d="M334,540 C350,548 378,548 394,540" fill="none" stroke="#fe6d91" stroke-width="3"/>',
        '<circle cx="364" cy="556" r="3" fill="#fe6d91"/>'])
    rim = "M334,528 C334,520 394,520 394,528 C394,536 334,536 334,528 Z"
    doc.path(rim, fill="#fbf8f4", stroke=OUT, sw=2.2)
    doc.path("M338,529 C338,524 390,524 390,529 C390,533 338,533 338,529 Z", fill="#c8824a")
    doc.path("M346,528 C352,526 362,526 368,527", stroke="#f1c08e", sw=1.5)
    # steam
    doc.path("M354,516 C346,500 362,490 354,474 C348,462 358,452 356,444", stroke="#ffffff", sw=3,
             extra='opacity="0.7"')
    doc.path("M372,514 C380,500 366,488 374,472 C378,464 372,456 374,450", stroke="#ffffff", sw=2.4,
             extra='opacity="0.55"')


def sweets(doc):
    plate = "M150,560 C150,550 226,550 226,560 C226,570 150,570 150,560 Z"
    doc.cel(plate, ("#fbf8f4", "#cfd0de", "#ffffff"), shade=(-6, -3), sw=2)
    for cx, col in ((172, "#e9b97a"), (196, "#f6c3cf"), (186, "#e9b97a")):
        cy = 552 if cx != 186 else 546
        doc.add(f'<ellipse cx="{cx}" cy="{cy}" rx="11" ry="5" fill="{col}" stroke="{OUT}" stroke-width="1.8"/>')


# ---------------------------------------------------------------- composition

def compose(costume=0, expression=1, eyes_state="open", mouth_shape="closed", with_cup=True):
    doc = Doc()
    background(doc)
    hair_back(doc)
    table_stem(doc)
    body_layers(doc, costume)
    if with_cup:
        cup(doc)
    head(doc)
    eyes(doc, expression, eyes_state)
    mouth(doc, mouth_shape)
    hair_front(doc)
    brows(doc, expression)
    return doc.svg()


def body_layers(doc, costume):
    # body() draws chair, legs, skirt, torso and arms; the glass top goes
    # between the lap and the forearms so the hands rest on it.
    c = COSTUMES[costume]
    chair(doc)
    legs(doc, c)
    folds = [f'<path d="M214,560 C210,620 206,660 200,712 M306,560 C310,620 314,660 320,712 '
             f'M260,640 C258,670 260,690 260,714" fill="none" stroke="{c["skirt"][1]}" stroke-width="2"/>',
             # the knees under the cloth
             f'<path d="M196,664 C206,650 226,648 240,656" fill="none" stroke="{c["skirt"][2]}" stroke-width="3" opacity="0.6"/>',
             f'<path d="M272,660 C282,650 300,648 312,654" fill="none" stroke="{c["skirt"][2]}" stroke-width="3" opacity="0.45"/>']
    doc.cel(SKIRT, c["skirt"], shade=(-14, -8), inner=folds)
    if costume == 0:
        doc.path("M164,696 C176,708 204,712 226,706 C240,712 254,712 266,704 C280,714 300,714 316,706 "
                 "C330,712 348,708 358,696", stroke="#fbfaf7", sw=2, extra='opacity="0.9"')
    _torso(doc, costume, c)
    table_top(doc)
    teapot(doc)
    sweets(doc)
    crease = "M150,430 C158,440 168,448 178,452 M156,446 C162,452 170,458 178,462"
    for d, cr in ((ARM_L, crease), (ARM_R, mirror(crease))):
        doc.cel(d, c["sleeve"], shade=(-12, -6), inner=[
            f'<path d="{cr}" fill="none" stroke="{c["sleeve"][1]}" stroke-width="2"/>'])
    cuff_l = "M220,516 L240,492 L250,500 L230,526 Z"
    for cd in (cuff_l, mirror(cuff_l)):
        doc.cel(cd, c["cuff"], shade=(-3, -3), sw=2.2)
    hands(doc)


def _torso(doc, costume, c):
    doc.cel(TORSO, c["dress"], shade=(-16, -10))
    if costume == 0:
        doc.path("M196,420 C230,428 290,428 324,420", stroke=OUT_SOFT, sw=1.6)
        doc.path("M222,300 C224,340 226,380 226,420 M298,300 C296,340 294,380 294,420",
                 stroke=c["dress"][1], sw=2)
        coll = ("M243,212 C228,222 206,230 198,242 C206,262 230,270 252,262 C256,252 258,242 260,232 "
                "C262,242 264,252 268,262 C290,270 314,262 322,242 C314,230 292,222 277,212 "
                "C272,220 266,226 260,228 C254,226 248,220 243,212 Z")
        doc.cel(coll, c["collar"], shade=(-8, -5))
    else:
        # the blouse between the open fronts of the cardigan
        blouse = "M236,214 L284,214 L300,330 C292,380 280,420 276,436 L244,436 C240,420 228,380 220,330 Z"
        doc.cel(blouse, c["blouse"], shade=(-7, -3), sw=2)
        # button bands along both fronts, knit ribbing at the waist
        doc.path("M228,224 L214,330 C222,380 232,420 236,436", stroke=c["dress"][1], sw=1.6)
        doc.path("M292,224 L306,330 C298,380 288,420 284,436", stroke=c["dress"][1], sw=1.6)
        for y in (300, 350, 400):
            x = 219 + (y - 300) * 0.09
            doc.add(f'<circle cx="{x:.1f}" cy="{y}" r="4" fill="#fbf3e6" stroke="{OUT}" stroke-width="1.5"/>')
        doc.path("M196,422 L238,428 M282,428 L324,422", stroke=c["dress"][1], sw=3)
        coll = ("M243,212 C236,222 226,232 222,244 C234,252 248,250 258,236 L260,230 L262,236 "
                "C272,250 286,252 298,244 C294,232 284,222 277,212 C272,220 266,224 260,226 "
                "C254,224 248,220 243,212 Z")
        doc.cel(coll, c["collar"], shade=(-6, -4))
    ribbon(doc, c["ribbon"], costume)
