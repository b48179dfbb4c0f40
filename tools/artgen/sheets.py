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
    # 78x108, cap top strip y 2..12 from x 19 to 59 (52 above the centre). A wall lantern: it
    # stands on a short iron arm whose plate is bolted to the facade on its right, all of it in the
    # frame's upper half, so a sign or window hung just under a lamp stays clear of its iron.
    iron, iron_hi = "#3e5c4a", "#6f9a7e"

    def frame(lit):
        b = []
        if lit:
            b.append(ell(39, 26, 36, 32, "url(#glow)", 0, stroke="none"))
            b.append(ell(42, 60, 26, 22, "url(#pool)", 0, stroke="none"))  # light thrown on the wall
        # its shadow on the wall, down and to the right of the lantern
        b.append(poly([(29, 14), (59, 14), (55, 44), (33, 44)], "#000", 0, stroke="none", extra='opacity="0.12"'))
        # bracket: the wall plate, a scrolled brace from its top, and the arm the lantern stands on
        b += [rect(62, 10, 10, 44, iron, 2, 3), ell(67, 16, 1.8, 1.8, iron_hi, 1), ell(67, 47, 1.8, 1.8, iron_hi, 1),
              path("M63,18 C55,20 50,30 52,44", "none", 5, OUT), path("M63,18 C55,20 50,30 52,44", "none", 2.5, iron),
              rect(30, 44, 34, 6, iron, 2, 2), line(32, 45.6, 61, 45.6, iron_hi, 1.2)]
        # the lantern: glass in three panes under a broad flat cap, on a ring and a short stem
        glass = "#fff3a0" if lit else "#c7d0cc"
        b += [poly([(25, 12), (53, 12), (49, 40), (29, 40)], glass, 2),
              line(34.5, 12.5, 33.5, 39.5, iron, 2), line(43.5, 12.5, 44.5, 39.5, iron, 2),
              line(28, 15, 30, 36, "#ffffff" if lit else "#eef2ef", 1.6),
              rect(27, 39, 24, 6, iron, 2, 1),
              poly([(19, 2), (59, 2), (59, 8), (53, 12), (25, 12), (19, 8)], iron, 2),
              line(21, 3.6, 57, 3.6, iron_hi, 1.5)]
        if lit:
            b.append(path("M39,18 C43,24 43,30 39,32 C35,30 35,24 39,18 Z", "#ffffff", 0, stroke="none",
                          extra='opacity="0.9"'))
        return "".join(b)
    defs = ('<radialGradient id="glow"><stop offset="0" stop-color="#fff7b0" stop-opacity="0.95"/>'
            '<stop offset="1" stop-color="#ffd84a" stop-opacity="0"/></radialGradient>'
            '<radialGradient id="pool" cy="0.3"><stop offset="0" stop-color="#ffe680" stop-opacity="0.3"/>'
            '<stop offset="1" stop-color="#ffe680" stop-opacity="0"/></radialGradient>')
    put("Light", 78, 108, [frame(False), frame(True)], 2,
        "Frame 1 the lamp off, frame 2 lit; a wall lantern on a short arm in the upper half, flat cap top at "
        "y 2 (52 above the centre).", defs)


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


def arc_emitter(y_base, down, k, name, live):
    """One end of an arc gap, drawn upright in a 29-wide frame: a striped bracket, an insulator stack
    and an electrode ball that glows. `down` points it down (the top end); `live` adds the
    crackle that plays at the tip between pulses."""
    d = 1 if down else -1
    y = lambda v: y_base + d * v  # noqa: E731 (distance from the bracket's outer edge)
    b = [hazard_stripes(3, min(y(1), y(9)), 23, 8, f"hz{name}{k}{'t' if down else 'b'}", 7, 1.5)]
    for i, (wd, yy) in enumerate(((15, 11), (12, 13.5), (15, 16))):
        b.append(ell(14.5, y(yy), wd / 2, 1.6, "#efe6d2" if i % 2 == 0 else "#d8cdb5", 1))
    b.append(rect(12.5, min(y(9), y(17.5)), 4, 8.5, "#8a8f94", 0, stroke="none"))
    b.append(ell(14.5, y(20), 7, 7, "url(#tipglow)", 0, stroke="none"))
    b.append(ell(14.5, y(20), 3.2, 3.2, "#c7f0ff", 1.2))
    b.append(ell(13.6, y(19.2), 1.1, 1.1, "#ffffff", 0, stroke="none"))
    if live:
        r = Rand(500 + k * 7 + (1 if down else 2))
        for j in range(3):
            a = (r.next() - 0.5) * 2.4 + (math.pi / 2 if down else -math.pi / 2)
            ln = 4 + r.next() * 4
            b.append(bolt(zigzag(14.5, y(21), 14.5 + ln * math.cos(a), y(21) + ln * math.sin(a) * 1, 3, 1.6,
                                 900 + k * 10 + j + (0 if down else 5)), 0.9))
    # the charge lamp on the bracket
    b.append(ell(23, y(5), 1.6, 1.6, "#ff9d2e" if live else "#ffd35a", 0.8))
    return "".join(b)


