"""Still images of the placed level objects. The standing surfaces sit exactly where the bodies put
them (offsets from the image centre, y down):
  Ledge 68x21: top at -8           Light: cap top at -52 (sheet, see sheets.py)
  SecurityCamera 45x52: top at -23 Tree 284x293: canopy top at -115 (x -115..115)
  Tree2 241x285: top at -114 (x -95..75)   Ground 600x250: pavement top at -122
  WindowWash 110x240: plank 113..120 below  Beam, BeamLZ 200x396: plank 175..200 below
  Awning1 98x62: top at -22        Awning3/4 307x131: top at -48
  HouseRoof 245x116: ridge at -56, eaves at +57
"""
import math
from svglib import (OUT, doc, write, sw_for, poly, path, rect, ell, line, g, hazard_stripes, zigzag,
                    bolt, Rand, f2, pts)

S = "Sprites/"


def img(name, w, h, body, note="", defs=""):
    write(S + name + ".svg", doc(w, h, body, note or f"{name}, {w}x{h}.", defs))


# ---------------------------------------------------------------- perches

def ledge():
    w, h = 68, 21  # centre y 10.5; standing strip y 2.5..6.5
    b = [rect(1, 13, 66, 3, "#000", 0, stroke="none", extra='opacity="0.18"'),
         poly([(0.5, 2.5), (67.5, 2.5), (67.5, 8.5), (0.5, 8.5)], "#e4d6bd", 1),
         line(2, 3.7, 66, 3.7, "#fff8e8", 1),
         poly([(2, 8.5), (66, 8.5), (64, 13), (4, 13)], "#b59f80", 1),
         poly([(8, 13), (14, 13), (12, 20), (10, 20)], "#9c8668", 1),
         poly([(54, 13), (60, 13), (58, 20), (56, 20)], "#9c8668", 1)]
    img("Ledge", w, h, "".join(b), "Ledge 68x21: stone sill, flat top at y 2.5 (8 above the centre).")


def security_camera():
    w, h = 45, 52  # centre (22.5, 26); top strip x 7.5..42.5, y 3..12
    b = [rect(33, 36, 10, 15, "#7c8790", 2, 1),  # wall plate
         path("M36,16 L36,38", "none", 4, "#5a636b"),
         poly([(7.5, 3), (42.5, 3), (42.5, 15), (7.5, 15)], "#e3e8ec", 2),
         line(9, 4.6, 41, 4.6, "#ffffff", 1.5),
         rect(7.5, 11, 35, 4, "#b7c0c7", 0, stroke="none"),
         poly([(7.5, 5), (1.5, 7), (1.5, 13), (7.5, 15)], "#5a636b", 2),
         ell(3, 10, 1.6, 2.5, "#2d3b48", 1),
         ell(38, 9, 1.6, 1.6, "#ff3030", 0.8),
         rect(7.5, 2, 35, 1, "none", 0, stroke="none")]
    img("SecurityCamera", w, h, "".join(b), "SecurityCamera 45x52: flat housing top at y 3 (23 above the centre).")


def tree(name, w, h, top, xl, xr, seed):
    cx = w / 2
    r = Rand(seed)
    b = []
    # trunk and a couple of boughs
    b.append(path(f"M{cx - 16},{h} C{cx - 12},{h - 60} {cx - 14},{top + 130} {cx - 30},{top + 70} "
                  f"L{cx - 18},{top + 70} C{cx - 6},{top + 110} {cx},{top + 110} {cx + 6},{top + 70} "
                  f"L{cx + 18},{top + 70} C{cx + 12},{top + 120} {cx + 14},{h - 60} {cx + 18},{h} Z",
                  "#7a5232", 2))
    b.append(path(f"M{cx + 2},{h - 4} C{cx + 6},{h - 60} {cx + 4},{top + 140} {cx + 10},{top + 95}",
                  "none", 3, "#a8754a"))
    # canopy: a flat trimmed top at `top` from xl to xr, billowing below
    bottom = top + 150
    d = [f"M{xl},{top}", f"L{xr},{top}"]
    d.append(f"C{xr + 22},{top + 6} {xr + 26},{top + 60} {xr + 8},{top + 84}")
    d.append(f"C{xr + 20},{top + 112} {xr - 20},{bottom + 10} {xr - 50},{bottom - 6}")
    d.append(f"C{xr - 80},{bottom + 22} {cx + 20},{bottom + 10} {cx},{bottom}")
    d.append(f"C{cx - 30},{bottom + 18} {xl + 40},{bottom + 16} {xl + 34},{bottom - 10}")
    d.append(f"C{xl - 6},{bottom - 4} {xl - 26},{top + 90} {xl - 8},{top + 70}")
    d.append(f"C{xl - 28},{top + 50} {xl - 20},{top + 6} {xl},{top} Z")
    cd = " ".join(d)
    b.append(path(cd, "#4f9a3c", 2))
    # one soft shade along the bottom, one highlight under the top
    b.append(f'<clipPath id="cl{name}"><path d="{cd}"/></clipPath>')
    b.append(f'<g clip-path="url(#cl{name})">')
    b.append(ell(cx + 10, bottom + 8, (xr - xl) * 0.7, 50, "#3b7c2d", 0, stroke="none"))
    for i in range(26):
        x = xl + r.next() * (xr - xl)
        y = top + 26 + r.next() * 110
        b.append(ell(x, y, 10 + r.next() * 8, 6 + r.next() * 5, "#62b04a" if i % 3 else "#3f8531", 0,
                     stroke="none"))
    b.append(rect(xl - 30, top, xr - xl + 60, 12, "#8fd16b", 0, stroke="none"))
    b.append("</g>")
    b.append(path(cd, "none", 2))
    b.append(line(xl + 3, top + 2.5, xr - 3, top + 2.5, "#c4f09d", 2))
    img(name, w, h, "".join(b), f"{name} {w}x{h}: trimmed flat canopy top at y {top} from x {xl} to {xr}.")


