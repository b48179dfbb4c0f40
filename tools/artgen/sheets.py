"""Sprite sheets of the animated level objects (coins, lamps, arcs, sparks, gusts, windows, sewers,
birds, vents, dumpster lids, transformer boxes). Each sheet's layout is written at the top of its SVG."""
import math
from svglib import (OUT, sheet, write, poly, path, rect, ell, line, g, hazard_stripes, zigzag, bolt,
                    Rand, f2, pts)
import catdraw

S = "Sprites/"


def put(name, fw, fh, frames, cols, note="", defs=""):
    write(S + name + ".svg", sheet(fw, fh, frames, cols, note, defs))


def light():
    # 78x108, cap top strip y 2..12 from x 19 to 59 (52 above the centre)
    def frame(lit):
        b = []
        if lit:
            b.append(ell(39, 24, 34, 30, "url(#glow)", 0, stroke="none"))
        b += [path("M39,30 L39,106", "none", 5, OUT), path("M39,30 L39,106", "none", 2.5, "#3e5c4a"),
              rect(31, 98, 16, 9, "#3e5c4a", 2, 2),
              poly([(24, 12), (54, 12), (49, 28), (29, 28)], "#fff6b0" if lit else "#c9c6b4", 2),
              line(33, 14, 31, 26, "#ffffff" if lit else "#e6e3d6", 2),
              poly([(19, 2), (59, 2), (59, 9), (54, 12), (24, 12), (19, 9)], "#3e5c4a", 2),
              line(21, 3.6, 57, 3.6, "#6f9a7e", 1.5),
              rect(34, 28, 10, 4, "#3e5c4a", 2, 1)]
        return "".join(b)
    defs = ('<radialGradient id="glow"><stop offset="0" stop-color="#fff7b0" stop-opacity="0.95"/>'
            '<stop offset="1" stop-color="#ffd84a" stop-opacity="0"/></radialGradient>')
    put("Light", 78, 108, [frame(False), frame(True)], 2,
        "Frame 1 the lamp off, frame 2 lit; flat cap top at y 2 (52 above the centre).", defs)


def cat_coin():
    # three poster designs of five frames: row 1 the grey tabby, row 2 the black cat, row 3 the ginger
    frames = []
    for pal in (catdraw.PAL[1], catdraw.PAL[3], catdraw.PAL[2]):
        for k, ang in enumerate((-9, -4.5, 0, 4.5, 9)):
            shine = k == 2
            c = [rect(-15, -20, 30, 38, "#fbf6e8", 1.5, 1), rect(-15, -20, 30, 6, "#ff5f4a", 0, stroke="none"),
                 '<text x="0" y="-15.5" font-family="League Spartan" font-weight="bold" font-size="5" '
                 'text-anchor="middle" fill="#ffffff">MISSING</text>',
                 rect(-15, -20, 30, 38, "none", 1.5, 1),
                 rect(-11, -12, 22, 20, "#bfe3f5", 1),
                 g(catdraw.head(pal, 0, 0, 0.62), "translate(0,0)"),
                 line(-10, 12, 10, 12, "#9a8f7a", 1), line(-10, 15, 6, 15, "#9a8f7a", 1),
                 ell(0, -21, 2.2, 2.2, "#e04040", 1)]
            if shine:
                c.append(poly([(-15, 4), (-8, -20), (-3, -20), (-10, 4)], "#ffffff", 0, stroke="none",
                              extra='opacity="0.45"'))
            frames.append(g("".join(c), f"translate(18.5,25) rotate({ang})"))
    put("CatCoin", 37, 48, frames, 5,
        "Rows: frames 1-5 grey tabby poster, 6-10 black cat poster, 11-15 ginger poster; each row sways.")


