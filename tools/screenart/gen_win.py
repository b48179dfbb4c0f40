from lib import *
M = 'Sprites/MenuAndBtns/'

def poster_icon(x, y, w, h, t, got, rot=0, sw=2, label=True, empty='#ffffff'):
    g = f'<g transform="translate({f(x)},{f(y)}) rotate({rot})">'
    if got:
        g += rrect(-w / 2, -h / 2, w, h, w * 0.06, CREAM, OL, sw)
        g += rrect(-w / 2 + sw, -h / 2 + sw, w - 2 * sw, h * 0.2, 0, RED, None)
        if label:
            g += text(0, -h / 2 + sw + h * 0.17, 'MISSING', h * 0.15, '#fff', font=SANSB)
        g += cat_head(0, h * 0.1, w * 0.034, t, sw * 0.75)
        g += f'<path d="M{f(-w * 0.3)},{f(h * 0.38)} h{f(w * 0.6)}" stroke="{OL}" stroke-width="{f(sw * 0.8)}" opacity="0.5"/>'
        g += circle(0, -h / 2 + sw * 0.4, max(1.2, w * 0.05), '#d03a3a', OL, sw * 0.5)
    else:
        g += rrect(-w / 2, -h / 2, w, h, w * 0.06, empty, empty, sw, ' fill-opacity="0.18" stroke-dasharray="%s" stroke-opacity="0.8"' % f(w * 0.12))
        g += text(0, h * 0.16, '?', h * 0.45, empty, extra=' opacity="0.7"')
    return g + '</g>'

# HUD strip: the cat's face in a round frame and the three posters of the level, p of them found.
def hud_frame(ox, oy, t, p, W=168, H=70):
    b = f'<g transform="translate({ox},{oy})">'
    b += rrect(3, 5, W - 6, H - 10, 26, OL, None, 0, ' opacity="0.6"')
    b += circle(34, H / 2, 24, CAT[t]['fur'] if t != 3 else '#f6f2ea', OL, 2.5)
    b += cat_head(34, H / 2 + 3, 1.75, t, 2.5)
    for i in range(3):
        b += poster_icon(80 + i * 31, H / 2, 26, 34, t, i < p, rot=(-6, 3, -3)[i], sw=2, label=False)
    return b + '</g>'

body = ''.join(hud_frame((t - 1) * 0 + p * 168, (t - 1) * 70, t, p) for t in (1, 2, 3) for p in range(4))
write(M + 'MissingCatPosterUI.svg', 168 * 4, 70 * 3, body)

# Win-screen strip: "POSTERS" and the three posters, larger, with the count.
def win_frame(ox, oy, t, p, W=280, H=116):
    b = f'<g transform="translate({ox},{oy})">'
    b += rrect(4, 6, W - 8, H - 12, 20, '#fff8e6', OL, 3)
    b += rrect(4, 6, W - 8, 26, 0, 'none', None)
    b += text(W / 2, 28, f'POSTERS FOUND  {p}/3', 19, OL)
    for i in range(3):
        b += poster_icon(70 + i * 70, 70, 50, 58, t, i < p, rot=(-5, 2, 5)[i], sw=2.5, empty='#8a7a66')
    return b + '</g>'
body = ''.join(win_frame(p * 280, (t - 1) * 116, t, p) for t in (1, 2, 3) for p in range(4))
write(M + 'MissingCatPosterWin.svg', 280 * 4, 116 * 3, body)

# Level-select badge: three small posters under each level button.
def sel_frame(ox, oy, t, p, W=50, H=21):
    b = f'<g transform="translate({ox},{oy})">'
    b += rrect(1, 2, W - 2, H - 4, 8, OL, None, 0, ' opacity="0.55"')
    for i in range(3):
        x = 12 + i * 13
        if i < p:
            b += rrect(x - 5, 4, 10, 13, 1.2, CREAM, OL, 1) + rrect(x - 4.5, 4.5, 9, 3, 0, RED, None) + circle(x, 11.5, 2.6, CAT[t]['fur'], OL, 0.8)
        else:
            b += rrect(x - 5, 4, 10, 13, 1.2, '#ffffff', '#ffffff', 1, ' fill-opacity="0.15" stroke-opacity="0.6" stroke-dasharray="2"')
    return b + '</g>'