def ground():
    """The street, where the van waits: a kerb along the top (its top is the surface the body
    gives, 122 above the centre), a gutter, then the asphalt of the road with its edge line, a
    dashed centre line and worn tyre tracks. The levels show only the top 70 or so, often less,
    so the road's markings sit high; the rest runs on below the level."""
    w, h = 600, 250  # centre y 125; kerb top at y 3
    asphalt, asphalt_lo = "#41454c", "#373a40"
    b = [rect(0, 12, w, h - 12, asphalt, 0, stroke="none"),
         rect(0, 120, w, h - 120, asphalt_lo, 0, stroke="none")]
    r = Rand(9)
    for i in range(70):  # grit and patches
        x, y = r.next() * w, 22 + r.next() * 220
        b.append(ell(x, y, 1 + r.next() * 2.5, 0.6 + r.next(), "#585d65" if i % 2 else "#2f3237", 0, stroke="none"))
    for y in (24, 50, 84):  # worn tyre tracks
        b.append(rect(0, y, w, 6, "#000", 0, stroke="none", extra='opacity="0.1"'))
    b.append(rect(0, 17.5, w, 2.5, "#e9e6dc", 0, stroke="none", extra='opacity="0.9"'))  # edge line
    for x in range(10, w, 100):  # the centre line, dashed
        b.append(rect(x, 37, 56, 4.5, "#f2c84b", 0, stroke="none"))
    b.append(rect(0, 150, w, 3, "#e9e6dc", 0, stroke="none", extra='opacity="0.5"'))  # far edge line
    # the gutter along the kerb, with a grating now and then
    b.append(rect(0, 10, w, 4.5, "#55595f", 0, stroke="none"))
    b.append(line(0, 14.5, w, 14.5, "#2b2e33", 1.2))
    for x in (150, 450):
        b.append(rect(x - 14, 10.5, 28, 4, "#2b2e33", 1, 1))
        for k in range(5):
            b.append(line(x - 11 + k * 5.5, 11.2, x - 11 + k * 5.5, 13.8, "#6d727a", 1))
    # the kerb: a lit top face and a shaded front
    b.append(poly([(-2, 3), (w + 2, 3), (w + 2, 10), (-2, 10)], "#bdb8ae", 2))
    b.append(rect(0, 4, w, 2.5, "#e1ddd4", 0, stroke="none"))
    b.append(rect(0, 7, w, 2.5, "#9a958c", 0, stroke="none"))
    for x in range(0, w, 75):
        b.append(line(x + 37, 4, x + 37, 9.5, "#8c877e", 1.2))
    img("Ground", w, h, "".join(b), "Ground 600x250: the street; kerb top at y 3 (122 above the centre), the road below.")


def window_wash():
    w, h = 110, 240  # centre y 120; plank y 233..240, x 1..109
    b = [line(14, 0, 14, 206, "#6b5a48", 2), line(96, 0, 96, 206, "#6b5a48", 2),
         rect(8, 0, 12, 6, "#8d949b", 1.5), rect(90, 0, 12, 6, "#8d949b", 1.5),
         rect(6, 203, 98, 5, "#c0c7cc", 2, 1),  # top rail
         line(10, 208, 10, 233, OUT, 3), line(100, 208, 100, 233, OUT, 3), line(55, 208, 55, 233, OUT, 2),
         line(10, 220, 100, 220, "#c0c7cc", 2),
         rect(38, 222, 14, 11, "#3a8fd1", 1.5, 1),  # a bucket
         poly([(1, 233), (109, 233), (109, 239.5), (1, 239.5)], "#d98b2b", 2),
         line(3, 234.5, 107, 234.5, "#f7c27a", 1.5)]
    img("WindowWash", w, h, "".join(b), "WindowWash 110x240: plank from y 233 to the bottom (113 to 120 below the centre).")


