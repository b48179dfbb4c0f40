#!/usr/bin/env python3
"""Writes the SVG sources of the level decorations (the untyped background art).

Run it by hand after changing a drawing:  python3 tools/decorgen/decorgen.py
It writes assets/art/Sprites/<Name>.svg; the build renders those to PNG and never runs this script.
Every drawing is deterministic (fixed seeds), so running it twice gives the same files.

Facade tiles (Brick, Brick2, Glass, Top) are drawn so that copies set side by side or one above
another join without a seam: no outline along a tiling edge, mortar and frame bands split evenly
between the two edges, and a brick cut by an edge carries on in the neighbouring copy with the
same colour.
"""
import os
import random
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "Sprites")

OL = "#2b2118"          # the game's warm outline colour
BG_OL = 0.55            # decorations sit behind play: their outline is softer
FONT_SANS = "Liberation Sans, Nimbus Sans, sans-serif"
FONT_HEAVY = "League Spartan, Liberation Sans, sans-serif"

FILES = {}              # name -> (width, height, svg text)
MARK = "<!-- written by tools/decorgen/decorgen.py -->"


def f(v):
    """Shortest number form for coordinates."""
    if abs(v - round(v)) < 1e-9:
        return str(int(round(v)))
    return ("%.2f" % v).rstrip("0").rstrip(".")


def svg(name, w, h, body, defs=""):
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            % (w, h, w, h))
    text += MARK + "\n"
    if defs:
        text += "<defs>\n" + defs + "</defs>\n"
    text += body + "</svg>\n"
    FILES[name] = (w, h, text)


def rect(x, y, w, h, fill, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"%s/>\n' % (f(x), f(y), f(w), f(h), fill, extra)


def orect(x, y, w, h, fill, sw=2, op=BG_OL, rx=0):
    """Outlined rectangle (stroke drawn inside the given box)."""
    r = ' rx="%s"' % f(rx) if rx else ""
    return ('<rect x="%s" y="%s" width="%s" height="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-opacity="%s"%s/>\n'
            % (f(x + sw / 2), f(y + sw / 2), f(w - sw), f(h - sw), fill, OL, f(sw), f(op), r))


def poly(points, fill, sw=0, op=BG_OL, extra=""):
    pts = " ".join("%s,%s" % (f(x), f(y)) for x, y in points)
    s = ' stroke="%s" stroke-width="%s" stroke-opacity="%s" stroke-linejoin="round"' % (OL, f(sw), f(op)) if sw else ""
    return '<polygon points="%s" fill="%s"%s%s/>\n' % (pts, fill, s, extra)


def path(d, fill="none", sw=0, op=BG_OL, stroke=OL, extra=""):
    s = ' stroke="%s" stroke-width="%s" stroke-opacity="%s" stroke-linejoin="round" stroke-linecap="round"' % (
        stroke, f(sw), f(op)) if sw else ""
    return '<path d="%s" fill="%s"%s%s/>\n' % (d, fill, s, extra)


def line(x1, y1, x2, y2, stroke, sw, op=1.0):
    return ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-opacity="%s" stroke-linecap="round"/>\n'
            % (f(x1), f(y1), f(x2), f(y2), stroke, f(sw), f(op)))


def circle(cx, cy, r, fill, sw=0, op=BG_OL):
    s = ' stroke="%s" stroke-width="%s" stroke-opacity="%s"' % (OL, f(sw), f(op)) if sw else ""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>\n' % (f(cx), f(cy), f(r), fill, s)


def ellipse(cx, cy, rx, ry, fill, sw=0, op=BG_OL):
    s = ' stroke="%s" stroke-width="%s" stroke-opacity="%s"' % (OL, f(sw), f(op)) if sw else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>\n' % (f(cx), f(cy), f(rx), f(ry), fill, s)


def text(x, y, s, size, fill, family=FONT_HEAVY, weight="bold", anchor="middle", extra=""):
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" text-anchor="%s" fill="%s"%s>%s</text>\n'
            % (f(x), f(y), family, f(size), weight, anchor, fill, extra, s))


def vgrad(gid, stops):
    s = '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">' % gid
    for off, col in stops:
        s += '<stop offset="%s" stop-color="%s"/>' % (f(off), col)
    return s + "</linearGradient>\n"


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    return mix(c, "#000000", t)


# --------------------------------------------------------------------------------------------
# Facade tiles

def brick_tile(name, w, h, courses, brick_len, base, mortar, seed):
    """A wall of running-bond bricks that tiles in both directions.

    Course boundaries sit on y = k*h/courses and joints on multiples of brick_len (half a brick
    further in odd courses); mortar is split evenly across every boundary, so an edge carries half
    a joint and two copies side by side show a whole one. A brick cut by the left or right edge
    uses one colour for both halves, so it stays whole across the seam.
    """
    rng = random.Random(seed)
    ch = h / courses
    m = 2.0                    # half a mortar joint
    body = rect(0, 0, w, h, mortar)
    for row in range(courses):
        y0 = row * ch + m
        y1 = (row + 1) * ch - m
        off = 0 if row % 2 == 0 else brick_len / 2
        edge_tone = rng.uniform(-0.05, 0.05)
        x = off - brick_len if off else 0
        while x < w:
            x0, x1 = x, x + brick_len
            cut = x0 < 0 or x1 > w
            tone = edge_tone if cut else rng.uniform(-0.06, 0.06)
            col = light(base, tone) if tone > 0 else dark(base, -tone)
            # a brick cut by an edge runs right up to it; a whole one keeps its half joints
            bx0 = 0 if x0 < 0 else x0 + m
            bx1 = w if x1 > w else x1 - m
            bw = bx1 - bx0
            if bw > 0:
                body += rect(bx0, y0, bw, y1 - y0, col)
                body += rect(bx0, y0, bw, 2, light(col, 0.16))          # lit top face
                body += rect(bx0, y1 - 2.5, bw, 2.5, dark(col, 0.16))   # shaded lower face
                # the odd pit or chip keeps the wall from looking printed
                if not cut and rng.random() < 0.25:
                    px = rng.uniform(bx0 + 6, bx1 - 8)
                    py = rng.uniform(y0 + 4, y1 - 5)
                    body += ellipse(px, py, rng.uniform(1.5, 3), 1.2, dark(col, 0.14))
            x += brick_len
    svg(name, w, h, body)