body = ''.join(sel_frame(p * 50, (t - 1) * 21, t, p) for t in (1, 2, 3) for p in range(4))
write(M + 'MissingCatPosterLvlSel.svg', 200, 63, body)

# Win banner.
banner = lingrad('wb', [(0, '#ffcf5a'), (1, '#f28c28')])
b = path('M8,58 L40,50 L40,118 L8,126 L22,92 Z', ORANGE_SH, OL, 3) + path('M307,58 L275,50 L275,118 L307,126 L293,92 Z', ORANGE_SH, OL, 3)
b += rrect(30, 28, 255, 96, 18, 'url(#wb)', OL, 3.5)
b += path('M44,40 h120', '#fff', None, 0) + f'<path d="M46,40 h110" stroke="#fff" stroke-opacity="0.6" stroke-width="5" stroke-linecap="round"/>'
b += text(157.5, 66, 'LEVEL', 26, '#fff', stroke=OL, sw=5)
b += text(157.5, 110, 'CLEARED!', 44, '#fff', stroke=OL, sw=6)
for (x, y, s) in [(22, 20, 1.3), (292, 22, 1.1), (60, 148, 0.9), (255, 150, 1.2), (157, 10, 0.9)]:
    b += f'<path transform="translate({x},{y}) scale({s})" d="M0,-9 L2.6,-2.6 L9,0 L2.6,2.6 L0,9 L-2.6,2.6 L-9,0 L-2.6,-2.6 Z" fill="{YEL}" stroke="{OL}" stroke-width="1.5" stroke-linejoin="round"/>'
b += paw(135, 145, 1.3, '#fff', ' opacity="0.0"')
write(M + 'TabWin.svg', 315, 166, b, banner)

# Score tab: header "SCORE" and a white field for the number.
b = rrect(3, 3, 138, 97, 16, TEAL_SH, OL, 3) + rrect(5, 5, 134, 34, 13, TEAL, None)
b += text(72, 31, 'SCORE', 24, '#fff', stroke=OL, sw=4)
b += rrect(12, 42, 120, 50, 10, '#fffdf5', OL, 2.5)
write(M + 'TabScore.svg', 144, 103, b)

# Next button: a tall tag with a big arrow and the word NEXT.
ng = lingrad('ng', [(0, '#8fe36a'), (1, '#3fa63a')])
b = rrect(3, 3, 95, 118, 20, '#2d7a2a', OL, 3) + rrect(5, 5, 91, 106, 18, 'url(#ng)', None)
b += f'<path d="M16,18 h40" stroke="#fff" stroke-opacity="0.6" stroke-width="5" stroke-linecap="round"/>'
b += path('M22,40 h30 v-16 l30,30 l-30,30 v-16 h-30 Z', '#fff', OL, 3.5)
b += text(50.5, 108, 'NEXT', 25, '#fff', stroke=OL, sw=4.5)
write(M + 'BtnNext.svg', 101, 126, b, ng)

# New high score ribbon.
hg = lingrad('hg', [(0, '#fff08a'), (0.5, '#ffd23f'), (1, '#e8a514')])
b = path('M6,26 L34,20 L34,64 L6,70 L18,46 Z', '#c7841a', OL, 2.5) + path('M265,26 L237,20 L237,64 L265,70 L253,46 Z', '#c7841a', OL, 2.5)
b += rrect(24, 8, 223, 56, 14, 'url(#hg)', OL, 3)
b += f'<path d="M36,17 h80" stroke="#fff" stroke-opacity="0.7" stroke-width="4" stroke-linecap="round"/>'
b += text(135.5, 47, 'NEW HIGH SCORE!', 22, RED, stroke=OL, sw=0.1) .replace('stroke-width="0.1"', 'stroke-width="0"')
b = b.replace(f'fill="{RED}" stroke="{OL}" stroke-width="0"', f'fill="{RED}"')
write(M + 'HighScore.svg', 271, 77, b, hg)