def beam(name, lz):
    w, h = 200, 396  # centre y 198; plank y 373..396
    steel = "#e8a317" if lz else "#a5574a"
    hi = "#ffe27a" if lz else "#c98271"
    # The hook line drops straight to a ring just above the plank and a short bridle spreads from
    # it to the plank's ends, so the lower sides stay clear (the goal's EXIT sign hangs there).
    b = [line(98.5, 20, 98.5, 344, "#4a4440", 1.8), line(101.5, 20, 101.5, 344, "#4a4440", 1.8),
         line(100, 348, 12, 373, "#4a4440", 2.5), line(100, 348, 188, 373, "#4a4440", 2.5),
         ell(100, 346, 5, 4, "none", 2.5, "#4a4440"),
         ell(100, 16, 9, 9, "none", 3, "#4a4440"),
         path("M100,25 q-6,0 -6,-6", "none", 3, "#4a4440"),
         rect(90, 22, 20, 12, "#6a6360", 2, 2)]
    if lz:
        b.append(ell(100, 373, 95, 14, "#fff2a6", 0, stroke="none", extra='opacity="0.3"'))
    b.append(poly([(1, 373), (199, 373), (199, 395), (1, 395)], steel, 2))
    b.append(line(3, 375, 197, 375, hi, 2))
    b.append(rect(1, 380, 198, 9, "#000", 0, stroke="none", extra='opacity="0.15"'))
    for x in range(10, 200, 20):
        b.append(ell(x, 384, 2, 2, hi, 1))
    if lz:
        b.append(rect(70, 376, 60, 16, "#3fd36b", 1.5, 2))
        b.append(path("M88,384 l8,5 l14,-9", "none", 2.5, "#ffffff"))
    note = ("BeamLZ 200x396: the landing beam, plank top at y 373 (175 below the centre), lit and marked."
            if lz else "Beam 200x396: plank top at y 373 (175 below the centre).")
    img(name, w, h, "".join(b), note)


def gutter(name, w, h):
    sw = sw_for(w, h)
    b = [path(f"M0.5,1.5 L{w - 0.5},1.5 L{w - 0.5},{h * 0.45} Q{w - 0.5},{h - 0.5} {w - h * 0.5},{h - 0.5} "
              f"L{h * 0.5},{h - 0.5} Q0.5,{h - 0.5} 0.5,{h * 0.45} Z", "#9aa3a8", sw),
         rect(0.5, 1.5, w - 1, h * 0.22, "#d7dde0", sw),
         rect(2, h * 0.55, w - 4, h * 0.15, "#7d878d", 0, stroke="none")]
    for x in (w * 0.2, w * 0.8):
        b.append(line(x, h * 0.25, x, h - 1.5, "#6c767c", 1))
    img(name, w, h, "".join(b), f"{name} {w}x{h}: a length of rain gutter, flat lip along the top.")


def gutter_joint():
    w, h = 25, 20
    b = [path("M0.5,1.5 L24.5,1.5 L24.5,12 Q24.5,19.5 17,19.5 L8,19.5 Q0.5,19.5 0.5,12 Z", "#8e979c", 1),
         rect(0.5, 1.5, 24, 4, "#d7dde0", 1), ell(12.5, 12, 4, 3, "#6c767c", 1)]
    img("GutterJoint", w, h, "".join(b), "GutterJoint 25x20: a gutter elbow.")


def house_roof():
    w, h = 245, 116  # (1.5,115) (123.5,2) (243.5,115)
    tri = [(1.5, 115), (123.5, 2), (243.5, 115)]
    b = [f'<clipPath id="clRoof"><polygon points="{pts(tri)}"/></clipPath>',
         poly(tri, "#9b4a3a", 2), '<g clip-path="url(#clRoof)">']
    for i, y in enumerate(range(14, 116, 12)):
        b.append(line(0, y, w, y, "#7b3528", 1.5))
        off = 0 if i % 2 else 9
        for x in range(off, w, 18):
            b.append(line(x, y, x, y + 12, "#7b3528", 1))
    b.append(poly([(123.5, 2), (243.5, 115), (200, 115)], "#7b3528", 0, stroke="none", extra='opacity="0.45"'))
    b.append("</g>")
    b.append(poly(tri, "none", 2))
    b.append(path("M6,110 L123.5,6", "none", 2, "#c9705c"))
    img("HouseRoof", w, h, "".join(b), "HouseRoof 245x116: a gable, ridge at y 2, eaves at y 115.")