def elec_arc(name, vertical):
    """An electric arc between two electrodes. Frames 1-6 the arc burns; frames 7-8 (Off) it rests
    between pulses, and the electrodes still read as a live device: glowing tips crackling, the
    charge lamps lit and a faint trace of the path the next arc takes."""
    frames = []
    top_tip, bottom_tip = 21, 103
    for k in range(8):
        on = k < 6
        b = []
        if on:
            b.append(ell(14.5, 62, 12, 46, "#41b8ff", 0, stroke="none", extra='opacity="0.18"'))
            b.append(bolt(zigzag(14.5, top_tip, 14.5, bottom_tip, 9, 5.5, 40 + k), 2.4))
            b.append(bolt(zigzag(14.5, top_tip + 3, 14.5, bottom_tip - 3, 6, 7, 60 + k), 1.2))
        else:
            b.append(line(14.5, top_tip + 5, 14.5, bottom_tip - 5, "#7fd4ff", 1.2,
                          'opacity="0.45" stroke-dasharray="2 5"'))
        b.append(arc_emitter(0, True, k, name, not on))
        b.append(arc_emitter(124, False, k, name, not on))
        body = "".join(b)
        frames.append(body if vertical else g(body, "translate(0,29) rotate(-90)"))
    defs = ('<radialGradient id="tipglow"><stop offset="0" stop-color="#bff0ff" stop-opacity="0.95"/>'
            '<stop offset="1" stop-color="#41b8ff" stop-opacity="0"/></radialGradient>')
    fw, fh = (29, 124) if vertical else (124, 29)
    put(name, fw, fh, frames, 8, "Frames 1-6 the arc burning, 7-8 the arc resting between pulses (live "
        "electrodes, no arc).", defs)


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


def lace(m, iw, ih, gather, pid):
    """Two lace curtains hanging from the top of the glass and tied back to the sides; `gather`
    0 leaves a narrow gap between them, 1 pulls them right back. White, see-through, dotted, with
    a scalloped inner edge and a pink tie."""
    out = []
    for side in (-1, 1):
        x0 = m if side < 0 else m + iw  # the frame side the curtain hangs at
        wt = iw * (0.46 - 0.34 * gather)
        tie = (x0 - side * iw * (0.13 - 0.04 * gather), m + ih * 0.58)
        foot = x0 - side * iw * (0.2 - 0.06 * gather)
        d = (f"M{f2(x0)},{m} L{f2(x0 - side * wt)},{m} "
             f"C{f2(x0 - side * wt)},{f2(m + ih * 0.3)} {f2(tie[0] - side * iw * 0.06)},{f2(m + ih * 0.45)} "
             f"{f2(tie[0])},{f2(tie[1])} L{f2(foot)},{f2(m + ih)} L{f2(x0)},{f2(m + ih)} Z")
        edge = (f"M{f2(x0 - side * wt)},{m} C{f2(x0 - side * wt)},{f2(m + ih * 0.3)} "
                f"{f2(tie[0] - side * iw * 0.06)},{f2(m + ih * 0.45)} {f2(tie[0])},{f2(tie[1])} L{f2(foot)},{f2(m + ih)}")
        out.append(f'<path d="{d}" fill="#fffaf6" opacity="0.82"/>')
        out.append(f'<path d="{d}" fill="url(#{pid})"/>')
        out.append(f'<path d="{edge}" fill="none" stroke="#ffffff" stroke-width="2.6" stroke-dasharray="1.4 1.2" '
                   f'stroke-linecap="round"/>')
        out.append(ell(tie[0] + side * 1.5, tie[1], 3, 1.6, "#e86aa0", 0.8))
    return "".join(out)