def steel_bay_tile(name, w, h, cols, rows, panel, joint, pier, band):
    """One bay of a tower's metal front, a storey high: a grid of brushed aluminium panels between
    a steel fin at each side and a steel floor band along the top and the foot, so the towers'
    windows sit in a cool, light skin of metal instead of brick.

    The levels set these tiles up to 7 units over each other across and 5 down, so the edges are
    built as the brick bays' are: the outer 8 units of a fin and the outer 6 of a band are plain,
    and copies merge into one wider fin or band however much they overlap.
    """
    side, top, foot = 8, 6, 8
    defs = vgrad("panel%s" % name, [(0, light(panel, 0.12)), (0.6, panel), (1, dark(panel, 0.1))])
    body = rect(0, 0, w, h, joint)
    x0, x1, y0, y1 = side, w - side, top, h - foot
    m = 1.5
    pw, ph = (x1 - x0) / cols, (y1 - y0) / rows
    for r in range(rows):
        for c in range(cols):
            px0, py0 = x0 + c * pw + m, y0 + r * ph + m
            px1, py1 = x0 + (c + 1) * pw - m, y0 + (r + 1) * ph - m
            body += rect(px0, py0, px1 - px0, py1 - py0, "url(#panel%s)" % name)
            body += rect(px0, py0, px1 - px0, 1.5, light(panel, 0.3))            # lit top edge
            body += rect(px0, py0, 1.5, py1 - py0, light(panel, 0.2))            # lit left edge
            body += rect(px0, py1 - 2, px1 - px0, 2, dark(panel, 0.22))          # shaded foot
            # a soft sheen of the sky across the metal, from the upper left
            body += poly([(px0 + 8, py0 + 1.5), (px0 + 30, py0 + 1.5), (px0 + 12, py1 - 2), (px0 + 2, py1 - 2)],
                          "#ffffff", extra=' opacity="0.16"')
            # the panel's fixings at its corners
            for fx, fy in ((px0 + 5, py0 + 5), (px1 - 5, py0 + 5), (px0 + 5, py1 - 6), (px1 - 5, py1 - 6)):
                body += ellipse(fx, fy, 1.2, 1.2, dark(panel, 0.3))
    # the fins, lit on the left, shaded on the right, plain at the very edges
    body += rect(0, 0, side, h, pier) + rect(w - side, 0, side, h, pier)
    body += rect(side - 2, 0, 1.5, h, light(pier, 0.12)) + rect(w - side + 0.5, 0, 1.5, h, dark(pier, 0.1))
    # the floor bands, drawn over the fins: a lit lip under the top edge, a shadow over the foot
    body += rect(0, 0, w, top, band) + rect(0, h - foot, w, foot, band)
    body += rect(0, 2, w, 1.5, light(band, 0.15)) + rect(0, h - foot, w, 1.5, dark(band, 0.25))
    body += rect(0, top, w, 1.2, dark(panel, 0.35), ' opacity="0.5"')
    svg(name, w, h, body, defs)


def glass_tile(name="Glass", w=304, h=220):
    """One bay of a glass curtain wall, a storey high.

    The edges are flat steel bands of one colour (6 at the sides, 6 at the top, 12 at the foot,
    where the floor slab runs), so copies that abut or overlap by a few units merge into one band.
    """
    steel = "#7b8a99"
    side, top, foot = 6, 6, 12
    defs = vgrad("pane", [(0, "#a9c0d3"), (0.55, "#8aa4ba"), (1, "#7991a8")])
    body = rect(0, 0, w, h, steel)
    panes_x = [(side, w / 2 - 5), (w / 2 + 5, w - side)]
    py0, py1 = top, h - foot
    for (x0, x1) in panes_x:
        pw = x1 - x0
        body += rect(x0, py0, pw, py1 - py0, "url(#pane)")
        # a ceiling line inside, seen through the glass
        body += rect(x0, py0 + 26, pw, 3, "#6e859b", ' opacity="0.5"')
        # reflections from the upper left: two soft diagonal streaks
        for (a, b, op) in ((18, 46, 0.28), (58, 70, 0.18)):
            pts = [(x0 + a, py0), (x0 + b, py0), (x0 + b - 60, py1), (x0 + a - 60, py1)]
            clip = "clip-path=\"url(#c%s%d)\"" % (name, int(x0))
            body += poly(pts, "#ffffff", extra=' opacity="%s" %s' % (f(op), clip))
        defs += '<clipPath id="c%s%d"><rect x="%s" y="%s" width="%s" height="%s"/></clipPath>\n' % (
            name, int(x0), f(x0), f(py0), f(pw), f(py1 - py0))
        # lit upper and left rim of the frame, shaded lower rim
        body += rect(x0, py0, pw, 1.5, "#c4d3df")
        body += rect(x0, py0, 1.5, py1 - py0, "#c4d3df")
        body += rect(x0, py1 - 1.5, pw, 1.5, "#5d6b78")
    # the floor slab band: a darker strip inside the band, well clear of the edges
    body += rect(0, h - foot + 3, w, 4, "#6d7b89")
    # the middle mullion gets a highlight on its lit side
    body += rect(w / 2 - 5, py0, 2, py1 - py0, "#95a4b2")
    svg(name, w, h, body, defs)


def top_cap(name="Top", w=301, h=25):
    """Roof coping that runs along a roof line; only horizontal bands, so copies join anywhere."""
    stone = "#a9a097"
    body = rect(0, 0, w, h, stone)
    body += rect(0, 0, w, 5, light(stone, 0.25))          # lit upper lip
    body += rect(0, 5, w, 2, dark(stone, 0.12))
    body += rect(0, 12, w, 3, light(stone, 0.1))
    body += rect(0, 15, w, 10, dark(stone, 0.1))          # recessed lower band
    body += rect(0, 21, w, 4, dark(stone, 0.28))          # drip edge in shadow
    # outline only along the long edges
    body += rect(0, 0, w, 1.5, OL, ' opacity="%s"' % f(BG_OL))
    body += rect(0, h - 1.5, w, 1.5, OL, ' opacity="%s"' % f(BG_OL))
    svg(name, w, h, body)


# --------------------------------------------------------------------------------------------
# Windows and doors