def awning(name, w, h, top, c1, c2, depth=None):
    # slanted canvas from the wall (top) down to a scalloped front; `depth` makes a shallow canvas
    # that ends with the body's bounce strip and leaves the lower part of the image clear, so a
    # window under the awning shows below its scallops
    front = h - 14 if depth is None else top + depth
    tip = h - 1 if depth is None else front + 9
    n = 7 if w < 150 else 11
    step = (w - 2) / n
    b = [f'<clipPath id="cl{name}"><polygon points="{pts([(1, top), (w - 1, top), (w - 1, front), (1, front)])}"/></clipPath>',
         f'<g clip-path="url(#cl{name})">']
    for i in range(n):
        b.append(rect(1 + i * step, top, step, front - top, c1 if i % 2 == 0 else c2, 0, stroke="none"))
    b.append(rect(1, (top + front) / 2, w - 2, (front - top) / 2, "#000", 0, stroke="none", extra='opacity="0.12"'))
    b.append("</g>")
    b.append(rect(1, top, w - 2, front - top, "none", 2))
    b.append(line(2, top + 2, w - 2, top + 2, "#ffffff", 2, 'opacity="0.8"'))
    sc = []
    for i in range(n):
        x0 = 1 + i * step
        sc.append(f"M{f2(x0)},{front} L{f2(x0 + step)},{front} Q{f2(x0 + step)},{f2(tip)} {f2(x0 + step / 2)},{f2(tip)} "
                  f"Q{f2(x0)},{f2(tip)} {f2(x0)},{front} Z")
        b.append(path(sc[-1], c1 if i % 2 == 0 else c2, 2))
    b.append(rect(0.5, top, w - 1, 3.5, "#5d5d5d", 1.5))
    img(name, w, h, "".join(b), f"{name} {w}x{h}: striped awning, flat top edge at y {top}"
        + ("." if depth is None else f", scallops end at y {f2(tip)}."))


def sat_dish(name, w, h, mirror):
    """A dish on a swivel mount. The rim lies along the body's long edge (SatDish faces the upper
    left, SatDish2 the upper right); the dish is bolted to the wall by a round plate at the image
    centre, the point the game turns it about when it wobbles, so a wobble swings the dish on its
    mount and the plate stays where it is."""
    if not mirror:
        a, bq = (11.5, 59.5), (59.5, 6.5)
    else:
        a, bq = (16, 1.5), (68, 53.5)
    hx, hy = w / 2, h / 2  # the turning point
    cx, cy = (a[0] + bq[0]) / 2, (a[1] + bq[1]) / 2
    ang = math.degrees(math.atan2(bq[1] - a[1], bq[0] - a[0]))
    ln = math.hypot(bq[0] - a[0], bq[1] - a[1]) / 2
    # the face's outward normal points up
    nx, ny = (-(bq[1] - a[1]), bq[0] - a[0])
    nl = math.hypot(nx, ny)
    nx, ny = nx / nl, ny / nl
    if ny > 0:
        nx, ny = -nx, -ny
    depth = ln * 0.38
    backx, backy = cx - nx * depth, cy - ny * depth
    ux, uy = (bq[0] - a[0]) / (2 * ln), (bq[1] - a[1]) / (2 * ln)
    # the bowl: half an ellipse from rim end to rim end, bulging behind the face
    bowl = [(cx + ux * ln * math.cos(t) - nx * depth * math.sin(t), cy + uy * ln * math.cos(t) - ny * depth * math.sin(t))
            for t in (math.pi * k / 24 for k in range(25))]
    bolts = "".join(ell(hx + 7 * math.cos(math.radians(k * 90 + 45)), hy + 7 * math.sin(math.radians(k * 90 + 45)),
                        1.3, 1.3, "#d6dde1", 0.8) for k in range(4))
    b = [ell(hx + 1.5, hy + 2, 11.5, 11.5, "#000", 0, stroke="none", extra='opacity="0.18"'),  # its shadow on the wall
         ell(hx, hy, 11, 11, "#8d979e", 2), ell(hx, hy, 8, 8, "none", 1, "#b5bec4"), bolts,
         path(f"M{f2(hx)},{f2(hy)} L{f2(backx)},{f2(backy)}", "none", 7, OUT),
         path(f"M{f2(hx)},{f2(hy)} L{f2(backx)},{f2(backy)}", "none", 4, "#6c767d"),
         ell(hx, hy, 4.5, 4.5, "#5a636b", 1.5),
         poly(bowl, "#b9c2c8", 2),
         g(ell(0, 0, ln, ln * 0.22, "#eef2f4", 2), f"translate({f2(cx)},{f2(cy)}) rotate({f2(ang)})"),
         g(ell(-ln * 0.25, -ln * 0.05, ln * 0.45, ln * 0.08, "#ffffff", 0, stroke="none", extra='opacity="0.8"'),
           f"translate({f2(cx)},{f2(cy)}) rotate({f2(ang)})"),
         line(cx, cy, cx + nx * 22, cy + ny * 22, "#5a636b", 2),
         ell(cx + nx * 23, cy + ny * 23, 3.5, 3.5, "#f0f0f0", 1.5)]
    img(name, w, h, "".join(b), f"{name} {w}x{h}: a dish on a round wall mount at the centre, where it turns.")


