from lib import *
M = 'Sprites/MenuAndBtns/'

def round_badge(w, h, base, hi, sh, icon, r=None):
    cx, cy = w / 2, h / 2
    r = r or min(w, h) / 2 - 2
    b = circle(cx, cy + 1.5, r, sh, OL, 2)
    b += circle(cx, cy - 0.5, r - 2.5, base, None)
    b += f'<path d="M{f(cx - r * 0.62)},{f(cy - r * 0.35)} a{f(r * 0.72)},{f(r * 0.72)} 0 0 1 {f(r * 0.6)},{f(-r * 0.42)}" stroke="{hi}" stroke-width="{f(r * 0.16)}" stroke-linecap="round" fill="none"/>'
    b += circle(cx, cy + 1.5, r, 'none', OL, 2)
    return b + f'<g transform="translate({f(cx)},{f(cy)})">{icon}</g>'

W = '#ffffff'
ICON = f'stroke="{OL}" stroke-width="2" stroke-linejoin="round" stroke-linecap="round"'
grid = ''.join(rrect(-13 + 9.5 * (i % 3), -13 + 9.5 * (i // 3), 7.5, 7.5, 1.5, W, OL, 1.6) for i in range(9))
speaker = f'<path d="M-13,-5 h6 l8,-7 v24 l-8,-7 h-6 Z" fill="{W}" {ICON}/>'
waves = f'<path d="M5,-5 q4,5 0,10 M9,-9 q8,9 0,18" fill="none" stroke="{OL}" stroke-width="6" stroke-linecap="round"/><path d="M5,-5 q4,5 0,10 M9,-9 q8,9 0,18" fill="none" stroke="{W}" stroke-width="2.6" stroke-linecap="round"/>'
cross = f'<path d="M4,-6 l10,12 M14,-6 l-10,12" stroke="{OL}" stroke-width="7" stroke-linecap="round"/><path d="M4,-6 l10,12 M14,-6 l-10,12" stroke="{RED}" stroke-width="3.4" stroke-linecap="round"/>'
bars = ''.join(rrect(-12 + 9 * i, 10 - hh, 7, hh, 1.5, W, OL, 1.8) for i, hh in enumerate([10, 17, 24])) + f'<path d="M-14,11.5 h28" stroke="{OL}" stroke-width="2.4" stroke-linecap="round"/>'
qmark = text(0, 11, '?', 32, W, stroke=OL, sw=4)

def arrow_loop(r, sw, col):
    # a ring three quarters round with an arrowhead, pointing clockwise at the top
    a0, a1 = math.radians(-60), math.radians(215)
    x0, y0 = r * math.cos(a0), r * math.sin(a0)
    x1, y1 = r * math.cos(a1), r * math.sin(a1)
    arc = f'M{f(x0)},{f(y0)} A{f(r)},{f(r)} 0 1 1 {f(x1)},{f(y1)}'
    hx, hy = x0, y0
    head = f'M{f(hx - r * 0.55)},{f(hy - r * 0.45)} L{f(hx + r * 0.25)},{f(hy + r * 0.05)} L{f(hx + r * 0.55)},{f(hy - r * 0.75)} Z'
    return (f'<path d="{arc}" fill="none" stroke="{OL}" stroke-width="{f(sw + 3)}" stroke-linecap="round"/>'
            + path(head, col, OL, 1.6)
            + f'<path d="{arc}" fill="none" stroke="{col}" stroke-width="{f(sw)}" stroke-linecap="round"/>')

write(M + 'BtnLevelSel.svg', 56, 57, round_badge(56, 57, TEAL, TEAL_HI, TEAL_SH, grid))
write(M + 'BtnSoundOn.svg', 56, 57, round_badge(56, 57, ORANGE, ORANGE_HI, ORANGE_SH, f'<g transform="translate(-2,0)">{speaker}{waves}</g>'))
write(M + 'BtnSoundOff.svg', 56, 57, round_badge(56, 57, '#9c9aa3', '#c9c7cf', '#6f6d76', f'<g transform="translate(-3,0)">{speaker}{cross}</g>'))
write(M + 'BtnInfo.svg', 56, 57, round_badge(56, 57, '#4f8fe0', '#8dbdf5', '#2f64ad', bars))
write(M + 'BtnHelp.svg', 56, 57, round_badge(56, 57, '#8d63d2', '#b896ee', '#61409e', qmark))
write(M + 'BtnReset.svg', 56, 57, round_badge(56, 57, RED, '#f49a86', RED_SH, arrow_loop(11, 4, W) ))
write(M + 'BtnRestart.svg', 37, 38, round_badge(37, 38, ORANGE, ORANGE_HI, ORANGE_SH, arrow_loop(8, 3.2, W)))

# The title: the game's name in the heavy face, with cat ears on the M and a paw under the X.
def title_art(w, h):
    b = ''
    ears = f'<path d="M112,64 L120,24 L146,56 Z M166,56 L192,24 L200,64 Z" fill="{ORANGE}" stroke="{OL}" stroke-width="5" stroke-linejoin="round"/><path d="M121,52 L124,35 L136,50 Z M176,50 L188,35 L191,52 Z" fill="#f6b0a0"/>'
    b += ears
    b += text(w / 2 + 3, 110, 'TUMBIX', 72, '#7a3d10', stroke=OL, sw=12)
    b += text(w / 2, 107, 'TUMBIX', 72, 'url(#tg)', stroke=OL, sw=7)
    b += f'<path d="M30,62 h44" stroke="#fff" stroke-opacity="0.55" stroke-width="4" stroke-linecap="round"/>'
    return b
tg = lingrad('tg', [(0, '#ffd06a'), (0.55, ORANGE), (1, '#e0661a')])
write(M + 'Title.svg', 312, 122, title_art(312, 122), tg)

write(M + 'Paused.svg', 139, 55,
      rrect(2, 4, 135, 47, 16, OL, None, 0, ' opacity="0.75"') +
      text(69.5, 39, 'PAUSED', 31, '#fff', stroke=OL, sw=5))

write(M + 'Loading.svg', 102, 47,
      rrect(2, 6, 98, 35, 17, OL, None, 0, ' opacity="0.8"') +
      paw(18, 24, 1.15, ORANGE) +
      text(59, 29.5, 'LOADING', 15, '#fff'))