def elec_arc(name, vertical):
    fw, fh = (29, 124) if vertical else (124, 29)
    frames = []
    for k in range(8):
        on = k < 6
        b = []
        if vertical:
            if on:
                b.append(ell(14.5, 62, 12, 48, "#41b8ff", 0, stroke="none", extra='opacity="0.18"'))
                b.append(bolt(zigzag(14.5, 16, 14.5, 108, 9, 5.5, 40 + k), 2.4))
                b.append(bolt(zigzag(14.5, 20, 14.5, 104, 6, 7, 60 + k), 1.2))
            b += [hazard_stripes(4, 1, 21, 10, f"hz{name}{k}a", 7, 1.5), rect(11, 11, 7, 6, "#7b848b", 1.5),
                  hazard_stripes(4, 113, 21, 10, f"hz{name}{k}b", 7, 1.5), rect(11, 107, 7, 6, "#7b848b", 1.5)]
        else:
            if on:
                b.append(ell(62, 14.5, 48, 12, "#41b8ff", 0, stroke="none", extra='opacity="0.18"'))
                b.append(bolt(zigzag(16, 14.5, 108, 14.5, 9, 5.5, 40 + k), 2.4))
                b.append(bolt(zigzag(20, 14.5, 104, 14.5, 6, 7, 60 + k), 1.2))
            b += [hazard_stripes(1, 4, 10, 21, f"hz{name}{k}a", 7, 1.5), rect(11, 11, 6, 7, "#7b848b", 1.5),
                  hazard_stripes(113, 4, 10, 21, f"hz{name}{k}b", 7, 1.5), rect(107, 11, 6, 7, "#7b848b", 1.5)]
        frames.append("".join(b))
    put(name, fw, fh, frames, 8, "Frames 1-6 the arc burning, 7-8 the arc off (electrodes only).")


def electricity():
    frames = []
    for k in range(12):
        r = Rand(100 + k)
        b = [ell(25, 25.5, 16 + (k % 3) * 2, 16 + (k % 3) * 2, "#41b8ff", 0, stroke="none", extra='opacity="0.25"'),
             ell(25, 25.5, 7, 7, "#eaffff", 0, stroke="none", extra='opacity="0.9"')]
        for j in range(5):
            a = r.next() * 2 * math.pi
            ln = 14 + r.next() * 9
            b.append(bolt(zigzag(25, 25.5, 25 + ln * math.cos(a), 25.5 + ln * math.sin(a), 4, 3, k * 10 + j), 1.8))
        frames.append("".join(b))
    put("Electricity", 50, 51, frames, 12, "Frames 1-12 a crackling spark, every frame different.")


def trans_box():
    frames = []
    for k in range(8):
        b = [rect(22, 30, 78, 96, "#7d8f86", 2, 3), rect(22, 30, 14, 96, "#93a69c", 0, stroke="none"),
             rect(22, 30, 78, 96, "none", 2, 3),
             hazard_stripes(22, 100, 78, 14, f"hzTB{k}", 10, 2),
             poly([(50, 48), (70, 48), (61, 62), (72, 62), (52, 88), (57, 68), (47, 68)], "#f6c90e", 2),
             rect(30, 18, 10, 12, "#d9d2c5", 2, 2), rect(56, 18, 10, 12, "#d9d2c5", 2, 2),
             rect(82, 18, 10, 12, "#d9d2c5", 2, 2)]
        r = Rand(200 + k)
        tips = [(35, 18), (61, 18), (87, 18)]
        a, bq = tips[k % 3], tips[(k + 1) % 3]
        b.append(bolt(zigzag(a[0], a[1], bq[0], bq[1] - 1, 6, 6, 300 + k), 2.2))
        if k % 2 == 0:
            b.append(bolt(zigzag(tips[(k + 2) % 3][0], 18, tips[(k + 2) % 3][0] + (r.next() - 0.5) * 30, 3, 4, 4, 400 + k), 1.6))
        frames.append("".join(b))
    put("TransBox", 122, 131, frames, 8, "Frames 1-8 a humming transformer box, sparks jumping between its bushings.")