def ivy():
    w, h = 62, 167  # triangle (5,166.5) (31,26.5) (57,166.5)
    r = Rand(7)
    b = [path("M31,166 C26,130 36,90 31,26", "none", 2.5, "#5a4a2a"),
         path("M31,120 C20,110 14,130 10,150 M31,80 C40,92 48,120 52,150", "none", 2, "#5a4a2a")]
    leaves = []
    for i in range(46):
        t = r.next()
        y = 28 + t * 136
        half = 26 * (y - 26.5) / 140
        x = 31 + (r.next() * 2 - 1) * half
        s = 5 + t * 3
        col = "#3f8b3a" if i % 3 else "#62aa4c"
        leaves.append(g(path(f"M0,{-s} C{s},{-s} {s},{s * 0.4} 0,{s} C{-s},{s * 0.4} {-s},{-s} 0,{-s} Z", col, 1),
                        f"translate({f2(x)},{f2(y)}) rotate({int(r.next() * 360)})"))
    b += leaves
    img("Ivy", w, h, "".join(b), "Ivy 62x167: a climbing vine, narrowing to the top.")


# ---------------------------------------------------------------- goals

def bush(name, w, h, base, light, seed, flowers=False, low=None):
    """A bush filling its image; `low` draws it as a low shrub of that height at the image's foot,
    so a cat standing behind it keeps its head and ears in sight."""
    full = h
    if low is not None:
        h = low
    r = Rand(seed)
    b = []
    blobs = []
    n = max(3, int(w / 26))
    rr0 = min(h * 0.42, (w - 8) / (n + 1) * 1.05)
    for i in range(n):
        x = 4 + rr0 + (w - 8 - 2 * rr0) * (i / max(1, n - 1)) + (r.next() - 0.5) * 4
        blobs.append((x, h - rr0 - 2, rr0))
    # a crown of smaller blobs filling up to the top
    rows = max(1, int((h - 2 * rr0) / (rr0 * 0.9)) + 1)
    for j in range(rows):
        yy = h - rr0 - 2 - (j + 1) * (h - 2 * rr0 - 2) / rows
        k = max(1, n - 1 - (j if w > h else 0))
        for i in range(k):
            x = w / 2 + (i - (k - 1) / 2) * rr0 * 1.3 + (r.next() - 0.5) * 4
            blobs.append((x, max(yy, rr0 * 0.85 + 1.5), rr0 * 0.85))
    d = "".join(f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(rr)}"/>' for x, y, rr in blobs)
    d += f'<rect x="6" y="{f2(h * 0.55)}" width="{w - 12}" height="{f2(h * 0.45 - 1.5)}" rx="8"/>'
    b.append(f'<g fill="{OUT}" stroke="{OUT}" stroke-width="4">{d}</g>')
    b.append(f'<g fill="{base}">{d}</g>')
    b.append(f'<clipPath id="cl{name}">{d}</clipPath><g clip-path="url(#cl{name})">')
    b.append(rect(0, h * 0.7, w, h * 0.3, "#000", 0, stroke="none", extra='opacity="0.16"'))
    for x, y, rr in blobs:
        b.append(f'<circle cx="{f2(x - rr * 0.3)}" cy="{f2(y - rr * 0.35)}" r="{f2(rr * 0.45)}" fill="{light}"/>')
    b.append("</g>")
    if flowers:
        for i in range(9):
            x = 14 + r.next() * (w - 28)
            y = h * 0.25 + r.next() * h * 0.5
            b.append(g("".join(f'<circle cx="{f2(2.6 * math.cos(k * 1.2566))}" cy="{f2(2.6 * math.sin(k * 1.2566))}" '
                               f'r="2" fill="#ff8fc8" stroke="{OUT}" stroke-width="0.8"/>' for k in range(5))
                       + '<circle r="1.4" fill="#fff27a"/>', f"translate({f2(x)},{f2(y)})"))
    body = "".join(b) if full == h else g("".join(b), f"translate(0,{f2(full - h)})")
    img(name, w, full, body, f"{name} {w}x{full}: a bush" + ("." if full == h else f", {h} high at the foot."))


