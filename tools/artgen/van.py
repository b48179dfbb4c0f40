"""The animal-control van: body, base (chassis under it), wheel, skid and siren sheets. The front is
on the left. In the body image's own units the wheels turn about (73, 184.6) and (274, 184.6) and
the siren sits on the roof about (177.5, 34); the base lies under the body's lower edge."""
import math
from svglib import OUT, sheet, doc, write, poly, path, rect, ell, line, g, hazard_stripes, f2

S = "Sprites/"


def body():
    w, h = 377, 189
    shell = ("M118,44 L366,44 C372,44 375,48 375,54 L375,170 L309,170 A36,36 0 0 0 239,170 "
             "L108,170 A36,36 0 0 0 38,170 L6,170 C3,170 2,166 2,160 L2,128 C2,116 8,110 22,106 "
             "L66,96 L104,50 C108,46 112,44 118,44 Z")
    b = [path(shell, "#f6c90e", 2),
         f'<clipPath id="clVan"><path d="{shell}"/></clipPath>',
         '<g clip-path="url(#clVan)">',
         rect(0, 140, 377, 30, "#000", 0, stroke="none", extra='opacity="0.14"'),
         rect(0, 44, 377, 8, "#fff3a0", 0, stroke="none"),
         "</g>",
         hazard_stripes(120, 128, 250, 14, "hzVan", 14, 2),
         path("M72,94 L106,54 L134,54 L134,94 Z", "#8fc6e6", 2),
         path("M110,60 L126,60 L100,90 L86,90 Z", "#d9f0ff", 0, stroke="none"),
         line(140, 50, 140, 168, OUT, 2), rect(145, 100, 10, 4, OUT, 0, 1, stroke="none"),
         '<text x="258" y="86" font-family="League Spartan" font-weight="bold" font-size="25" '
         'text-anchor="middle" fill="#2b2118">ANIMAL</text>',
         '<text x="258" y="114" font-family="League Spartan" font-weight="bold" font-size="25" '
         'text-anchor="middle" fill="#2b2118">CONTROL</text>',
         rect(4, 112, 12, 9, "#fff7c2", 1.5, 2), rect(367, 56, 6, 20, "#e2473b", 1.5, 2),
         rect(0, 150, 30, 12, "#9a9a9a", 2, 3)]
    write(S + "AnimalControl.svg", doc(w, h, "".join(b), "AnimalControl 377x189: the van body, front to the left."))


def base():
    w, h = 364, 82  # its top 30 units hide behind the body
    b = [ell(182, 74, 176, 6, "#000", 0, stroke="none", extra='opacity="0.3"'),
         rect(10, 22, 344, 30, "#3a3a3a", 2, 6),
         rect(0, 36, 40, 14, "#7c7c7c", 2, 4), rect(326, 36, 38, 14, "#7c7c7c", 2, 4)]
    write(S + "AnimalControlBase.svg", doc(w, h, "".join(b), "AnimalControlBase 364x82: the chassis and bumpers under the van."))


def wheel():
    frames = []
    for k in range(4):
        sp = "".join(line(0, 0, 14 * math.cos(math.radians(a)), 14 * math.sin(math.radians(a)), "#8e8e8e", 3)
                     for a in [k * 18 + i * 72 for i in range(5)])
        b = [ell(31, 31, 29.5, 29.5, "#262626", 2), ell(31, 31, 18, 18, "#c9c9c9", 2),
             g(sp, "translate(31,31)"), ell(31, 31, 4, 4, "#6d6d6d", 1.5),
             path("M12,20 A22,22 0 0 1 24,10", "none", 2, "#555")]
        frames.append("".join(b))
    write(S + "Wheel.svg", sheet(62, 62, frames, 4, "Frames 1-4 the wheel turning."))


def screetch():
    frames = []
    for k in range(5):
        b = [rect(0, 22, 70, 5, "#1c1c1c", 0, 2, stroke="none", extra='opacity="0.7"')]
        for j in range(4):
            t = ((k / 5) + j / 4) % 1
            x = 60 + t * 36
            r = 4 + t * 8
            b.append(ell(x, 22 - t * 8, r, r * 0.8, "#e6e6e6", 1, extra=f'opacity="{f2(0.95 - 0.7 * t)}"'))
        frames.append("".join(b))
    write(S + "Screetch.svg", sheet(101, 29, frames, 5, "Frames 1-5 skid marks and tyre smoke."))


def siren():
    frames = []
    for k in range(5):
        a = k * 72
        rays = []
        for col, off in (("#ff3b30", 0), ("#3b7bff", 180)):
            ang = math.radians(a + off)
            x, y = 55 + 60 * math.cos(ang), 50 + 30 * math.sin(ang)
            rays.append(poly([(55, 52), (x - 10, y - 10), (x + 10, y + 10)], col, 0, stroke="none", extra='opacity="0.35"'))
        left_on = k % 2 == 0
        b = ["".join(rays),
             rect(30, 48, 50, 12, "#3a3a3a", 2, 3),
             path("M32,49 L32,42 Q32,38 40,38 L54,38 L54,49 Z", "#ff3b30" if left_on else "#9e2a24", 2),
             path("M56,49 L56,38 L70,38 Q78,38 78,42 L78,49 Z", "#9e2a44" if left_on else "#3b7bff", 2)]
        if left_on:
            b.append(ell(43, 42, 14, 10, "#ff6a60", 0, stroke="none", extra='opacity="0.45"'))
        else:
            b.append(ell(67, 42, 14, 10, "#6aa0ff", 0, stroke="none", extra='opacity="0.45"'))
        frames.append("".join(b))
    write(S + "Siren.svg", sheet(110, 110, frames, 5, "Frames 1-5 the light bar flashing, red and blue turn about; it sits on the roof at y 60."))


def all_van():
    body()
    base()
    wheel()
    screetch()
    siren()