def sash_window(name, w, h, frame, glass):
    """A closed window of a facade, laid out like the windows the cat can meet (frame, cross bars,
    sill 3 above the foot) but plain and quiet: a softer outline and cool, empty glass with a
    reflection, no curtains and no light inside, so the cat lady's lace-curtained window, warm
    behind its glass, is the one that stands out."""
    m = 5
    iw, ih = w - 2 * m, h - 2 * m - 8
    gid = "glass" + name
    defs = vgrad(gid, [(0, light(glass, 0.12)), (1, dark(glass, 0.18))])
    body = orect(1.5, 1.5, w - 3, h - 10, frame)
    body += rect(m, m, iw, ih, "url(#%s)" % gid)
    # one broad reflection from the upper left across both panes
    body += poly([(m, m + ih * 0.55), (m + iw * 0.55, m), (m + iw * 0.8, m), (m, m + ih * 0.85)], "#ffffff",
                 extra=' opacity="0.12"')
    body += line(w / 2, m, w / 2, m + ih, frame, 3)
    body += line(m, m + ih / 2, m + iw, m + ih / 2, frame, 3)
    body += rect(m, m + ih - 2, iw, 2, dark(glass, 0.3))
    body += orect(0, h - 10, w, 7, dark(frame, 0.08), sw=2)
    body += rect(2, h - 8, w - 4, 1.5, light(frame, 0.3))
    svg(name, w, h, body, defs)


def wide_window(name, kind):
    """Wide street-level windows of the back alleys (250 x 150)."""
    w, h = 250, 150
    body = ""
    defs = vgrad("g" + name, [(0, "#47596a"), (1, "#2f3c49")])
    if kind == "display":          # Window2: a shop window in a green wooden frame, three panes
        wood = "#5f7a5c"
        body += orect(0, 0, w, h, wood)
        body += rect(4, 4, w - 8, 14, light(wood, 0.15))
        body += orect(12, 24, w - 24, h - 44, "url(#g%s)" % name)
        for x in (86, 164):
            body += rect(x - 3, 25, 6, h - 46, wood)
        # goods on the shelf inside: boxes and jars in muted colours
        rng = random.Random(2)
        for i in range(9):
            x = 22 + i * 24
            bh = rng.uniform(14, 30)
            body += rect(x, h - 22 - bh, 16, bh, rng.choice(["#8d6e57", "#7b6d8e", "#9a8a5c", "#6f8a86"]),
                         ' opacity="0.8"')
        body += rect(14, h - 24, w - 28, 3, "#6c5a48")
        body += poly([(20, 26), (60, 26), (30, h - 22), (14, h - 22)], "#ffffff", extra=' opacity="0.12"')
        body += orect(0, h - 20, w, 20, dark(wood, 0.1))
        body += rect(4, h - 17, w - 8, 3, light(wood, 0.2))
    elif kind == "blinds":         # Window3: a dusty window with half-drawn blinds
        frame = "#8a7d70"
        body += orect(0, 0, w, h, frame)
        body += orect(10, 10, w - 20, h - 30, "url(#g%s)" % name)
        for y in range(12, 78, 6):
            body += rect(12, y, w - 24, 4, "#c9bfa9", ' opacity="0.85"')
        body += rect(12, 78, w - 24, 5, "#9d9380")
        body += rect(w / 2 - 2, 10, 4, h - 30, frame)
        body += poly([(30, 84), (70, 84), (48, h - 22), (18, h - 22)], "#ffffff", extra=' opacity="0.1"')
        body += orect(0, h - 22, w, 22, light(frame, 0.1))
        body += rect(4, h - 19, w - 8, 3, light(frame, 0.3))
    else:                          # Window6: a lit shop window with an awning bar and shelves
        frame = "#6b5a4e"
        defs += vgrad("lit" + name, [(0, "#e3c98e"), (1, "#b9945e")])
        body += orect(0, 0, w, h, frame)
        body += orect(10, 12, w - 20, h - 34, "url(#lit%s)" % name)
        for y in (60, 96):
            body += rect(12, y, w - 24, 4, "#8b6a48")
        rng = random.Random(6)
        for y in (60, 96):
            x = 18
            while x < w - 30:
                ww = rng.uniform(8, 18)
                hh = rng.uniform(10, 24)
                body += rect(x, y - hh, ww, hh, rng.choice(["#9c5d4a", "#6f7f5f", "#86728f", "#c2a16a"]),
                             ' opacity="0.75"')
                x += ww + rng.uniform(3, 8)
        body += rect(w / 2 - 3, 12, 6, h - 34, frame)
        body += poly([(24, 14), (64, 14), (36, h - 24), (12, h - 24)], "#ffffff", extra=' opacity="0.15"')
        body += orect(0, h - 22, w, 22, dark(frame, 0.05))
        body += rect(4, h - 19, w - 8, 3, light(frame, 0.25))
    svg(name, w, h, body, defs)


def door_alley(name="Door", w=79, h=183):
    """A wooden back door of the old town: frame, four panels, a small window, a knob."""
    wood = "#7b5a43"
    body = orect(0, 0, w, h, "#9c8a76")                      # stone frame
    body += orect(7, 7, w - 14, h - 7, wood)
    body += rect(9, 9, 3, h - 9, light(wood, 0.15))
    body += orect(16, 16, w - 32, 38, "#4c5c69")             # window
    body += poly([(18, 18), (30, 18), (18, 36)], "#ffffff", extra=' opacity="0.2"')
    for (y0, y1) in ((64, 112), (120, 172)):
        for (x0, x1) in ((15, 37), (42, 64)):
            body += orect(x0, y0, x1 - x0, y1 - y0, dark(wood, 0.1), sw=1.5)
            body += rect(x0 + 1.5, y0 + 1.5, x1 - x0 - 3, 2, light(wood, 0.12))
    body += circle(60, 116, 3.5, "#c2a25e", sw=1)
    svg(name, w, h, body)


def door_metal(name="Door3", w=71, h=159):
    """A steel service door with a vent grille and a push bar."""
    steel = "#6f7f78"
    body = orect(0, 0, w, h, "#8d8a83")
    body += orect(6, 6, w - 12, h - 6, steel)
    body += rect(8, 8, 3, h - 8, light(steel, 0.18))
    body += orect(18, 18, w - 36, 30, dark(steel, 0.15), sw=1.5)
    for y in range(22, 46, 5):
        body += rect(20, y, w - 40, 2, dark(steel, 0.35))
    body += orect(14, 120, w - 28, 20, dark(steel, 0.08), sw=1.5)
    body += orect(12, 86, w - 24, 7, "#b0aa9c", sw=1.5, rx=3)
    # rust streaks under the grille
    body += rect(24, 48, 3, 20, "#8a5e45", ' opacity="0.35"')
    body += rect(44, 48, 2, 14, "#8a5e45", ' opacity="0.3"')
    svg(name, w, h, body)