def dumpster():
    w, h = 146, 87  # walls x 7..13 and 133..139 from y 3.5 down; the floor is a separate body
    # The rim's lip runs along the very top of the image, where the levels stand the two lids'
    # hinges (2 to 4 below the image's top edge), so the lids sit on it.
    body = [(7, 5), (139, 5), (134, 79), (12, 79)]
    b = [poly(body, "#2fbf58", 2),
         poly([(16, 10), (130, 10), (128, 18), (18, 18)], "#6fe58f", 0, stroke="none"),
         poly([(13, 62), (133, 62), (134, 79), (12, 79)], "#1f8a3c", 0, stroke="none"),
         poly(body, "none", 2),
         rect(3, 0.5, 140, 6, "#249548", 2, 2),
         line(6, 2.3, 140, 2.3, "#6fe58f", 1.2),
         line(40, 22, 40, 72, "#1f8a3c", 2), line(73, 22, 73, 72, "#1f8a3c", 2), line(106, 22, 106, 72, "#1f8a3c", 2),
         ell(26, 82, 5, 5, "#3a3a3a", 2), ell(120, 82, 5, 5, "#3a3a3a", 2)]
    img("Dumpster", w, h, "".join(b), "Dumpster 146x87: open-topped bin, rim along the top edge, walls at the ends.")


def taxi_main():
    w, h = 358, 118  # the cat rides behind the open rear window around (222, 53)
    body = ("M8,70 C8,60 20,56 40,54 L92,50 C110,24 130,12 160,10 L262,10 C282,10 296,26 310,50 "
            "L340,54 C352,56 354,64 354,72 L354,98 C354,104 350,106 344,106 L14,106 C8,106 4,102 4,96 Z")
    win = "M112,50 C124,30 138,20 160,20 L188,20 L188,52 Z"
    opening = "M196,20 L258,20 C272,20 284,32 294,52 L196,52 Z"
    b = [f'<mask id="mTaxi"><rect width="{w}" height="{h}" fill="#fff"/><path d="{opening}" fill="#000"/></mask>',
         f'<g mask="url(#mTaxi)">',
         path(body, "#ffd21f", 2),
         rect(4, 78, 350, 14, "#2b2118", 0, stroke="none"),
         "".join(rect(6 + i * 14, 78 + (i % 2) * 7, 7, 7, "#ffffff", 0, stroke="none") for i in range(25)),
         path("M8,62 L350,62", "none", 2, "#e5a800"),
         path("M20,58 L90,54", "none", 3, "#fff3a8"),
         path(win, "#9fd4f0", 2), path("M130,26 L150,22", "none", 3, "#e8f7ff"),
         line(192, 10, 192, 104, "#e5a800", 2),
         rect(140, 64, 14, 4, OUT, 0, 2, stroke="none"), rect(250, 64, 14, 4, OUT, 0, 2, stroke="none"),
         "</g>",
         path(opening, "none", 2.5),
         rect(180, 0.5, 56, 10, "#ffffff", 2, 2),
         '<text x="208" y="8.6" font-family="League Spartan" font-weight="bold" font-size="9" '
         'text-anchor="middle" fill="#2b2118">TAXI</text>',
         rect(340, 60, 12, 8, "#fff7c2", 1.5, 2), rect(6, 62, 8, 8, "#ff5a3c", 1.5, 2),
         rect(2, 96, 40, 9, "#b8b8b8", 2, 3), rect(316, 96, 40, 9, "#b8b8b8", 2, 3)]
    img("TaxiMain", w, h, "".join(b), "TaxiMain 358x118: taxi body; the rear window is open so the cat shows through.")


def taxi_base():
    w, h = 319, 71  # the body covers all but the lowest 17 units; wheels and chassis show below it
    b = [ell(160, 66, 150, 5, "#000", 0, stroke="none", extra='opacity="0.25"'),
         rect(18, 40, 283, 18, "#3a3a3a", 2, 6)]
    for x in (70, 255):
        b.append(ell(x, 52, 16, 16, "#262626", 2))
        b.append(ell(x, 52, 8, 8, "#c9c9c9", 2))
        b.append(ell(x, 52, 2.5, 2.5, "#6d6d6d", 1))
    img("TaxiBase", w, h, "".join(b), "TaxiBase 319x71: the taxi's wheels and chassis, under TaxiMain.")


