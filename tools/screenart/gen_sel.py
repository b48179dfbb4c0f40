from lib import *
M = 'Sprites/MenuAndBtns/'
random.seed(7)

# Level buttons: twelve numbered tiles, a locked tile, and two spare tiles (blank, star).
lg = lingrad('lb', [(0, '#ffe9b8'), (1, '#ffc65e')]) + lingrad('lk', [(0, '#c9c6cf'), (1, '#8f8c97')])
def tile(ox, oy, fill, content):
    b = f'<g transform="translate({ox},{oy})">'
    b += rrect(3, 4, 46, 47, 11, '#b8742a' if 'lb' in fill else '#5f5c66', OL, 2)
    b += rrect(4, 5, 44, 40, 10, fill, None)
    b += f'<path d="M11,11 h16" stroke="#fff" stroke-opacity="0.7" stroke-width="3" stroke-linecap="round"/>'
    b += rrect(3, 4, 46, 47, 11, 'none', OL, 2)
    return b + content + '</g>'
body = ''
for i in range(15):
    ox, oy = (i % 5) * 52, (i // 5) * 54
    if i < 12:
        body += tile(ox, oy, 'url(#lb)', text(26, 37, str(i + 1), 25, '#fff', stroke=OL, sw=4.5))
    elif i == 12:
        lock = (path('M18,24 v-5 a8,8 0 0 1 16,0 v5', 'none', OL, 5) + path('M18,24 v-5 a8,8 0 0 1 16,0 v5', 'none', '#e8e6ec', 2.2) +
                rrect(14, 23, 24, 17, 3, YEL, OL, 2) + circle(26, 30, 2.2, OL, None) + rrect(25, 30, 2, 5, 1, OL, None))
        body += tile(ox, oy, 'url(#lk)', lock)
    elif i == 13:
        body += tile(ox, oy, 'url(#lb)', '')
    else:
        body += tile(ox, oy, 'url(#lb)', paw(26, 28, 1.6, '#fff', f' stroke="{OL}" stroke-width="1.2"'))
write(M + 'LevelBtns.svg', 260, 162, body, lg)

# Page indicator: three stage dots, the current one large and lit.
body = ''
for k in range(3):
    body += f'<g transform="translate({k * 200},0)">'
    body += rrect(30, 8, 140, 30, 15, OL, None, 0, ' opacity="0.45"')
    for j in range(3):
        x = 60 + j * 40
        if j == k:
            body += circle(x, 23, 15, ORANGE, OL, 2.5) + text(x, 30, str(j + 1), 19, '#fff', stroke=OL, sw=3.5)
        else:
            body += circle(x, 23, 9, '#ffffff', OL, 2, ' fill-opacity="0.75"') + text(x, 27.5, str(j + 1), 12, OL)
    body += '</g>'
write(M + 'Screens123.svg', 600, 45, body)

# Clouds: white puffs with a soft blue-grey underside, no hard outline (scenery).
cg = lingrad('cg', [(0, '#ffffff'), (0.6, '#ffffff'), (1, '#d5e4f0')])
def cloud(w, h, seed):
    r = random.Random(seed)
    n = 5
    b = ''
    base = h * 0.78
    for i in range(n):
        cx = w * (0.14 + 0.72 * i / (n - 1)) + r.uniform(-4, 4)
        rad = h * (0.26 + 0.22 * math.sin(math.pi * i / (n - 1))) + r.uniform(-2, 2)
        b += f'<circle cx="{f(cx)}" cy="{f(base - rad * 0.55)}" r="{f(rad)}"/>'
    b += f'<rect x="{f(w * 0.06)}" y="{f(base - h * 0.3)}" width="{f(w * 0.88)}" height="{f(h * 0.3)}" rx="{f(h * 0.15)}"/>'
    return (f'<g fill="#b9cfe0" opacity="0.9" transform="translate(0,2)">{b}</g>'
            f'<g fill="url(#cg)">{b}</g>')
for name, w, h, seed in [('Cloud1', 187, 50, 1), ('Cloud2', 160, 42, 2), ('Cloud3', 168, 48, 3), ('Cloud4', 168, 48, 4)]:
    write(f'Sprites/{name}.svg', w, h, f'<g transform="translate(0,-3)">{cloud(w, h, seed)}</g>', cg)

# Skylines of level selection: suburb on the left third, old town in the middle, towers on the right.
def zone(x, W):
    return 0 if x < W * 0.36 else (1 if x < W * 0.69 else 2)

def skyline(W, H, top, seed, col, win, detail, roofline, lift=0.0, force=None):
    r = random.Random(seed)
    U = lambda a, b: min(1.0, r.uniform(a, b) + lift)
    b = ''
    x = -10
    while x < W + 10:
        z = force if force is not None else zone(x, W)
        if z == 0:
            w = r.uniform(60, 95); hh = U(0.35, 0.55) * (H - top)
            y = H - hh
            if r.random() < 0.3:   # a tree
                b += f'<ellipse cx="{f(x + w / 2)}" cy="{f(y + 8)}" rx="{f(w / 2)}" ry="{f(hh * 0.45)}" fill="{col[1]}"/>'
                b += f'<rect x="{f(x)}" y="{f(y + hh * 0.35)}" width="{f(w)}" height="{f(hh)}" fill="{col[1]}"/>'
            else:                  # a gabled house
                b += f'<path d="M{f(x)},{f(H)} V{f(y)} L{f(x + w / 2)},{f(y - w * 0.35)} L{f(x + w)},{f(y)} V{f(H)} Z" fill="{col[0]}"/>'
                if detail:
                    for wx in (x + w * 0.22, x + w * 0.62):
                        b += f'<rect x="{f(wx)}" y="{f(y + 10)}" width="{f(w * 0.16)}" height="{f(w * 0.18)}" fill="{win}"/>'
        elif z == 1:
            w = r.uniform(50, 90); hh = U(0.5, 0.8) * (H - top)
            y = H - hh
            b += f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(hh + 2)}" fill="{col[0] if r.random() < 0.6 else col[1]}"/>'
            b += f'<rect x="{f(x - 2)}" y="{f(y)}" width="{f(w + 4)}" height="5" fill="{col[1]}"/>'
            if r.random() < 0.35:  # a water tower on the roof
                tx = x + w * r.uniform(0.25, 0.6)
                b += f'<path d="M{f(tx)},{f(y)} l4,-16 M{f(tx + 22)},{f(y)} l-4,-16" stroke="{col[1]}" stroke-width="3"/>'
                b += f'<path d="M{f(tx - 1)},{f(y - 16)} v-18 q12,-10 24,0 v18 Z" fill="{col[1]}"/>'
            if detail:
                for wy in range(int(y + 12), int(H), 22):
                    for wx in range(int(x + 8), int(x + w - 10), 16):
                        b += f'<rect x="{wx}" y="{wy}" width="7" height="10" fill="{win}"/>'
        else:
            w = r.uniform(45, 80); hh = U(0.7, 1.0) * (H - top)
            y = H - hh
            b += f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(hh + 2)}" fill="{col[0] if r.random() < 0.5 else col[1]}"/>'
            if r.random() < 0.4:
                b += f'<rect x="{f(x + w / 2 - 1.5)}" y="{f(y - 22)}" width="3" height="22" fill="{col[1]}"/>'
            if detail:
                for wx in range(int(x + 6), int(x + w - 6), 10):
                    b += f'<rect x="{wx}" y="{f(y + 6)}" width="5" height="{f(hh)}" fill="{win}"/>'
        x += w + r.uniform(-8, 6)
    if roofline:
        b = f'<g stroke="{OL}" stroke-width="0">{b}</g>'
    return b

write(M + '5.svg', 1200, 352, f'<g opacity="0.55">{skyline(1200, 352, 40, 5, ("#9fb9d6", "#8eaccc"), "#b8cde3", False, False)}</g>')
write(M + '3.svg', 1243, 236, skyline(1243, 236, 20, 3, ("#86a2c2", "#7893b4"), "#a9c0d9", True, False))
write(M + '2.svg', 1249, 174, skyline(1249, 174, 10, 2, ("#5f7b9c", "#526d8d"), "#f6e7a6", True, False))
# The near skyline shows only its top 70 units on most screens: rooftops start near its top edge.
near = skyline(1200, 172, 0, 1, ("#3c4a63", "#33405a"), "#ffd97a", True, False, lift=0.4)
write(M + '1.svg', 1200, 172, near)