def door_house(name="Door4", w=69, h=159):
    """A suburban front door: white trim, pastel panels, a fan light."""
    trim = "#ece6da"
    paint = "#7fa3a8"
    body = orect(0, 0, w, h, trim)
    body += orect(7, 20, w - 14, h - 20, paint)
    body += path("M7 20 A27.5 14 0 0 1 62 20 Z", "#a8c3d4", sw=1.5)
    body += line(34.5, 7, 34.5, 20, trim, 2)
    body += line(20, 10, 27, 20, trim, 2)
    body += line(49, 10, 42, 20, trim, 2)
    for (y0, y1) in ((30, 82), (92, 148)):
        for (x0, x1) in ((14, 32), (37, 55)):
            body += orect(x0, y0, x1 - x0, y1 - y0, dark(paint, 0.08), sw=1.5)
            body += rect(x0 + 1.5, y0 + 1.5, x1 - x0 - 3, 2, light(paint, 0.2))
    body += circle(52, 88, 3, "#c9a85a", sw=1)
    body += rect(9, 22, 3, h - 22, light(paint, 0.2))
    svg(name, w, h, body)


def door_glass(name="Door2", w=152, h=182):
    """A pair of glass doors in a steel frame, with a transom, at the foot of a glass block."""
    steel = "#5f6d7a"
    defs = vgrad("dg", [(0, "#9fb6c9"), (1, "#6e869b")])
    body = orect(0, 0, w, h, steel)
    body += orect(8, 8, w - 16, 34, "url(#dg)", sw=1.5)      # transom
    for x0 in (8, 78):
        body += orect(x0, 46, 66, h - 46, steel, sw=1.5)
        body += rect(x0 + 7, 53, 52, h - 66, "url(#dg)")
        body += poly([(x0 + 12, 53), (x0 + 30, 53), (x0 + 7, 100), (x0 + 7, 80)], "#ffffff", extra=' opacity="0.25"')
        body += rect(x0 + 7, h - 13, 52, 6, dark(steel, 0.2))
    body += rect(64, 100, 4, 36, "#c9d1d8")                  # handles
    body += rect(84, 100, 4, 36, "#c9d1d8")
    body += rect(2, 2, w - 4, 3, light(steel, 0.25))
    svg(name, w, h, body, defs)


# --------------------------------------------------------------------------------------------
# Street furniture and signs

def exit_sign(name="Exit", w=68, h=61):
    """The green exit sign hung near every goal: a bracket, a lit box, the word and an arrow."""
    body = rect(31, 0, 6, 14, "#5b5f63")
    body += orect(20, 10, 28, 6, "#7b8085", sw=1.5)
    body += orect(2, 16, w - 4, h - 18, "#2e9a5a", op=1, rx=6)
    body += path("M7 22 H61", "none", sw=2, op=0.5, stroke="#bfeed0")
    body += text(w / 2, 44, "EXIT", 20, "#ffffff", FONT_HEAVY, "900")
    body += path("M22 51 H42 M37 47 L43 51 L37 55", "none", sw=2.5, op=1, stroke="#ffffff")
    svg(name, w, h, body)


def store_sign(name, word, bg, fg, icon):
    w, h = 171, 53
    body = orect(0, 0, w, h, dark(bg, 0.25), rx=5)
    body += orect(4, 4, w - 8, h - 8, bg, sw=1.5, rx=3)
    body += rect(7, 7, w - 14, 3, light(bg, 0.25))
    body += icon
    body += text(104, 35, word, 22, fg, FONT_HEAVY, "800")
    body += rect(5, h - 9, w - 10, 2, dark(bg, 0.2))
    svg(name, w, h, body)


def icons():
    cleaver = (poly([(14, 14), (38, 14), (38, 34), (20, 34), (14, 28)], "#d9dde0", sw=1.5, op=0.8)
               + rect(38, 21, 12, 6, "#7a4a2f") + circle(19, 19, 2, "#8b2f2a"))
    tooth = path("M16 14 C22 10 26 14 28 14 C30 14 34 10 40 14 C44 18 40 26 38 32 C36 40 34 42 32 36 "
                 "C30 30 26 30 24 36 C22 42 20 40 18 32 C16 26 12 18 16 14 Z", "#ffffff", sw=1.5, op=0.8)
    shirt = (poly([(18, 16), (26, 13), (30, 17), (34, 13), (42, 16), (46, 24), (40, 26), (40, 40), (20, 40),
                   (20, 26), (14, 24)], "#ffffff", sw=1.5, op=0.8)
             + circle(14, 37, 3, "#d6f3f4", sw=1, op=0.5) + circle(46, 38, 2.5, "#d6f3f4", sw=1, op=0.5))
    pizza = (poly([(14, 14), (46, 14), (30, 42)], "#f2c14e", sw=1.5, op=0.8)
             + rect(14, 12, 32, 5, "#c4813a") + circle(25, 22, 3, "#c0392b") + circle(35, 21, 3, "#c0392b")
             + circle(30, 31, 2.5, "#c0392b"))
    scissors = (circle(18, 34, 5, "none", sw=2.5, op=1).replace('stroke="%s"' % OL, 'stroke="#f4ecf7"')
                + circle(34, 38, 5, "none", sw=2.5, op=1).replace('stroke="%s"' % OL, 'stroke="#f4ecf7"')
                + line(21, 30, 42, 12, "#f4ecf7", 3) + line(31, 34, 26, 12, "#f4ecf7", 3))
    return cleaver, tooth, shirt, pizza, scissors