def window8():
    w, h = 65, 131  # goal: a tower window thrown open, warm light inside
    b = [rect(2, 2, 61, 127, "#5f6f7d", 2, 2),
         rect(8, 8, 49, 108, "#ffd86b", 2),
         f'<rect x="8" y="8" width="49" height="108" fill="url(#gw8)"/>',
         path("M8,8 C18,30 14,70 20,116 L8,116 Z", "#e2574c", 1.5),
         path("M57,8 C48,34 52,80 46,116 L57,116 Z", "#e2574c", 1.5),
         ell(32, 98, 12, 4, "#c98b3a", 1),
         rect(0, 114, 65, 8, "#9aa7b2", 2, 1), line(2, 116, 63, 116, "#dce3e8", 1.5)]
    defs = ('<radialGradient id="gw8" cx="0.5" cy="0.45" r="0.6"><stop offset="0" stop-color="#fffbe0"/>'
            '<stop offset="1" stop-color="#ffc94a" stop-opacity="0"/></radialGradient>')
    img("Window8", w, h, "".join(b), "Window8 65x131: an open, lit window; the cat climbs in.", defs)


def rail_fence(name, w, h):
    """A post-and-rail fence of weathered boards: stout posts and three rails with open space
    between, so that whatever stands behind it (the hiding-place bush of level 11) still shows."""
    wood, dark_wood = "#b98a5a", "#8f6840"
    b = []
    for i, y in enumerate((h * 0.2, h * 0.47, h * 0.74)):
        b.append(rect(0, y, w, 7, dark_wood if i % 2 else wood, 1.5))
    n = 7
    for i in range(n):
        x = 4 + i * (w - 22) / (n - 1)
        b.append(path(f"M{f2(x)},{h - 1} L{f2(x)},6 L{f2(x + 7)},1.5 L{f2(x + 14)},6 L{f2(x + 14)},{h - 1} Z", wood, 1.5))
        b.append(rect(x + 3, 10, 2, h - 16, dark_wood, 0, stroke="none", extra='opacity="0.5"'))
    img(name, w, h, "".join(b), f"{name} {w}x{h}: a post-and-rail fence; the open rails show what stands behind.")


def fence(name, w, h):
    posts = []
    n = 23
    step = w / n
    for i in range(n):
        x = i * step + 2
        pw = step - 5
        posts.append(path(f"M{f2(x)},{h - 1} L{f2(x)},{f2(8 if h < 80 else 10)} L{f2(x + pw / 2)},1.5 "
                          f"L{f2(x + pw)},{f2(8 if h < 80 else 10)} L{f2(x + pw)},{h - 1} Z",
                          "#f4efe6" if name == "Fence" else "#b98a5a", 1.5))
    rail = "#d9d2c5" if name == "Fence" else "#8f6840"
    b = [rect(0, h * 0.3, w, 6, rail, 1.5), rect(0, h * 0.72, w, 6, rail, 1.5)] + posts
    img(name, w, h, "".join(b), f"{name} {w}x{h}: a garden fence.")


def flower2():
    w, h = 25, 40  # the pot fills the body (lower half)
    b = [path("M12.5,21 C12,14 13,10 12.5,8", "none", 1.2, "#3f8b3a"),
         ell(9, 15, 3, 1.5, "#4f9a3c", 0.8), ell(16, 13, 3, 1.5, "#4f9a3c", 0.8)]
    for k in range(6):
        a = k * math.pi / 3
        b.append(ell(12.5 + 3.5 * math.cos(a), 6 + 3.5 * math.sin(a), 2.6, 2.6, "#ff7a59", 0.8))
    b.append(ell(12.5, 6, 2.2, 2.2, "#ffe15a", 0.8))
    b.append(poly([(1.5, 20), (23.5, 20), (20, 39.5), (5, 39.5)], "#c9663a", 1))
    b.append(rect(0.5, 20, 24, 4.5, "#e07e50", 1))
    img("Flower2", w, h, "".join(b), "Flower2 25x40: a potted flower; the pot is the lower half.")