def wind_gust(name, right):
    frames = []
    for k in range(15):
        off = k < 13
        phase = k / 13
        b = []
        for j, (y, amp, ln) in enumerate(((20, 6, 110), (38, 8, 140), (56, 6, 100))):
            x0 = ((phase * 175 + j * 45) % 175) - 60
            op = 0.85 if off else 0.25
            d = (f"M{f2(x0)},{y} C{f2(x0 + ln * 0.3)},{y - amp} {f2(x0 + ln * 0.6)},{y + amp} {f2(x0 + ln)},{y} "
                 f"c10,-2 12,-12 2,-13 c-6,0 -7,6 -3,8")
            b.append(f'<path d="{d}" fill="none" stroke="#5f8fb5" stroke-width="5" stroke-linecap="round" opacity="{op * 0.5}"/>')
            b.append(f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="{op}"/>')
            b.append(f'<path d="{d}" transform="translate(175,0)" fill="none" stroke="#ffffff" stroke-width="2.5" '
                     f'stroke-linecap="round" opacity="{op}"/>')
        body = "".join(b)
        frames.append(body if right else g(body, "translate(175,0) scale(-1,1)"))
    put(name, 175, 75, frames, 5,
        "Frames 1-13 the gust streaming " + ("right" if right else "left") + ", 14-15 faint (gust off).")


def cat_lady(cx, top, scale, reach):
    """The window's cat lady: grey bun, glasses, pink cardigan; reach 0..1 stretches her arms out."""
    s = scale
    arm = 8 + reach * 14
    b = [path(f"M{f2(cx - 13 * s)},{f2(top + 60 * s)} C{f2(cx - 14 * s)},{f2(top + 30 * s)} {f2(cx + 14 * s)},{f2(top + 30 * s)} "
              f"{f2(cx + 13 * s)},{f2(top + 60 * s)} Z", "#e86aa0", 1.5),
         ell(cx, top + 20 * s, 9 * s, 10 * s, "#f3c8a4", 1.5),
         ell(cx, top + 9 * s, 9.5 * s, 5 * s, "#d7d7d7", 1.5), ell(cx, top + 4 * s, 4.5 * s, 4 * s, "#d7d7d7", 1.5),
         ell(cx - 3.8 * s, top + 20 * s, 2.8 * s, 2.8 * s, "none", 1.2), ell(cx + 3.8 * s, top + 20 * s, 2.8 * s, 2.8 * s, "none", 1.2),
         path(f"M{f2(cx - 3 * s)},{f2(top + 26 * s)} q{f2(3 * s)},{f2(2 * s)} {f2(6 * s)},0", "none", 1.2),
         path(f"M{f2(cx - 10 * s)},{f2(top + 38 * s)} L{f2(cx - 10 * s - arm * s)},{f2(top + 38 * s + (1 - reach) * 14 * s)}",
              "none", 5 * s, "#e86aa0"),
         path(f"M{f2(cx + 10 * s)},{f2(top + 38 * s)} L{f2(cx + 10 * s + arm * s)},{f2(top + 38 * s + (1 - reach) * 14 * s)}",
              "none", 5 * s, "#e86aa0"),
         ell(cx - 10 * s - arm * s, top + 38 * s + (1 - reach) * 14 * s, 3.2 * s, 3.2 * s, "#f3c8a4", 1),
         ell(cx + 10 * s + arm * s, top + 38 * s + (1 - reach) * 14 * s, 3.2 * s, 3.2 * s, "#f3c8a4", 1)]
    return "".join(b)


def window_sheet(name, fw, fh, frame_col, wall_glass):
    frames = []
    m = 5
    iw, ih = fw - 2 * m, fh - 2 * m - 8
    for k in range(4):
        # k 0..2: opening (a third, two thirds, wide open); k 3: closed
        open_ = (k + 1) / 3 if k < 3 else 0
        b = [rect(1.5, 1.5, fw - 3, fh - 10, frame_col, 2, 2),
             rect(m, m, iw, ih, "#3b2f3a" if open_ else wall_glass, 2)]
        if open_:
            b.append(rect(m, m, iw, ih, "#f2b45a", 0, stroke="none", extra=f'opacity="{0.25 + 0.35 * open_}"'))
            b.append(f'<clipPath id="cl{name}{k}"><rect x="{m}" y="{m}" width="{iw}" height="{ih}"/></clipPath>')
            lady = cat_lady(fw / 2, m + ih * (0.55 - 0.35 * open_), fw / 58, max(0, open_ * 1.5 - 0.5))
            b.append(f'<g clip-path="url(#cl{name}{k})">{lady}</g>')
            # the sash pushed up
            sh = ih * (1 - open_) * 0.5
            b.append(rect(m, m, iw, max(sh, 3), wall_glass, 2))
        else:
            b.append(line(fw / 2, m, fw / 2, m + ih, frame_col, 3))
            b.append(line(m, m + ih / 2, m + iw, m + ih / 2, frame_col, 3))
            b.append(poly([(m + 3, m + 3), (m + iw * 0.35, m + 3), (m + 3, m + ih * 0.3)], "#ffffff", 0, stroke="none",
                          extra='opacity="0.35"'))
        b.append(rect(0, fh - 10, fw, 7, "#c9bfae", 2, 1))
        frames.append("".join(b))
    put(name, fw, fh, frames, 4, "Frames 1-3 the window opening (the cat lady leans out), 4 closed.")


def sewer():
    frames = []
    for k in range(10):
        b = []
        for j in range(4):
            t = ((k / 10) + j / 4) % 1
            y = 44 - t * 44
            rr = 6 + t * 10
            b.append(ell(51 + math.sin((t + j) * 6) * 8, y, rr, rr * 0.8, "#ffffff", 0, stroke="none",
                         extra=f'opacity="{f2(0.7 * (1 - t))}"'))
        b += [ell(51, 50, 44, 7, "#4b4f56", 2), ell(51, 49, 36, 5, "#2a2c30", 1.5)]
        for x in range(24, 80, 9):
            b.append(line(x, 45.5, x, 52.5, "#7d828a", 2))
        frames.append("".join(b))
    put("Sewer", 102, 58, frames, 10, "Frames 1-10 a street grate breathing steam.")


def birds():
    frames = []
    spots = [(4.5, 6.5), (10, 5), (15.5, 6.5)]
    for k in range(24):
        b = []
        for i, (x, y) in enumerate(spots):
            if k == 0:
                b.append(ell(x, y + 1, 2.4, 1.8, "#3a3440", 0.6) + ell(x + 1.6, y - 0.4, 1.1, 1.1, "#3a3440", 0.5))
            else:
                ph = math.sin((k + i * 3) / 24 * 2 * math.pi * 4)
                wy = -2.5 * ph
                b.append(path(f"M{f2(x - 3)},{f2(y + wy)} Q{f2(x - 1.5)},{f2(y)} {f2(x)},{f2(y + 0.5)} "
                              f"Q{f2(x + 1.5)},{f2(y)} {f2(x + 3)},{f2(y + wy)}", "none", 1.2, "#3a3440"))
        frames.append("".join(b))
    put("Birds", 20, 10, frames, 24, "Frame 1 the flock at rest, 2-24 the flock flapping.")


def vent(name, inward):
    frames = []
    col = "#4aa3c8" if inward else "#e3873a"
    for k in range(5):
        ang = k * 18
        blades = "".join(g(path("M0,0 C6,-10 16,-12 20,-4 C12,-2 6,0 0,0 Z", "#c4ccd1", 1.5), f"rotate({ang + i * 90})")
                         for i in range(4))
        b = [rect(6, 10, 88, 90, "#9aa5ab", 2, 6), rect(6, 10, 88, 12, col, 2, 4),
             ell(50, 58, 34, 34, "#3a4147", 2), g(blades, "translate(50,58)"), ell(50, 58, 5, 5, "#eef2f4", 1.5)]
        for i in range(4):
            a = i * 90 + 45
            dist = 40 if inward else 38
            tip = (50 + dist * math.cos(math.radians(a)), 58 + dist * math.sin(math.radians(a)))
            dirn = -1 if inward else 1
            pk = (k / 5) * 6 * dirn
            t2 = (tip[0] + pk * math.cos(math.radians(a)), tip[1] + pk * math.sin(math.radians(a)))
            b.append(g(poly([(6 * dirn, 0), (-4 * dirn, -5), (-4 * dirn, 5)], col, 1.5),
                       f"translate({f2(t2[0])},{f2(t2[1])}) rotate({a})"))
        b.append('<text x="50" y="19.5" font-family="League Spartan" font-weight="bold" font-size="9" '
                 f'text-anchor="middle" fill="#ffffff">{"IN" if inward else "OUT"}</text>')
        frames.append("".join(b))
    put(name, 100, 109, frames, 5, "Frames 1-5 the fan turning; " + ("arrows point in." if inward else "arrows point out."))


def dumpster_lid():
    opened = [poly([(6, 60), (53, 60), (49, 6), (10, 6)], "#249548", 2),
              poly([(10, 10), (49, 10), (50, 20), (9, 20)], "#6fe58f", 0, stroke="none"),
              poly([(6, 60), (53, 60), (49, 6), (10, 6)], "none", 2),
              rect(3, 57, 53, 5, "#1f8a3c", 2, 2)]
    closed = [poly([(1, 50), (58, 50), (56, 60), (3, 60)], "#249548", 2),
              line(4, 52, 55, 52, "#6fe58f", 2)]
    put("DumpsterLid", 59, 63, ["".join(opened), "".join(closed)], 2, "Frame 1 the lid thrown open, 2 shut.")


def all_sheets():
    light()
    cat_coin()
    elec_arc("ElecArcUpDown", True)
    elec_arc("ElecArcLeftRight", False)
    electricity()
    trans_box()
    wind_gust("WindGustRight", True)
    wind_gust("WindGustLeft", False)
    window_sheet("Window", 58, 82, "#efe4d0", "#7fa9c6")
    window_sheet("Window4", 65, 131, "#6a7884", "#8fb3cc")
    sewer()
    birds()
    vent("VentIn", True)
    vent("VentOut", False)
    dumpster_lid()
