"""The three cats, drawn pose by pose. Coordinates: origin at the middle of the cat's feet, y down,
the body box 36 wide and 25 high above the feet (x -18..18, y -25..0), the head above it.
All three cats share one body; only the coat differs."""
from svglib import OUT, path, ell, poly, line, g, f2, zigzag, bolt

PAL = {
    # grey tabby
    1: dict(fur="#a1a7ad", shade="#7f868d", light="#e4e6e8", stripe="#5b6168", paw="#e4e6e8",
            eye="#8fd14f", ear="#f2a7b0", nose="#f08a9a", rim=OUT),
    # ginger
    2: dict(fur="#f39234", shade="#cc6c1c", light="#fde6c8", stripe="#bf5a10", paw="#fde6c8",
            eye="#64c23a", ear="#f6b0a0", nose="#f07f8a", rim=OUT),
    # black with white paws
    3: dict(fur="#2f2b35", shade="#1e1b23", light="#2f2b35", stripe=None, paw="#ffffff",
            eye="#ffd23a", ear="#7a5a66", nose="#c7708a", rim="#141116"),
}


def limb(d, w, col, rim=OUT):
    return (f'<path d="{d}" fill="none" stroke="{rim}" stroke-width="{f2(w + 2.4)}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{col}" stroke-width="{f2(w)}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def paw(x, y, pal, r=3.2):
    return ell(x, y, r, r * 0.8, pal["paw"], 1.2, pal["rim"])


def head(pal, x, y, s=1.0, eyes="open", back=False, flat=1.0):
    """A cat head centred at (x, y); eyes: open, wide, x, shut, daze."""
    rim = pal["rim"]
    b = []
    ey = flat
    # ears
    for m in (-1, 1):
        b.append(poly([(m * 11.5, -3 * ey), (m * 9.5, -14 * ey), (m * 2, -8.5 * ey)], pal["fur"], 1.6, rim))
        if not back:
            b.append(poly([(m * 9.6, -4.5 * ey), (m * 8.8, -11 * ey), (m * 4.2, -8 * ey)], pal["ear"], 0, stroke="none"))
    b.append(ell(0, 0, 12.5, 10.5 * ey, pal["fur"], 2, rim))
    b.append(ell(-3, -4 * ey, 6, 3 * ey, "#ffffff", 0, stroke="none", extra='opacity="0.18"'))
    if pal["stripe"]:
        for dx in (-3.2, 0, 3.2):
            b.append(line(dx, -9.6 * ey, dx * 0.7, -5.8 * ey, pal["stripe"], 1.6))
        for m in (-1, 1):
            b.append(line(m * 12.3, -1 * ey, m * 8.8, 0, pal["stripe"], 1.3))
            b.append(line(m * 12.1, 2.5 * ey, m * 9, 2.5 * ey, pal["stripe"], 1.3))
    if back:
        return g("".join(b), f"translate({f2(x)},{f2(y)}) scale({f2(s)})")
    if pal["light"] != pal["fur"]:
        b.append(ell(0, 4.2 * ey, 6.6, 4.2 * ey, pal["light"], 0, stroke="none"))
    for m in (-1, 1):
        ex = m * 5.1
        eyy = -1 * ey
        if eyes == "x":
            b.append(line(ex - 2.2, eyy - 2 * ey, ex + 2.2, eyy + 2 * ey, OUT if pal["stripe"] else "#ffffff", 1.4))
            b.append(line(ex - 2.2, eyy + 2 * ey, ex + 2.2, eyy - 2 * ey, OUT if pal["stripe"] else "#ffffff", 1.4))
        elif eyes == "shut":
            b.append(path(f"M{f2(ex - 2.4)},{f2(eyy)} q2.4,2 4.8,0", "none", 1.3, OUT if pal["stripe"] else "#ffffff"))
        elif eyes == "daze":
            b.append(ell(ex, eyy, 3, 3, "#ffffff", 1, rim))
            b.append(path(f"M{f2(ex - 1.6)},{f2(eyy)} a1.6,1.6 0 1 1 1.6,1.6", "none", 0.9, OUT))
        else:
            wide = eyes == "wide"
            b.append(ell(ex, eyy, 3.4 if wide else 3.1, 3.8 if wide else 3.6, pal["eye"], 1.1, rim))
            if wide:
                b.append(ell(ex, eyy, 1.2, 1.2, "#17130f", 0, stroke="none"))
            else:
                b.append(ell(ex, eyy + 0.2, 1.3, 2.8, "#17130f", 0, stroke="none"))
            b.append(ell(ex - 1.1, eyy - 1.5, 0.9, 0.9, "#ffffff", 0, stroke="none"))
    b.append(poly([(-1.7, 2.4 * ey), (1.7, 2.4 * ey), (0, 4.2 * ey)], pal["nose"], 0.6, rim))
    mouth_col = OUT if pal["stripe"] else "#d9d3dc"
    if eyes in ("wide", "x"):
        b.append(ell(0, 6.8 * ey, 2.2, 1.8 * ey, "#7a2630", 0.8, rim))
        if eyes == "x":
            b.append(ell(1.4, 8.2 * ey, 1.3, 1.6, "#f07f8a", 0.6, rim))
    else:
        b.append(path(f"M0,{f2(4.2 * ey)} q-1.4,2 -3,1 M0,{f2(4.2 * ey)} q1.4,2 3,1", "none", 0.9, mouth_col))
    wcol = "#ffffff" if not pal["stripe"] else "#fdfaf4"
    for m in (-1, 1):
        for k in (-1, 1):
            b.append(line(m * 6.5, 4 * ey + k * 0.8, m * 15, 3 * ey + k * 2.2, wcol, 0.6, 'opacity="0.9"'))
    return g("".join(b), f"translate({f2(x)},{f2(y)}) scale({f2(s)})")


def sit(pal, breath=0.0, eyes="open"):
    """Standing (sitting upright, facing the player); breath 0..1 lifts the chest."""
    rim = pal["rim"]
    by = 1 + 0.05 * breath
    b = [limb("M9,-3 C20,-2 22,-12 18,-20", 4.2, pal["fur"], rim)]
    b.append(ell(0, -10.5 * by, 14, 10.5 * by, pal["fur"], 2, rim))
    b.append(ell(-4, -15 * by, 5, 3.5, "#ffffff", 0, stroke="none", extra='opacity="0.15"'))
    b.append(ell(3, -4, 10, 4, pal["shade"], 0, stroke="none", extra='opacity="0.45"'))
    if pal["stripe"]:
        for m in (-1, 1):
            b.append(path(f"M{m * 13.5},-12 q{m * -3},1 {m * -4},3", "none", 1.5, pal["stripe"]))
            b.append(path(f"M{m * 13},-7 q{m * -3},1 {m * -4},3", "none", 1.5, pal["stripe"]))
    chest = "#ffffff" if not pal["stripe"] else pal["light"]
    b.append(ell(0, -12 * by, 6.5, 6.5 * by, chest, 0, stroke="none"))
    b.append(paw(-6, -2, pal, 4))
    b.append(paw(6, -2, pal, 4))
    b.append(line(-6, -3.8, -6, -0.6, rim, 0.7))
    b.append(line(6, -3.8, 6, -0.6, rim, 0.7))
    b.append(head(pal, 0, -26 - 1.2 * breath, 1.0, eyes))
    return "".join(b)


def leap(pal):
    """Stretched out in a jump, nose to the right, centred on the body."""
    rim = pal["rim"]
    b = [limb("M-12,-1 C-20,-2 -24,-8 -27,-4", 4, pal["fur"], rim),
         limb("M-9,3 L-20,8", 4.2, pal["fur"], rim), limb("M-6,4 L-16,10", 4.2, pal["shade"], rim),
         paw(-20.5, 8.5, pal, 2.6), paw(-16.5, 10.5, pal, 2.6),
         ell(0, 0, 14, 7.2, pal["fur"], 2, rim),
         ell(-2, -3, 8, 2.4, "#ffffff", 0, stroke="none", extra='opacity="0.16"')]
    if pal["stripe"]:
        for x in (-8, -3, 2):
            b.append(path(f"M{x},-7 q2,3 0,6", "none", 1.5, pal["stripe"]))
    b += [limb("M8,3 L21,1", 4, pal["shade"], rim), limb("M6,4 L19,6", 4, pal["fur"], rim),
          paw(21.5, 1, pal, 2.6), paw(19.5, 6.2, pal, 2.6),
          head(pal, 14, -6, 0.78, "open")]
    return "".join(b)


def spread(pal, k):
    """Flying spread-eagled, centred on the body; k 0..2 flaps the legs and tail."""
    rim = pal["rim"]
    w = (k - 1) * 2.5
    b = [limb(f"M2,8 C8,14 {f2(12 + w)},12 {f2(14 + w)},{f2(6 - w)}", 4, pal["fur"], rim)]
    for m in (-1, 1):
        b.append(limb(f"M{m * 7},-6 L{f2(m * (19 + w * 0.4))},{f2(-13 - w)}", 4.2, pal["fur"], rim))
        b.append(paw(m * (19.5 + w * 0.4), -13.5 - w, pal, 2.8))
        b.append(limb(f"M{m * 6},6 L{f2(m * (17 - w * 0.4))},{f2(13 + w)}", 4.2, pal["fur"], rim))
        b.append(paw(m * (17.5 - w * 0.4), 13.5 + w, pal, 2.8))
    b.append(ell(0, 1, 10.5, 11, pal["fur"], 2, rim))
    chest = "#ffffff" if not pal["stripe"] else pal["light"]
    b.append(ell(0, 2, 5.5, 7, chest, 0, stroke="none"))
    b.append(head(pal, 0, -12, 0.92, "wide"))
    return "".join(b)


def slide(pal):
    """Sliding to the right on its seat, front paws braced ahead (mirror for the left)."""
    rim = pal["rim"]
    b = [limb("M-10,-3 C-18,-2 -22,-1 -25,-4", 4, pal["fur"], rim),
         limb("M-2,-3 L10,-2", 4.2, pal["shade"], rim), paw(11, -2, pal, 3),
         g(ell(0, 0, 12, 9, pal["fur"], 2, rim), "translate(-3,-9) rotate(-25)"),
         limb("M4,-13 L17,-5", 4, pal["fur"], rim), limb("M2,-10 L15,-1.5", 4, pal["fur"], rim),
         paw(17.5, -4.6, pal, 2.8), paw(15.5, -1.5, pal, 2.8),
         head(pal, -6, -24, 0.95, "wide")]
    return "".join(b)


def splat(pal):
    rim = pal["rim"]
    b = [limb("M14,-2 C20,-2 24,-1 26,-3", 3.6, pal["fur"], rim)]
    for m in (-1, 1):
        b.append(limb(f"M{m * 12},-4 L{m * 22},-6", 3.6, pal["fur"], rim))
        b.append(paw(m * 22.5, -6, pal, 2.6))
        b.append(limb(f"M{m * 9},-1 L{m * 18},1", 3.6, pal["fur"], rim))
        b.append(paw(m * 18.5, 1, pal, 2.6))
    b.append(ell(0, -3.5, 17, 4.5, pal["fur"], 2, rim))
    b.append(head(pal, 0, -9, 1.0, "x", flat=0.58))
    # little stars of the bump
    for x, y in ((-12, -19), (12, -20)):
        b.append(poly([(x, y - 3), (x + 1, y - 1), (x + 3, y), (x + 1, y + 1), (x, y + 3), (x - 1, y + 1),
                       (x - 3, y), (x - 1, y - 1)], "#ffe15a", 0.7))
    return "".join(b)


def dangle(pal, k):
    """Held up by the scruff in the cat lady's hand; k 0..2 swings and kicks."""
    rim = pal["rim"]
    kick = (k - 1) * 2.5
    b = [limb(f"M3,-6 C8,0 {f2(10 + kick)},2 {f2(7 + kick)},6", 3.8, pal["fur"], rim),
         limb(f"M-4,-5 L{f2(-5 - kick * 0.5)},3", 4.2, pal["fur"], rim), paw(-5 - kick * 0.5, 3.5, pal, 3),
         limb(f"M2,-5 L{f2(2 + kick * 0.5)},3", 4.2, pal["shade"], rim), paw(2 + kick * 0.5, 3.5, pal, 3),
         ell(0, -14, 9, 12, pal["fur"], 2, rim)]
    chest = "#ffffff" if not pal["stripe"] else pal["light"]
    b.append(ell(0, -15, 4.5, 7, chest, 0, stroke="none"))
    b.append(paw(-6, -20, pal, 2.8))
    b.append(paw(6, -20, pal, 2.8))
    b.append(head(pal, 0, -29, 0.92, "wide"))
    # the hand on the scruff
    b.append(path("M-5,-52 L5,-52 L4.5,-44 L-4.5,-44 Z", "#e86aa0", 1.4))
    b.append(ell(0, -40.5, 6.5, 4.2, "#f3c8a4", 1.4))
    for x in (-3.5, -1, 1.5, 4):
        b.append(line(x, -40, x - 0.4, -36.8, OUT, 0.8))
    return g("".join(b), f"rotate({(k - 1) * 7} 0 -40)")


def spiky(pal, flash):
    """The shocked cat: fur on end, eyes wide."""
    rim = pal["rim"]
    b = []
    for i in range(14):
        import math
        a = i / 14 * 2 * math.pi
        b.append(poly([(14 * math.cos(a - 0.2), -12 + 12 * math.sin(a - 0.2)),
                       (19 * math.cos(a), -12 + 17 * math.sin(a)),
                       (14 * math.cos(a + 0.2), -12 + 12 * math.sin(a + 0.2))], pal["fur"], 1.2, rim))
    b.append(sit(pal, 1.0, "wide"))
    return "".join(b)


def skeleton():
    """The flash of the cat's skeleton."""
    bone = "#f4f8ff"
    b = [ell(0, -12, 15, 13, "#1b2a44", 0, stroke="none"), ell(0, -27, 13, 11, "#1b2a44", 0, stroke="none"),
         line(0, -18, 0, -3, bone, 2.2)]
    for y in (-16, -12, -8):
        b.append(path(f"M-7,{y} q7,-3 14,0", "none", 1.6, bone))
    b += [line(-6, -3, -6, 0, bone, 2), line(6, -3, 6, 0, bone, 2), path("M9,-3 C20,-2 22,-12 18,-20", "none", 1.8, bone),
          ell(0, -27, 9.5, 8, bone, 0, stroke="none"),
          poly([(-9, -31), (-9, -40), (-3, -34)], bone, 0, stroke="none"),
          poly([(9, -31), (9, -40), (3, -34)], bone, 0, stroke="none"),
          ell(-4, -28, 2.6, 3, "#1b2a44", 0, stroke="none"), ell(4, -28, 2.6, 3, "#1b2a44", 0, stroke="none"),
          poly([(-1, -24), (1, -24), (0, -22.5)], "#1b2a44", 0, stroke="none"),
          line(-4, -21, 4, -21, "#1b2a44", 1)]
    return "".join(b)


def sooty(pal):
    soot = dict(pal)
    soot.update(fur="#4a4448", shade="#332e32", light="#6a6266", paw="#6a6266", stripe=None)
    b = [sit(soot, 0.0, "daze")]
    for x, y, r in ((-6, -44, 3), (2, -47, 4), (9, -44, 3)):
        b.append(ell(x, y, r, r, "#9a9a9a", 0, stroke="none", extra='opacity="0.7"'))
    return "".join(b)


def climb(pal, k):
    """Climbing seen from behind; k 0/1 alternates the reaching paw."""
    rim = pal["rim"]
    up = 4 if k else -4
    b = [limb("M0,-2 C1,2 -4,4 -2,8", 4, pal["fur"], rim),
         limb(f"M-6,-3 L-9,{f2(-1 + up * 0.5)}", 4.2, pal["fur"], rim), paw(-9, -1 + up * 0.5, pal, 2.8),
         limb(f"M6,-3 L9,{f2(-1 - up * 0.5)}", 4.2, pal["fur"], rim), paw(9, -1 - up * 0.5, pal, 2.8),
         ell(0, -12, 12, 12.5, pal["fur"], 2, rim)]
    if pal["stripe"]:
        for y in (-19, -13, -7):
            b.append(path(f"M-8,{y} q8,3 16,0", "none", 1.6, pal["stripe"]))
    b += [limb(f"M-8,-18 L-12,{f2(-34 + up)}", 4.2, pal["fur"], rim), paw(-12, -34.5 + up, pal, 2.9),
          limb(f"M8,-18 L12,{f2(-34 - up)}", 4.2, pal["fur"], rim), paw(12, -34.5 - up, pal, 2.9),
          head(pal, 0, -27, 0.95, back=True)]
    return "".join(b)


def shock_glow(strength, seed):
    return (ell(0, -18, 22, 24, "#41b8ff", 0, stroke="none", extra=f'opacity="{f2(0.28 * strength)}"')
            + bolt(zigzag(-20, -36, -10, -14, 4, 3, seed), 1.3)
            + bolt(zigzag(20, -8, 12, -30, 4, 3, seed + 1), 1.3))


def frames(pal):
    """The 26 frames of a cat sheet, each in cat coordinates (feet at the origin)."""
    mid = -12.5  # middle of the body box
    f = []
    for bth in (0.0, 0.5, 1.0, 0.5):                               # 1-4 standing, breathing
        f.append(sit(pal, bth))
    f.append(g(leap(pal), f"translate(0,{mid}) scale(-1,1) rotate(45) scale(0.92)"))   # 5 jumpDL
    f.append(g(leap(pal), f"translate(0,{mid}) scale(-1,1) rotate(-45) scale(0.92)"))  # 6 jumpUL
    f.append(g(leap(pal), f"translate(0,{mid}) rotate(-45) scale(0.92)"))              # 7 jumpUR
    f.append(g(leap(pal), f"translate(0,{mid}) rotate(45) scale(0.92)"))               # 8 jumpDR
    for k in range(3):                                             # 9-11 flying
        f.append(g(spread(pal, k), f"translate(0,{mid})"))
    f.append(g(slide(pal), "scale(-1,1)"))                         # 12 slideL
    f.append(slide(pal))                                           # 13 slideR
    f.append(splat(pal))                                           # 14 splat
    for k in range(3):                                             # 15-17 grabbed
        f.append(g(dangle(pal, k), "translate(0,3)"))
    f.append(shock_glow(1, 1) + spiky(pal, True))                  # 18-22 shocked, skeleton flashing
    f.append(shock_glow(1.6, 3) + skeleton())
    f.append(shock_glow(1, 5) + spiky(pal, True))
    f.append(shock_glow(1.6, 7) + skeleton())
    f.append(shock_glow(0.8, 9) + spiky(pal, True))
    f.append(sooty(pal))                                           # 23 singed
    f.append("")                                                   # 24 empty ("invisible")
    f.append(climb(pal, 0))                                        # 25-26 climbing
    f.append(climb(pal, 1))
    return f