def fog(name, w, h, seed):
    """A soft bank of fog: blurred puffs, thickest in the middle, under a mask that fades it to
    nothing well before every edge, so neither its sides nor its corners show."""
    r = Rand(seed)
    blobs = []
    for i in range(20):
        x = w * (0.16 + 0.68 * r.next())
        y = h * (0.34 + 0.32 * r.next())
        blobs.append(ell(x, y, w * (0.11 + 0.09 * r.next()), h * (0.12 + 0.1 * r.next()), "#ffffff", 0, stroke="none"))
    haze = ell(w / 2, h / 2, w * 0.44, h * 0.26, "#ffffff", 0, stroke="none")
    b = (f'<g mask="url(#fade{name})"><g filter="url(#blur{name})" opacity="0.35">{haze}</g>'
         f'<g filter="url(#blur{name})" opacity="0.72">{"".join(blobs)}</g></g>')
    defs = (f'<filter id="blur{name}" filterUnits="userSpaceOnUse" x="0" y="0" width="{w}" height="{h}">'
            f'<feGaussianBlur stdDeviation="{f2(h / 14)}"/></filter>'
            f'<radialGradient id="fadeg{name}"><stop offset="0" stop-color="#fff"/>'
            f'<stop offset="0.62" stop-color="#fff"/><stop offset="0.98" stop-color="#000"/></radialGradient>'
            f'<mask id="fade{name}" maskUnits="userSpaceOnUse" x="0" y="0" width="{w}" height="{h}">'
            f'<rect width="{w}" height="{h}" fill="url(#fadeg{name})"/></mask>')
    img(name, w, h, b, f"{name} {w}x{h}: a soft bank of fog, faded out towards every edge.", defs)


# ---------------------------------------------------------------- hazards

def wire_across():
    w, h = 139, 32
    b = [path("M6,10 Q69.5,30 133,10", "none", 3.5, OUT),
         path("M6,10 Q69.5,30 133,10", "none", 1.5, "#5a4a3a"),
         hazard_stripes(1, 4, 10, 12, "hzWA1", 6, 1.5), hazard_stripes(128, 4, 10, 12, "hzWA2", 6, 1.5),
         hazard_stripes(58, 15, 22, 8, "hzWA3", 6, 1.5)]
    b.append(bolt(zigzag(30, 15, 44, 22, 4, 3, 11), 1.6))
    b.append(bolt(zigzag(96, 22, 110, 15, 4, 3, 12), 1.6))
    img("WireAcross", w, h, "".join(b), "WireAcross 139x32: a live overhead cable with warning sleeves and sparks.")


def wire_up():
    w, h = 14, 119
    b = [line(7, 0, 7, 119, OUT, 3.5), line(7, 0, 7, 119, "#5a4a3a", 1.5),
         hazard_stripes(2.5, 2, 9, 14, "hzWU1", 6, 1), hazard_stripes(2.5, 52, 9, 16, "hzWU2", 6, 1),
         hazard_stripes(2.5, 103, 9, 14, "hzWU3", 6, 1),
         bolt(zigzag(7, 22, 7, 46, 5, 4, 21), 1.4), bolt(zigzag(7, 74, 7, 98, 5, 4, 22), 1.4)]
    img("WireUp", w, h, "".join(b), "WireUp 14x119: a live hanging cable with warning sleeves and sparks.")


def all_objects():
    ledge()
    security_camera()
    tree("Tree", 284, 293, 31.5, 27, 257, 3)
    tree("Tree2", 241, 285, 28.5, 25.5, 195.5, 4)
    ground()
    window_wash()
    beam("Beam", False)
    beam("BeamLZ", True)
    gutter("GutterLg", 147, 19)
    gutter("GutterMed", 78, 18)
    gutter("GutterSm", 38, 15)
    gutter_joint()
    house_roof()
    awning("Awning1", 98, 62, 9, "#e2473b", "#fbf3e4", depth=18)
    awning("Awning3", 307, 131, 17.5, "#2f9e6a", "#fbf3e4")
    awning("Awning4", 307, 131, 17.5, "#3b6fc4", "#fbf3e4")
    sat_dish("SatDish", 79, 101, False)
    sat_dish("SatDish2", 78, 101, True)
    ivy()
    bush("Bush1", 70, 47, "#4e7f42", "#5f9150", 1, low=22)
    bush("Bush2", 74, 115, "#4a7a3f", "#5b8c4d", 2)
    bush("Bush3", 101, 69, "#4e7f42", "#5f9150", 3)
    bush("Bush4", 130, 57, "#4a7a3f", "#5b8c4d", 4)
    bush("Bush5", 146, 87, "#46c24a", "#8ef07a", 5, flowers=True)
    dumpster()
    taxi_main()
    taxi_base()
    window8()
    fence("Fence", 506, 64)
    rail_fence("Fence2", 506, 107)
    flower2()
    fog("Fog1", 753, 387, 1)
    fog("Fog2", 835, 419, 2)
    fog("Fog3", 855, 485, 3)
    wire_across()
    wire_up()
    # Window5 is also the facade tile; the facade art provides it.
