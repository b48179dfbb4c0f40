"""The cat sheets (26 frames each, 13 per row, two rows), the cat's shadow, aiming arrow and
landing impact. The feet sit on the bottom of each cat's body box: y 41 of 52 for cat 1, 43 of 52
for cat 2, 46.5 of 57 for cat 3; the box is 36 wide about x 25."""
from svglib import OUT, sheet, doc, write, poly, path, rect, ell, line, g, f2
import catdraw

S = "Sprites/"
FEET = {1: (52, 41), 2: (52, 43), 3: (57, 46.5)}
COAT = {1: "grey tabby", 2: "ginger", 3: "black with white paws"}


def cat_sheet(t):
    fh, feet = FEET[t]
    frames = [g(f, f"translate(25,{f2(feet)})") if f else "" for f in catdraw.frames(catdraw.PAL[t])]
    note = (f"Cat {t}, {COAT[t]}. 1-4 standing, 5 jump down-left, 6 up-left, 7 up-right, 8 down-right, "
            "9-11 flying, 12 slide left, 13 slide right, 14 splat, 15-17 grabbed, 18-23 shocked, "
            "24 empty, 25-26 climbing.")
    write(S + f"Cat{t}.svg", sheet(50, fh, frames, 13, note))


def shadow():
    defs = ('<radialGradient id="sh"><stop offset="0" stop-color="#000" stop-opacity="0.4"/>'
            '<stop offset="0.7" stop-color="#000" stop-opacity="0.18"/><stop offset="1" stop-color="#000" '
            'stop-opacity="0"/></radialGradient>')
    write(S + "Shadow.svg", doc(75, 71, ell(37.5, 35.5, 36, 33, "url(#sh)", 0, stroke="none"),
                                "Shadow 75x71: the soft shadow under the cat.", defs))


def arrow():
    # drawn pointing up; the game turns it about its bottom centre
    b = [path("M12.5,2 L23,22 L16,22 L16,61 L9,61 L9,22 L2,22 Z", "#ffffff", 2),
         path("M12.5,6 L19,19 L13.5,19 Z", "#ffe15a", 0, stroke="none"),
         rect(10.5, 24, 2, 34, "#ffe15a", 0, stroke="none")]
    write(S + "Arrow.svg", doc(25, 63, "".join(b), "Arrow 25x63: the aiming arrow, pointing up from its bottom centre."))


def impact():
    frames = []
    for k in range(4):
        t = (k + 1) / 4
        b = [ell(33.5, 28, 14 + 18 * t, 4 + 2 * t, "#c9b48f", 0, stroke="none", extra=f'opacity="{f2(0.8 - 0.5 * t)}"')]
        for i, m in enumerate((-1, 1)):
            for j in range(3):
                x = 33.5 + m * (10 + 16 * t + j * 5)
                y = 26 - j * 3 - 8 * t * (1 - j * 0.2)
                r = 3.5 + j - 1.5 * t
                b.append(ell(x, y, r, r * 0.85, "#e3d3b0", 1, extra=f'opacity="{f2(1.05 - 0.6 * t)}"'))
        if k < 3:
            for x, y in ((20, 12), (33.5, 6), (47, 12)):
                s = 5 - k
                b.append(poly([(x, y - s), (x + s * 0.3, y - s * 0.3), (x + s, y), (x + s * 0.3, y + s * 0.3),
                               (x, y + s), (x - s * 0.3, y + s * 0.3), (x - s, y), (x - s * 0.3, y - s * 0.3)],
                              "#ffe15a", 1))
        frames.append("".join(b))
    write(S + "Impact.svg", sheet(67, 34, frames, 4, "Frames 1-4 a puff of dust and stars, spreading."))


def all_cats():
    for t in (1, 2, 3):
        cat_sheet(t)
    shadow()
    arrow()
    impact()