def water_tower(name="WaterTower", w=195, h=240):
    """A wooden tank on steel legs with a cone roof and a ladder, on the old town roofs."""
    wood = "#8b6547"
    steel = "#4f4a47"
    body = ""
    # legs and cross braces
    for x0, x1 in ((40, 30), (155, 165), (80, 76), (115, 119)):
        body += poly([(x0 - 4, 150), (x0 + 4, 150), (x1 + 4, h), (x1 - 4, h)], steel, sw=1.5)
    body += path("M36 160 L160 230 M159 160 L35 230 M36 195 H159", "none", sw=3, op=0.8, stroke=steel)
    # tank
    body += orect(28, 62, 139, 92, wood)
    for x in range(40, 160, 12):
        body += rect(x, 64, 1.5, 88, dark(wood, 0.2))
    body += rect(30, 64, 30, 88, light(wood, 0.12), ' opacity="0.6"')
    for y in (76, 104, 132):
        body += rect(26, y, 143, 5, "#5e5753")
        body += rect(26, y, 143, 1.5, "#8a827c")
    # cone roof
    body += poly([(97.5, 6), (176, 66), (19, 66)], "#6b5a4f", sw=2)
    body += poly([(97.5, 6), (60, 66), (19, 66)], light("#6b5a4f", 0.15))
    body += circle(97.5, 7, 4, "#5e5753", sw=1.5)
    # ladder
    body += path("M146 60 V235 M158 60 V235", "none", sw=2, op=0.8, stroke=steel)
    for y in range(70, 235, 12):
        body += line(146, y, 158, y, steel, 1.5, 0.8)
    svg(name, w, h, body)


def background_fence(name="BackgroundFence", w=200, h=150):
    """Weathered board fence at the alley's edge; the boards split evenly at the side edges."""
    board = "#8d7a66"
    body = ""
    rng = random.Random(11)
    n = 10
    bw = w / n
    tops = []
    for i in range(n):
        t = 6 + rng.uniform(0, 8)
        tops.append(t)
        col = mix(board, "#6f6457", rng.uniform(0, 0.5))
        x0 = i * bw
        body += poly([(x0 + 1, t + 4), (x0 + bw / 2, t), (x0 + bw - 1, t + 4), (x0 + bw - 1, h), (x0 + 1, h)], col)
        body += rect(x0 + 2, t + 5, 2, h - t - 5, light(col, 0.15))
        body += path("M%s %s L%s %s L%s %s" % (f(x0 + 1), f(t + 4), f(x0 + bw / 2), f(t), f(x0 + bw - 1), f(t + 4)),
                     "none", sw=1.5, op=BG_OL)
        if rng.random() < 0.6:
            body += ellipse(x0 + bw / 2, rng.uniform(40, 120), 2, 3, dark(col, 0.25))
    # two rails, running right through both side edges
    for y in (40, 112):
        body += rect(0, y, w, 10, "#75634f")
        body += rect(0, y, w, 2, "#927e68")
        body += rect(0, y + 8, w, 2, "#5c4d3e")
    for i in range(n):
        for y in (45, 117):
            body += circle(i * bw + bw / 2, y, 1.3, "#3f372f")
    svg(name, w, h, body)


def background_bushes(name="BackgroundBushes", w=900, h=352):
    """A deep hedge of rounded bushes behind the houses, in three rows, the back row bluer and
    paler. The crowns of each row are spaced evenly and wrap round the strip's width, so strips
    set side by side run on without a step."""
    body = ""
    defs = ""
    rows = (  # top of the row's crowns, their spread, radius, colours (lit, shaded), crowns, seed
        (70, 40, 66, "#87ad85", "#6f9672", 10, 5),
        (150, 36, 56, "#7fae70", "#64925c", 13, 9),
        (235, 30, 48, "#8cbb78", "#6e9c5f", 16, 14),
    )
    for i, (base_y, amp, r0, lit, shade, n, seed) in enumerate(rows):
        rng = random.Random(seed)
        gid = "bush%d" % i
        defs += vgrad(gid, [(0, lit), (1, shade)])
        step = w / n
        crowns = []
        for k in range(n):
            cx = k * step + rng.uniform(-step * 0.15, step * 0.15)
            cy = base_y + rng.uniform(0, amp)
            crowns.append((cx, cy, r0 + rng.uniform(-10, 14)))
        # the row's mass under its crowns, drawn first so the crowns' round feet lie over it
        body += rect(0, base_y + amp * 0.5 + r0 * 0.5, w, h, "url(#%s)" % gid)
        for dx in (-w, 0, w):
            for cx, cy, r in crowns:
                x = cx + dx
                if x + r < 0 or x - r > w:
                    continue
                body += circle(x, cy, r, shade)
                body += circle(x - r * 0.12, cy - r * 0.1, r * 0.88, "url(#%s)" % gid)
                # a leafy highlight from the upper left
                body += circle(x - r * 0.35, cy - r * 0.38, r * 0.38, "#ffffff").replace("/>", ' opacity="0.09"/>')
    # the hedge darkens into its own shadow at the foot
    body += rect(0, h - 34, w, 34, "#3f6340", ' opacity="0.35"')
    svg(name, w, h, body, defs)


# --------------------------------------------------------------------------------------------
# Houses of the suburb