def lace_pattern(pid):
    return (f'<pattern id="{pid}" width="4" height="4" patternUnits="userSpaceOnUse">'
            '<circle cx="2" cy="2" r="0.85" fill="#d9c4cf"/><circle cx="0" cy="0" r="0.5" fill="#e6d6de"/>'
            '<circle cx="4" cy="4" r="0.5" fill="#e6d6de"/></pattern>')


def geranium_pot(x, y, s):
    """A terracotta pot of red geraniums standing on (x, y), its left foot at x."""
    b = [ell(x + 3 * s, y - 13 * s, 4 * s, 3 * s, "#4f9a3c", 0.8), ell(x + 10 * s, y - 12.5 * s, 4 * s, 3 * s, "#3f8531", 0.8)]
    for fx, fy in ((4, -16), (8.5, -17.5), (11.5, -14.5), (6.5, -13.5)):
        b.append(ell(x + fx * s, y + fy * s, 2.3 * s, 2.3 * s, "#e2473b", 0.8))
    b += [poly([(x, y - 9 * s), (x + 13 * s, y - 9 * s), (x + 11 * s, y), (x + 2 * s, y)], "#c9663a", 1),
          rect(x - 0.5 * s, y - 10.5 * s, 14 * s, 3 * s, "#e07e50", 1)]
    return "".join(b)


def lady_shadow(cx, top, s):
    """Her shape looming behind the lace: bun, head and shoulders dark against the red glow, her
    glasses glinting yellow, and a hand spread on each lower pane, waiting for a cat."""
    col = "#2a1420"
    hands = ""
    for side in (-1, 1):
        hx, hy = cx + side * 17 * s, top + 30 * s
        hands += ell(hx, hy, 4.2 * s, 4.6 * s, col, 0, stroke="none")
        for k in range(4):
            a = math.radians(-90 + side * (-45 + k * 28))
            hands += path(f"M{f2(hx)},{f2(hy)} L{f2(hx + math.cos(a) * 9 * s)},{f2(hy + math.sin(a) * 9 * s)}",
                          "none", 2.2 * s, col)
    return (f'<g opacity="0.85">'
            + ell(cx, top + 2 * s, 4.2 * s, 3.6 * s, col, 0, stroke="none")
            + ell(cx, top + 11 * s, 7.5 * s, 8.5 * s, col, 0, stroke="none")
            + path(f"M{f2(cx - 16 * s)},{f2(top + 40 * s)} C{f2(cx - 15 * s)},{f2(top + 20 * s)} "
                   f"{f2(cx + 15 * s)},{f2(top + 20 * s)} {f2(cx + 16 * s)},{f2(top + 40 * s)} Z", col, 0, stroke="none")
            + hands + "</g>"
            + ell(cx - 3.2 * s, top + 11 * s, 2.2 * s, 1.6 * s, "#ffd84a", 0, stroke="none")
            + ell(cx + 3.2 * s, top + 11 * s, 2.2 * s, 1.6 * s, "#ffd84a", 0, stroke="none"))


def cactus_pot(x, y, s):
    """A pot of spiky cactus standing on (x, y), its left foot at x: her sill warns off a cat."""
    green, dark = "#5f9e4a", "#2b2118"
    b = [path(f"M{f2(x + 4.5 * s)},{f2(y - 9 * s)} L{f2(x + 4.5 * s)},{f2(y - 19 * s)} "
              f"Q{f2(x + 6.5 * s)},{f2(y - 23 * s)} {f2(x + 8.5 * s)},{f2(y - 19 * s)} L{f2(x + 8.5 * s)},{f2(y - 9 * s)} Z",
              green, 0.8),
         path(f"M{f2(x + 8.5 * s)},{f2(y - 13 * s)} L{f2(x + 11 * s)},{f2(y - 13 * s)} L{f2(x + 11 * s)},{f2(y - 17 * s)}",
              "none", 2 * s, green)]
    for sx, sy, dx, dy in ((4.5, -15, -2, -1), (4.5, -11.5, -2, 0.5), (8.5, -17, 2, -1), (6.5, -21.5, 0, -2),
                           (11, -17.5, 1.5, -1.5)):
        b.append(line(x + sx * s, y + sy * s, x + (sx + dx) * s, y + (sy + dy) * s, dark, 0.7))
    b += [poly([(x, y - 9 * s), (x + 13 * s, y - 9 * s), (x + 11 * s, y), (x + 2 * s, y)], "#c9663a", 1),
          rect(x - 0.5 * s, y - 10.5 * s, 14 * s, 3 * s, "#e07e50", 1)]
    return "".join(b)