def house(name, wall, roof, trim, style, seed):
    """A two-storey clapboard facade whose top edge is the roof line.

    The walls are left plain where the levels hang their own windows; only the roof, the trim,
    the siding and the foundation are drawn here.
    """
    w, h = 520, 799
    rng = random.Random(seed)
    body = ""
    roof_h = 150 if style != "flat" else 60
    base_h = 44
    wall_top = roof_h - 6
    # wall with clapboard siding
    body += rect(6, wall_top, w - 12, h - wall_top - base_h, wall)
    y = wall_top + 14
    while y < h - base_h:
        body += rect(6, y - 3, w - 12, 3, dark(wall, 0.1))
        body += rect(6, y, w - 12, 1.5, light(wall, 0.18))
        y += 15
    # lit left side, shaded right side of the wall
    body += rect(6, wall_top, 40, h - wall_top - base_h, "#ffffff", ' opacity="0.08"')
    body += rect(w - 60, wall_top, 54, h - wall_top - base_h, "#000000", ' opacity="0.05"')
    # corner boards and frieze
    body += orect(0, wall_top, 18, h - wall_top - base_h + 2, trim)
    body += orect(w - 18, wall_top, 18, h - wall_top - base_h + 2, trim)
    body += orect(0, wall_top, w, 16, trim)
    # a storey band between the floors
    band_y = wall_top + (h - wall_top - base_h) * 0.48
    body += orect(0, band_y, w, 10, trim)
    # foundation of stone
    body += orect(0, h - base_h, w, base_h, "#a39b92")
    for i in range(8):
        bx = 6 + i * 64 + (20 if i % 2 else 0)
        body += rect(bx, h - base_h + 20, 1.5, 20, "#857d75")
    body += rect(2, h - base_h + 18, w - 4, 1.5, "#857d75")
    body += rect(2, h - base_h + 2, w - 4, 3, "#bdb6ae")
    # roof
    if style == "hip":
        body += poly([(80, 2), (w - 80, 2), (w - 2, roof_h), (2, roof_h)], roof, sw=2)
        body += poly([(80, 2), (150, 2), (60, roof_h - 2), (4, roof_h - 2)], light(roof, 0.12))
        for yy in range(22, roof_h, 18):
            t = yy / roof_h
            x0 = 80 - 78 * t
            body += line(x0 + 2, yy, w - x0 - 2, yy, dark(roof, 0.15), 2)
        body += rect(80, 0, w - 160, 5, dark(roof, 0.2))
        # a small dormer vent
        body += orect(w / 2 - 24, 52, 48, 40, trim)
        body += orect(w / 2 - 16, 60, 32, 26, "#56697a", sw=1.5)
        body += poly([(w / 2 - 30, 54), (w / 2, 36), (w / 2 + 30, 54)], dark(roof, 0.1), sw=2)
    elif style == "mansard":
        trap = [(30, 2), (w - 30, 2), (w - 2, roof_h), (2, roof_h)]
        body += poly(trap, roof, sw=2)
        # slate courses, kept inside the roof's outline
        slates = ""
        for row, yy in enumerate(range(16, roof_h, 14)):
            off = 0 if row % 2 == 0 else 9
            slates += line(4, yy, w - 4, yy, dark(roof, 0.14), 1.5)
            for xx in range(int(20 + off), w - 20, 18):
                slates += line(xx, yy, xx, yy + 10, dark(roof, 0.1), 1)
        body += '<clipPath id="roof%s"><polygon points="%s"/></clipPath>\n' % (
            name, " ".join("%s,%s" % (f(x), f(y)) for x, y in trap))
        body += '<g clip-path="url(#roof%s)">\n%s</g>\n' % (name, slates)
        body += rect(30, 0, w - 60, 6, dark(roof, 0.25))
        for cx in (130, 390):
            body += orect(cx - 26, 36, 52, 70, trim)
            body += orect(cx - 18, 46, 36, 54, "#56697a", sw=1.5)
            body += path("M%s 40 A26 18 0 0 1 %s 40" % (f(cx - 28), f(cx + 28)), trim, sw=2)
    elif style == "gable":
        # a broad low gable: the ridge runs the width of the top edge, front-facing eaves below
        body += poly([(2, 2), (w - 2, 2), (w - 2, roof_h), (2, roof_h)], roof, sw=2)
        for yy in range(18, roof_h, 16):
            body += line(4, yy, w - 4, yy, dark(roof, 0.14), 2)
        body += rect(4, 4, w - 8, 8, light(roof, 0.18))
        body += orect(w / 2 - 60, 40, 120, 84, trim)
        body += orect(w / 2 - 50, 50, 100, 64, "#56697a", sw=1.5)
        body += rect(w / 2 - 1.5, 50, 3, 64, trim)
    else:  # flat roof with a cornice and brackets
        body += orect(0, 0, w, 26, trim)
        body += orect(0, 24, w, 20, dark(trim, 0.1))
        for bx in range(20, w, 40):
            body += orect(bx, 42, 14, 20, trim, sw=1.5)
        body += rect(4, 4, w - 8, 4, "#ffffff", ' opacity="0.5"')
    # eave shadow over the wall
    body += rect(18, roof_h, w - 36, 10, "#000000", ' opacity="0.08"')
    svg(name, w, h, body)


# --------------------------------------------------------------------------------------------
# Glass towers and the street below

def crane(name="Crane", w=350, h=690):
    """A tower crane seen behind the landing beam: mast on the right, jib along the top, the
    hook line dropping to where the beam hangs."""
    steel = "#8796a4"
    dsteel = "#5d6a76"
    body = ""
    mx0, mx1 = 262, 302                         # mast
    body += path("M%d 96 V%d M%d 96 V%d" % (mx0, h, mx1, h), "none", sw=5, op=1, stroke=steel)
    d = ""
    y = 100
    while y < h:
        d += "M%d %d L%d %d " % (mx0, y, mx1, y + 34)
        d += "M%d %d H%d " % (mx0, y, mx1)
        y += 34
    body += path(d, "none", sw=2.5, op=1, stroke=dsteel)
    body += path("M%d 96 V%d" % (mx0 - 2, h), "none", sw=1, op=0.6, stroke=OL)
    body += path("M%d 96 V%d" % (mx1 + 2, h), "none", sw=1, op=0.6, stroke=OL)
    # jib and counter-jib
    body += path("M4 70 H346 M4 92 H346", "none", sw=4, op=1, stroke=steel)
    d = ""
    x = 4
    while x < 346:
        d += "M%d 92 L%d 70 L%d 92 " % (x, x + 11, x + 22)
        x += 22
    body += path(d, "none", sw=2, op=1, stroke=dsteel)
    body += orect(310, 94, 36, 40, "#6d6460")   # counterweight
    body += rect(313, 97, 30, 4, "#8d847f")
    # apex and tie lines
    body += poly([(274, 10), (290, 10), (302, 70), (262, 70)], steel, sw=2)
    body += path("M282 10 L20 70 M282 10 L340 70", "none", sw=1.5, op=0.8, stroke=dsteel)
    # operator's cab under the jib
    body += orect(226, 92, 40, 34, "#b7794a")
    body += rect(232, 98, 22, 14, "#5c7186")
    # trolley and hook line down to the beam's top
    body += orect(127, 90, 24, 12, dsteel, sw=1.5)
    body += path("M136 102 V452 M142 102 V452", "none", sw=1.5, op=0.9, stroke="#3e444a")
    body += orect(128, 440, 22, 14, "#6d7782", sw=1.5)
    svg(name, w, h, body)