def window_sheet(name, fw, fh, frame_col, wall_glass):
    """The cat lady's window. Shut (frame 4) it warns a cat off: a red glow behind thin lace, her
    dark shape looming with glinting glasses and both hands spread on the glass, a cactus on the
    sill, so it reads apart from the plain glass of the painted windows and as nowhere to land;
    frames 1-3 the sash going up and her leaning out, low in the frame, below the reach of an
    awning over the window."""
    frames = []
    m = 5
    iw, ih = fw - 2 * m, fh - 2 * m - 8
    s = fw / 58
    defs = (f'<radialGradient id="glow{name}" cx="0.5" cy="0.45" r="0.7"><stop offset="0" stop-color="#e0505e"/>'
            f'<stop offset="1" stop-color="#5a1d36"/></radialGradient>' + lace_pattern(f"lace{name}"))
    for k in range(4):
        # k 0..2: opening (a third, two thirds, wide open); k 3: closed
        open_ = (k + 1) / 3 if k < 3 else 0
        b = [rect(1.5, 1.5, fw - 3, fh - 10, frame_col, 2, 2),
             rect(m, m, iw, ih, "#3b2f3a" if open_ else f"url(#glow{name})", 2),
             f'<clipPath id="cl{name}{k}"><rect x="{m}" y="{m}" width="{iw}" height="{ih}"/></clipPath>']
        if open_:
            b.append(rect(m, m, iw, ih, "#f2b45a", 0, stroke="none", extra=f'opacity="{0.25 + 0.35 * open_}"'))
            lady = cat_lady(fw / 2, m + ih * (0.62 - 0.22 * open_), s, max(0, open_ * 1.5 - 0.5))
            b.append(f'<g clip-path="url(#cl{name}{k})">{lace(m, iw, ih, 1, f"lace{name}")}{lady}</g>')
            # the sash pushed up
            sh = ih * (1 - open_) * 0.5
            b.append(rect(m, m, iw, max(sh, 3), wall_glass, 2))
        else:
            inside = (lace(m, iw, ih, 0, f"lace{name}").replace('opacity="0.82"', 'opacity="0.35"')
                      + lady_shadow(fw / 2, m + ih * 0.2, s))
            b.append(f'<g clip-path="url(#cl{name}{k})">{inside}</g>')
            b.append(line(fw / 2, m, fw / 2, m + ih, frame_col, 3))
            b.append(line(m, m + ih / 2, m + iw, m + ih / 2, frame_col, 3))
            b.append(poly([(m + 3, m + 3), (m + iw * 0.35, m + 3), (m + 3, m + ih * 0.3)], "#ffffff", 0, stroke="none",
                          extra='opacity="0.3"'))
            b.append(rect(m, m, iw, ih, "none", 2))
        b.append(geranium_pot(m + 1.5, m + ih, s) if open_ else cactus_pot(m + 1.5, m + ih, s))
        b.append(rect(0, fh - 10, fw, 7, "#c9bfae", 2, 1))
        frames.append("".join(b))
    put(name, fw, fh, frames, 4, "Frames 1-3 the window opening (the cat lady leans out), 4 closed: a red glow, "
        "her looming shape with both hands on the glass, and a cactus.", defs)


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
    """Two sparrows, as large as the small frame lets them be: sitting (frame 1) they face each
    other, tails cocked, each with a pale breast and an orange beak, so they read as birds and not
    as pebbles on a ledge; frames 2-24 the pair flapping."""
    frames = []
    spots = [(5.5, 6), (14.5, 6)]
    for k in range(24):
        b = []
        for i, (x, y) in enumerate(spots):
            if k == 0:
                d = 1 if i == 0 else -1  # the way it faces
                b.append(poly([(x - 2.2 * d, y + 1.4), (x - 5.0 * d, y - 1.2), (x - 4.4 * d, y + 2.6)], "#5b4330", 0.6)
                         + ell(x, y + 1.6, 3.3, 2.5, "#8a6546", 0.7)
                         + ell(x + 0.6 * d, y + 2.6, 2.0, 1.2, "#e4d2b0", 0, stroke="none")
                         + ell(x + 2.1 * d, y - 1.0, 1.9, 1.8, "#6e5038", 0.6)
                         + poly([(x + 3.7 * d, y - 1.5), (x + 5.4 * d, y - 0.8), (x + 3.7 * d, y - 0.1)], "#f0a030", 0.4)
                         + ell(x + 2.6 * d, y - 1.4, 0.45, 0.45, "#ffffff", 0, stroke="none"))
            else:
                ph = math.sin((k + i * 3) / 24 * 2 * math.pi * 4)
                wy = -3 * ph
                b.append(path(f"M{f2(x - 4)},{f2(y + wy)} Q{f2(x - 2)},{f2(y)} {f2(x)},{f2(y + 0.6)} "
                              f"Q{f2(x + 2)},{f2(y)} {f2(x + 4)},{f2(y + wy)}", "none", 1.4, "#3a3440"))
        frames.append("".join(b))
    put("Birds", 20, 10, frames, 24, "Frame 1 two sparrows sitting face to face, 2-24 the pair flapping.")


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
    """One of the two lids of the dumpster (the levels set them side by side on its rim, their
    feet on the rim's top edge). Open, it stands up from the hinges along the back of the rim,
    leaning back a little, so we see its ribbed underside; shut, it lies on the rim."""
    hinge = "#1c5e2e"
    # open: the lid leans back on its hinges, so it shows its underside, foreshortened, with its
    # front lip and handle now at the top
    opened = [poly([(2, 62), (57, 62), (53, 24), (6, 24)], "#2a9d4c", 2),
              poly([(6, 24), (53, 24), (53.5, 29), (5.5, 29)], "#37c763", 1.5),
              line(9, 26, 50, 26, "#7eeaa0", 1.2),
              rect(23, 19.5, 13, 5, "#2b2118", 0, 1.5, stroke="none"),  # the handle
              poly([(5.2, 36), (53.8, 36), (54.2, 39), (4.8, 39)], "#218a40", 0, stroke="none"),  # ribs
              poly([(4, 48), (55, 48), (55.4, 51), (3.6, 51)], "#218a40", 0, stroke="none"),
              line(29.5, 30, 29.5, 60, "#218a40", 2.5),
              poly([(8, 30), (16, 30), (12, 60), (4, 60)], "#ffffff", 0, stroke="none", extra='opacity="0.12"'),
              poly([(2, 62), (57, 62), (53, 24), (6, 24)], "none", 2),
              ell(11, 61, 3.2, 2.2, hinge, 1.2), ell(48, 61, 3.2, 2.2, hinge, 1.2)]
    closed = [poly([(1, 52), (58, 52), (58, 58), (1, 58)], "#2fbf58", 2),
              line(3, 53.8, 56, 53.8, "#6fe58f", 1.5),
              poly([(0.5, 58), (58.5, 58), (57.5, 62.5), (1.5, 62.5)], "#249548", 2),
              rect(22, 58.5, 15, 3, "#2b2118", 0, 1.5, stroke="none"),
              ell(11, 51.5, 3.2, 1.8, hinge, 1), ell(48, 51.5, 3.2, 1.8, hinge, 1)]
    put("DumpsterLid", 59, 63, ["".join(opened), "".join(closed)], 2,
        "Frame 1 the lid thrown open on its hinges, 2 shut on the rim.")


def all_sheets():
    light()
    cat_coin()
    elec_arc("ElecArcUpDown", True)
    elec_arc("ElecArcLeftRight", False)
    electricity()
    trans_box()
    wind_gust("WindGustRight", True)
    wind_gust("WindGustLeft", False)
    window_sheet("Window", 58, 82, "#8e3b52", "#7fa9c6")
    window_sheet("Window4", 65, 131, "#6a7884", "#8fb3cc")
    sewer()
    birds()
    vent("VentIn", True)
    vent("VentOut", False)
    dumpster_lid()