def rope(name="Rope", w=4, h=344):
    """A window washer's rope segment; the twist marks repeat so segments join end to end."""
    body = rect(0, 0, w, h, "#c9b28a")
    body += rect(0, 0, 1, h, "#7d6a4f")
    body += rect(3, 0, 1, h, "#7d6a4f")
    d = ""
    for y in range(0, h, 8):
        d += "M1 %s L3 %s " % (f(y + 2.5), f(y + 5.5))   # rows 0-1 and 6-7 of each twist stay plain
    body += path(d, "none", sw=1, op=0.7, stroke="#8e7753")
    svg(name, w, h, body)


def low_rise(name="BackgroundLowRise", w=1024, h=788):
    """Low blocks in the haze below the towers: a ragged roof line over a solid base, so two
    copies set one above the other read as rows of buildings one behind the other."""
    rng = random.Random(36)
    body = ""
    x = -20
    while x < w:
        bw = rng.uniform(90, 190)
        top = rng.uniform(60, 300)
        # hazy blue-grey, paler the further back (the taller blocks read as further away)
        col = mix(mix("#9aa8b6", "#7d8b9a", rng.uniform(0, 1)), "#dfe7ee", 0.15 + 0.2 * (1 - top / 260))
        body += rect(x, top, bw, h - top, col)
        body += rect(x, top, bw, 2, light(col, 0.25))
        body += rect(x + bw - 10, top, 10, h - top, dark(col, 0.08))
        # parapet, rooftop box or water tank on some
        kind = rng.random()
        if kind < 0.3:
            body += rect(x + bw * 0.2, top - 22, bw * 0.3, 22, dark(col, 0.05))
        elif kind < 0.5:
            body += rect(x + bw * 0.55, top - 30, 18, 30, dark(col, 0.1))
            body += poly([(x + bw * 0.55 - 2, top - 30), (x + bw * 0.55 + 9, top - 40), (x + bw * 0.55 + 20, top - 30)],
                         dark(col, 0.1))
        # window grid, faint
        wy = top + 18
        while wy < h - 20:
            wx = x + 12
            while wx < x + bw - 22:
                lit = rng.random() < 0.12
                body += rect(wx, wy, 10, 14, "#e8dcb0" if lit else dark(col, 0.14), ' opacity="0.8"')
                wx += 22
            wy += 30
        x += bw - rng.uniform(0, 8)          # blocks touch or overlap: no sky between them
    svg(name, w, h, body)


def sign_908(name="908VK", w=98, h=69):
    """The number plaque of the glass block by the taxi rank."""
    body = orect(0, 0, w, h, "#33495c", rx=6)
    body += orect(4, 4, w - 8, h - 8, "#3f5a70", sw=1.5, op=0.6, rx=4)
    body += text(w / 2, 40, "908", 30, "#e8eef3", FONT_HEAVY, "800")
    body += rect(16, 46, w - 32, 2, "#a9bccb")
    body += text(w / 2, 60, "VK", 11, "#c9d6e0", FONT_SANS, "bold")
    svg(name, w, h, body)


# --------------------------------------------------------------------------------------------
# Small things: posters, cats in the taxi, a flower

def poster(name, w, h, paper, ink, tilt, tabs, tape):
    """A faded "lost cat" notice stuck on a wall: weathered paper a little askew, a heading and a
    pencil sketch of the cat in grey ink, a folded corner. Scenery, so it keeps clear of the coins'
    look (their red band and the stage's cat in colour) and stays low in contrast."""
    inset = 2
    pw, ph = w - 2 * inset, h - 2 * inset
    x0, y0 = inset, inset
    body = ""
    body += orect(x0, y0, pw, ph, paper, sw=1, op=0.4)
    # heading: one bold word and a thin line under it
    body += rect(x0 + 3, y0 + 3, pw - 6, 3.2, ink, ' opacity="0.75"')
    body += rect(x0 + 5, y0 + 7.5, pw - 10, 1, ink, ' opacity="0.45"')
    # the sketch: a sitting cat in outline, no colour
    cx, cy = x0 + pw / 2, y0 + 10 + ph * 0.2
    r = pw * 0.14
    op = 0.6
    body += path("M%s %s L%s %s L%s %s M%s %s L%s %s L%s %s" % (
        f(cx - r * 0.95), f(cy - r * 0.35), f(cx - r * 0.75), f(cy - r * 1.45), f(cx - r * 0.15), f(cy - r * 0.95),
        f(cx + r * 0.95), f(cy - r * 0.35), f(cx + r * 0.75), f(cy - r * 1.45), f(cx + r * 0.15), f(cy - r * 0.95)),
        "none", sw=0.8, op=op, stroke=ink)
    body += '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="0.8" stroke-opacity="%s"/>\n' % (
        f(cx), f(cy), f(r), ink, f(op))
    body += ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="0.8" '
             'stroke-opacity="%s"/>\n' % (f(cx), f(cy + r * 2.1), f(r * 1.25), f(r * 1.15), ink, f(op)))
    body += path("M%s %s Q%s %s %s %s" % (f(cx + r * 1.1), f(cy + r * 2.9), f(cx + r * 2.3), f(cy + r * 2.8),
                                          f(cx + r * 1.9), f(cy + r * 1.6)), "none", sw=0.8, op=op, stroke=ink)
    r *= 1.15
    # lines of text
    ty = cy + r * 2.9
    k = 0
    while ty < y0 + ph - (7 if tabs else 3):
        body += rect(x0 + 3, ty, pw - 6 - (5 if k % 2 else 0), 0.9, ink, ' opacity="0.35"')
        ty += 2.6
        k += 1
    if tabs:
        for tx in range(int(x0 + 2), int(x0 + pw - 3), 4):
            body += rect(tx + 2.6, y0 + ph - 6, 0.5, 5, ink, ' opacity="0.3"')
    # a corner folded over, and a stain of rain
    body += poly([(x0 + pw, y0 + ph - 6), (x0 + pw, y0 + ph), (x0 + pw - 6, y0 + ph)], dark(paper, 0.18))
    body += ellipse(x0 + pw * 0.3, y0 + ph * 0.8, pw * 0.25, ph * 0.08, dark(paper, 0.08)).replace(
        "/>", ' opacity="0.6"/>')
    if tape:
        body += poly([(x0 - 1, y0 + 2), (x0 + 4, y0 - 1), (x0 + 6, y0 + 2), (x0 + 1, y0 + 5)], "#e9e4cf",
                     extra=' opacity="0.7"')
    else:
        body += circle(x0 + pw / 2, y0 + 1.5, 1, "#8f887c")
    body = '<g transform="rotate(%s %s %s)">\n%s</g>\n' % (f(tilt), f(w / 2), f(h / 2), body)
    svg(name, w, h, body)


def taxi_cat(name, w, h, fur, face, paws, eyes):
    """A cat sitting in the taxi's back seat, seen through the window."""
    cx = w / 2
    head_r = w * 0.3
    head_y = head_r + 4
    body = ""
    # body
    body += ellipse(cx, h * 0.7, w * 0.38, h * 0.3, fur, sw=1, op=0.8)
    # tail curling round
    body += path("M%s %s Q%s %s %s %s" % (f(cx + w * 0.32), f(h * 0.9), f(w - 1), f(h * 0.75), f(w - 2), f(h * 0.55)),
                 "none", sw=2.5, op=1, stroke=fur)
    if paws:
        body += ellipse(cx - w * 0.14, h - 2.5, w * 0.1, 2, paws, sw=0.8, op=0.7)
        body += ellipse(cx + w * 0.14, h - 2.5, w * 0.1, 2, paws, sw=0.8, op=0.7)
        body += ellipse(cx, h * 0.62, w * 0.14, h * 0.12, paws)
    # ears and head
    body += poly([(cx - head_r, head_y - 1), (cx - head_r * 0.85, 1), (cx - head_r * 0.15, head_y - head_r * 0.7)], fur,
                 sw=1, op=0.8)
    body += poly([(cx + head_r, head_y - 1), (cx + head_r * 0.85, 1), (cx + head_r * 0.15, head_y - head_r * 0.7)], fur,
                 sw=1, op=0.8)
    body += ellipse(cx, head_y + 1, head_r * 1.1, head_r, fur, sw=1, op=0.8)
    body += ellipse(cx, head_y + head_r * 0.4, head_r * 0.55, head_r * 0.4, face)
    body += ellipse(cx - head_r * 0.42, head_y, 1.6, 2, eyes)
    body += ellipse(cx + head_r * 0.42, head_y, 1.6, 2, eyes)
    body += circle(cx - head_r * 0.42, head_y, 0.7, OL)
    body += circle(cx + head_r * 0.42, head_y, 0.7, OL)
    body += poly([(cx - 1.2, head_y + head_r * 0.3), (cx + 1.2, head_y + head_r * 0.3), (cx, head_y + head_r * 0.45)],
                 "#d98b8b")
    svg(name, w, h, body)


def flower(name="Flower", w=25, h=38):
    """A rooftop garden tulip."""
    body = path("M12.5 37 C12 28 13 22 12.5 16", "none", sw=2, op=1, stroke="#4e8a47")
    body += path("M12.5 32 C6 30 3 24 4 20 C9 22 12 26 12.5 30 Z", "#6aa35c", sw=1, op=0.6)
    body += path("M12.5 28 C18 27 21 22 21 18 C16 19 13 23 12.5 26 Z", "#5e9852", sw=1, op=0.6)
    body += path("M6 5 L9 9 L12.5 2 L16 9 L19 5 L19 12 C19 17 6 17 6 12 Z", "#e2607a", sw=1, op=0.7)
    body += path("M8 8 L9 12 C9 14 10 15 11 15", "none", sw=1, op=0.6, stroke="#f7a5b5")
    svg(name, w, h, body)


# --------------------------------------------------------------------------------------------

def build():
    brick_tile("Brick", 304, 220, 10, 76, "#9d5843", "#86675b", seed=13)
    steel_bay_tile("Brick2", 304, 221, 3, 2, "#98a9ba", "#556473", "#717f8d", "#828e9a")
    glass_tile()
    top_cap()
    sash_window("Window5", 58, 82, "#d9d2c6", "#5f7a8f")
    sash_window("Window7", 65, 131, "#7b8791", "#566e82")
    wide_window("Window2", "display")
    wide_window("Window3", "blinds")
    wide_window("Window6", "lit")
    door_alley()
    door_metal()
    door_house()
    door_glass()
    exit_sign()
    cleaver, tooth, shirt, pizza, scissors = icons()
    store_sign("StoreSignButcher", "BUTCHER", "#9a3b34", "#fbeee4", cleaver)
    store_sign("StoreSignDentist", "DENTIST", "#3f77a6", "#ffffff", tooth)
    store_sign("StoreSignLaundry", "LAUNDRY", "#2f8c8c", "#ffffff", shirt)
    store_sign("StoreSignPizza", "PIZZA", "#3f7a3a", "#fff4d6", pizza)
    store_sign("StoreSignTailor", "TAILOR", "#6b4a86", "#f4ecf7", scissors)
    water_tower()
    background_fence()
    background_bushes()
    house("House1", "#a9c4d6", "#6d6a78", "#f1ede4", "hip", 1)
    house("House2", "#e6d69c", "#7a6658", "#f4f0e6", "flat", 2)
    house("House3", "#b3d1ae", "#5f6e78", "#f1ede4", "mansard", 3)
    house("House4", "#e2b8b2", "#6e5f62", "#f4efe6", "gable", 4)
    crane()
    rope()
    low_rise()
    sign_908()
    poster("MissingCatPoster", 30, 37, "#e4ded0", "#6f675c", -3, True, False)
    poster("MissingCatPoster2", 29, 37, "#dcd5b4", "#6a6252", 2.5, False, True)
    poster("MissingCatPoster3", 23, 33, "#d5d9d8", "#5f666a", -2, True, True)
    taxi_cat("Cat2LZ", 26, 27, "#d9893b", "#f1c891", None, "#8fbf4a")
    taxi_cat("Cat3LZ", 29, 43, "#2b2628", "#3a3436", "#f2efe9", "#e8c53a")
    flower()


def main():
    build()
    os.makedirs(OUT, exist_ok=True)
    for name, (w, h, t) in sorted(FILES.items()):
        target = os.path.join(OUT, name + ".svg")
        # never replace a drawing that this script did not write
        if os.path.exists(target):
            with open(target) as old:
                ours = MARK in old.read()
        else:
            ours = True
        if not ours:
            print("skipping %s: not written by this script" % target, file=sys.stderr)
            continue
        with open(os.path.join(OUT, name + ".svg"), "w") as fh:
            fh.write(t)
    if "-v" in sys.argv:
        for name, (w, h, _) in sorted(FILES.items()):
            print("%s %dx%d" % (name, w, h))


if __name__ == "__main__":
    main()
