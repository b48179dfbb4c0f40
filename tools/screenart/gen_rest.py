from lib import *
from gen_sel import skyline
M = 'Sprites/MenuAndBtns/'
S = 'Sprites/'

# ---- skies and distant skylines of the play scene
write(S + 'BackgroundStage1.svg', 400, 600, '<rect width="400" height="600" fill="url(#s)"/>' + circle(80, 90, 70, 'url(#sun)', None),
      lingrad('s', [(0, '#3aa0f0'), (0.6, '#8fd0f5'), (1, '#dff3f7')]) + radgrad('sun', [(0, '#fffbe0', 0.9), (0.3, '#fff4c0', 0.5), (1, '#fff4c0', 0)]))
write(S + 'BackgroundStage2.svg', 400, 600, '<rect width="400" height="600" fill="url(#s)"/>' + circle(300, 420, 120, 'url(#sun)', None),
      lingrad('s', [(0, '#4f86c8'), (0.5, '#e9a57a'), (1, '#f8d79a')]) + radgrad('sun', [(0, '#fff1c8', 0.9), (0.25, '#ffd28a', 0.5), (1, '#ffd28a', 0)]))
r = random.Random(21)
b = path('M0,325 V210 Q120,170 250,200 T500,190 T750,205 V325 Z', '#a9cfa0', None)
x = 0
while x < 750:
    w = r.uniform(40, 70); h = r.uniform(35, 60); y = 225 - r.uniform(0, 25)
    c = r.choice(['#c9dbe8', '#e8d6cc', '#d6e2c4', '#ecdfc0'])
    b += path(f'M{f(x)},325 V{f(y)} L{f(x + w / 2)},{f(y - w * 0.4)} L{f(x + w)},{f(y)} V325 Z', c, '#8aa0a8', 1)
    b += f'<rect x="{f(x + w * 0.3)}" y="{f(y + 10)}" width="{f(w * 0.16)}" height="{f(w * 0.18)}" fill="#9fb4c0"/>'
    if r.random() < 0.5:
        b += f'<ellipse cx="{f(x + w + 6)}" cy="{f(y + 10)}" rx="16" ry="22" fill="#8fbf86"/>'
    x += w + r.uniform(5, 25)
b += path('M0,325 V262 Q180,240 380,258 T750,250 V325 Z', '#86b97a', None)
write(S + 'Background2.svg', 750, 325, b)
b3 = skyline(540, 419, 120, 31, ('#b98a78', '#a8786a'), '#e2c9a8', True, False, force=1)
write(S + 'Background3.svg', 540, 419, f'<g opacity="0.85">{b3}</g>')

# ---- panels of the pop-ups
def panel(w, h, title, tcol=ORANGE):
    b = rrect(3, 3, w - 6, h - 6, 22, '#fff6e0', OL, 3)
    b += rrect(3, 3, w - 6, 50, 22, tcol, OL, 3) + f'<rect x="4.5" y="35" width="{w - 9}" height="17" fill="{tcol}"/><path d="M4.5,53 H{w - 4.5}" stroke="{OL}" stroke-width="3"/>'
    b += f'<path d="M24,16 h80" stroke="#fff" stroke-opacity="0.6" stroke-width="5" stroke-linecap="round"/>'
    return b + text(w / 2, 40, title, 27, '#fff', stroke=OL, sw=5)
# Labels in the same plain face as the numbers the game sets beside them, a warm brown to the
# numbers' black.
def label(x, y, s, size=15):
    return text(x, y + size * 0.35, s, size, '#5a4632', anchor='start', font=SANS)
def rule(x0, x1, y):
    return f'<path d="M{x0},{y} H{x1}" stroke="#e3cfa6" stroke-width="2" stroke-dasharray="4 4"/>'
van = rrect(-14, -9, 28, 15, 3, '#f4f4f4', OL, 1.5) + rrect(4, -6, 8, 6, 1, '#9fd3f0', OL, 1) + circle(-7, 7, 4, '#444', OL, 1) + circle(7, 7, 4, '#444', OL, 1) + rrect(-6, -13, 6, 4, 1, RED, OL, 1)
lady = circle(0, -7, 6, '#f1c7a0', OL, 1.5) + path('M-7,-8 q7,-10 14,0 q-2,-4 -7,-4 q-5,0 -7,4 Z', '#b9b9c9', OL, 1.2) + path('M-9,12 q0,-12 9,-12 q9,0 9,12 Z', '#c96aa3', OL, 1.5)
bolt = path('M3,-13 L-7,2 H0 L-4,13 L8,-3 H1 Z', YEL, OL, 1.5)
splat = path('M0,-11 L3,-4 L11,-7 L6,0 L12,6 L3,4 L1,12 L-3,4 L-11,8 L-6,0 L-12,-5 L-3,-4 Z', '#9c7a58', OL, 1.5)
def icon(x, y, g, s=1.3):
    return f'<g transform="translate({x},{y}) scale({s})">{g}</g>'

# The four mishap counters in two columns: each icon heads a pill that ends where the game draws
# its number (right-aligned at panel x 148 on the left, 276 on the right), so that a number reads
# with its own icon and never with the next column's.
def mishaps(rows, pill):
    b = ''
    for y, (left, right) in zip(rows, ((van, bolt), (lady, splat))):
        for x0, x1, g in ((20, 156, left), (166, 292, right)):
            b += rrect(x0, y - 19, x1 - x0, 38, 19, pill, OL, 1.5)
            b += circle(x0 + 20, y, 15, '#fffaf0', OL, 1.5) + icon(x0 + 20, y, g, 0.9)
    return b

# level statistics: values are drawn by the game, right-aligned at x 276 (panel units)
w, h = 312, 358
b = panel(w, h, 'LEVEL STATS')
rows = [(67.4, 'High Score'), (94.6, 'Best Time'), (121.8, 'Wins'), (149, 'Average Time'), (176.2, 'Average Jumps')]
b += label(22, 32, '', 1)
for y, s in rows:
    b += label(24, y, s) + rule(24, 288, y + 13)
b += rrect(14, 198, 284, 146, 14, '#f6e6c4', OL, 2) + text(156, 220, 'MISHAPS', 16, '#8a6a46')
b += mishaps((262.6, 312.2), '#fdf2dc')
# the level name sits in the header band at y 32, right-aligned: keep the header title short and to the left
b = b.replace(text(w / 2, 40, 'LEVEL STATS', 27, '#fff', stroke=OL, sw=5), '')
write(M + 'InGameLvlStat.svg', w, h, b)

w, h = 312, 444
b = panel(w, h, 'STATISTICS', TEAL)
b += label(24, 103.6, 'Total Score', 17) + rule(24, 288, 118) + label(24, 142, 'Posters Found', 17) + rule(24, 288, 157)
b += rrect(14, 208, 284, 146, 14, '#e4f3ef', OL, 2) + text(156, 232, 'MISHAPS', 16, '#3d7a70')
b += mishaps((273.2, 324.4), '#f4fbf9')
b += text(180, 394, 'Touch for credits', 13, '#8a7a66', font=SANS)
write(M + 'GlblStat.svg', w, h, b)

b = panel(w, h, 'CREDITS', '#8d63d2')
# Behind the four lines the game draws (the page stands 18 lower on the screen than its own
# rows): the address on a band of its own, then the team's band with its heading and, on a card
# of their own, the two names the game sets only 12.8 apart, so that they read as one pair.
b += rrect(20, 208, 272, 34, 12, '#f6e6c4', None) + rrect(20, 246, 272, 66, 12, '#f6e6c4', None)
b += rrect(72, 270, 168, 36, 8, '#fffaf0', '#d8c49c', 1.5)
b += cat_sit(80, 400, 1.6, 2) + cat_sit(156, 404, 1.6, 3) + cat_sit(232, 400, 1.6, 1, flip=True)
b += text(156, 432, 'Touch to close', 12, '#8a7a66', font=SANS)
write(M + 'TabCredits.svg', w, h, b)

# The page's CREDITS band ends just under the banner's top edge: the banner's plate keeps to
# its lower 58 rows so that it starts below the band.
b = rrect(2, 12, 302, 58, 14, '#2b2118', None)
b += circle(38, 41, 20, ORANGE, '#fff', 2.5) + path('M28,31.5 l10,20 l10,-20', 'none', '#fff', 4.5)
b += text(180, 50, 'VORLASK STUDIOS', 24, '#fff')
write(M + 'WebHeader.svg', 306, 72, b)

# Pull back to aim: the finger drags down and left from the cat (dashed, ending at the fingertip)
# and the cat will jump the other way, up and right (the orange arrow).
def pull_back(x, y, s):
    g = path('M-8,7 L-21,17', 'none', OL, 2, ' stroke-dasharray="3 3"') + circle(-23, 19, 4, '#f6d2b0', OL, 1.5)
    g += cat_head(-2, -1, 1.2, 2) + path('M10,-8 L24,-19', 'none', ORANGE, 3) + path('M28,-22 l-9,1 l4,6 Z', ORANGE, OL, 1)
    return f'<g transform="translate({f(x)},{f(y)}) scale({f(s)})">{g}</g>'

# help: how to play
w, h = 316, 444
b = panel(w, h, 'HOW TO PLAY', '#8d63d2')
steps = [
    ('Pull back from the cat,', 'away from the jump. Let go!', pull_back(0, 0, 1.0)),
    ('Find the three missing-cat', 'posters in every level.', f'<g transform="rotate(-6)">' + rrect(-11, -14, 22, 28, 2, CREAM, OL, 1.5) + rrect(-10, -13, 20, 6, 0, RED, None) + cat_head(0, 3, 0.8, 3, 1.2) + '</g>'),
    ('Keep away from live wires,', 'sparks and the animal van.', bolt),
    ("Mind the cat lady's window", 'and long falls to the ground.',
     rrect(-15, -15, 20, 24, 2, '#fbe3b0', OL, 1.5) + icon(-5, -1, lady, 0.7) + path('M11,-13 v20', 'none', OL, 1.5, ' stroke-dasharray="3 2.5"') + path('M6,6 l5,7 l5,-7', 'none', OL, 1.8)),
    ('Reach the hiding place', 'before the score runs out.', path('M-18,12 q-2,-22 18,-24 q20,2 18,24 Z', '#5aa74a', OL, 1.5) + cat_head(0, 2, 0.9, 1, 1.2)),
]
for i, (l1, l2, g) in enumerate(steps):
    y = 92 + i * 68
    b += circle(52, y, 27, '#fff', OL, 2) + icon(48, y, g, 1.0)
    b += text(90, y - 4, l1, 14.5, '#4a3a2a', anchor='start', font=SANSB) + text(90, y + 15, l2, 14.5, '#4a3a2a', anchor='start', font=SANS)
b += text(158, 424, 'Double-tap to pause  ·  Touch to close', 12, '#8a7a66', font=SANS)
write(M + 'Help1.svg', w, h, b)

# ---- loading cards, one per stage
def card(w, h, n, name, scene, skyc):
    b = rrect(2, 2, w - 4, h - 4, 12, '#fff6e0', OL, 2.5)
    b += f'<clipPath id="c"><rect x="8" y="8" width="{w - 16}" height="{h - 36}" rx="7"/></clipPath>'
    b += f'<g clip-path="url(#c)"><rect x="8" y="8" width="{w - 16}" height="{h - 36}" fill="{skyc}"/>{scene}</g>'
    b += rrect(8, 8, w - 16, h - 36, 7, 'none', OL, 1.5)
    return b + text(w / 2, h - 10, f'STAGE {n}', 16, ORANGE, stroke=OL, sw=3) 
s1 = (path('M20,49 V30 L38,16 L56,30 V49 Z', '#f1b9a0', OL, 1.5) + rrect(32, 36, 10, 13, 1, '#8d5b34', OL, 1) +
      path('M62,49 V34 L78,22 L94,34 V49 Z', '#a9d4e8', OL, 1.5) + '<rect x="0" y="42" width="129" height="8" fill="#5aa74a"/>' + cat_sit(106, 44, 0.6, 2, 1))
write(M + 'LoadingStage1.svg', 129, 77, card(129, 77, 1, 'Suburbs', s1, '#9fd6f5'))
s2 = (''.join(rrect(x, y, 30, 80, 0, '#b5543a', OL, 1.5) for x, y in ((12, 30), (44, 22), (76, 34))) +
      ''.join(rrect(x + 6 + 10 * j, y + 8 + 14 * i, 6, 8, 0, '#f6e7a6', None) for x, y in ((12, 30), (44, 22), (76, 34)) for i in range(3) for j in range(2)) +
      path('M52,22 l3,-10 M68,22 l-3,-10', 'none', OL, 1.5) + path('M50,12 v-8 q10,-6 20,0 v8 Z', '#8d5b34', OL, 1.5) + rrect(96, 52, 22, 14, 2, '#3f8a4a', OL, 1.5) + cat_sit(107, 52, 0.5, 3, 1))
write(M + 'LoadingStage2.svg', 126, 97, card(126, 97, 2, 'Old Town', s2, '#f2c48e'))
s3 = (''.join(rrect(x, y, 26, 100, 0, '#8fb1c9', OL, 1.5) + ''.join(f'<path d="M{x + 5 + 8 * j},{y + 3} V{y + 100}" stroke="#c8dced" stroke-width="3"/>' for j in range(3)) for x, y in ((14, 18), (46, 10), (80, 26))) +
      path('M70,70 V4 M60,10 H118 M110,10 V30', 'none', '#e0a02a', 2.5) + rrect(104, 30, 12, 6, 1, '#e0a02a', OL, 1) + '<ellipse cx="40" cy="66" rx="50" ry="8" fill="#ffffff" opacity="0.8"/>' + cat_sit(110, 60, 0.5, 1, 1))
write(M + 'LoadingStage3.svg', 126, 97, card(126, 97, 3, 'High Rise', s3, '#cfe2ee'))

# ---- level 1 tips and the tutorial
# The help bubble stands in the middle of the screen through level 1's intro; its tail points down
# and right, at the cat and its sign as the whole level shows them.
b = path('M7,8 H159 Q164,8 164,13 V68 Q164,73 159,73 H134 L140,88 L118,73 H7 Q2,73 2,68 V13 Q2,8 7,8 Z', '#fff6e0', OL, 3)
b += text(83, 36, 'NEED HELP?', 22, ORANGE, stroke=OL, sw=4)
b += text(83, 58, 'Pull back from the cat!', 12, '#4a3a2a', font=SANSB)
write(M + 'NeedHelp.svg', 171, 93, b)

# The sign stands beside the cat, in the lower left of its image only, its tail pointing right at
# the cat. Everywhere else something covers it at one time or another: its top rows lie under
# the HUD when a restart brings the camera down to the cat near the screen's top, its right
# columns beyond the screen when the cat starts near the level's right side, the rows above
# the cat under the pause overlay's PAUSED and its buttons, and its bottom middle holds the cat
# and its perch.
b = rrect(4, 115, 118, 34, 9, '#fff6e0', OL, 2.2) + path('M121,126 L131,132 L121,138', '#fff6e0', OL, 2.2) + '<rect x="118.5" y="127" width="3.5" height="10" fill="#fff6e0"/>'
for i, (s1_, s2_) in enumerate((('1. TOUCH', 'the cat'), ('2. PULL BACK', 'to aim'), ('3. LET GO', 'and fly!'))):
    b += (f'<text x="10" y="{f(125.5 + i * 10.25)}" font-size="9.5">'
          f'<tspan {SPARTAN} fill="{ORANGE}" stroke="{OL}" stroke-width="2" stroke-linejoin="round" paint-order="stroke">{s1_}</tspan>'
          f'<tspan {SANSB} font-size="9" fill="#4a3a2a" dx="3">{s2_}</tspan></text>')
write(M + 'TutorialPop.svg', 297, 150, b)

def tut(ox, k):
    b = f'<g transform="translate({ox},0)">'
    b += rrect(6, 6, 346, 346, 34, '#fff6e0', OL, 5)
    b += rrect(40, 60, 278, 160, 20, '#bfe3f2', OL, 3)
    b += rrect(150, 146, 90, 18, 4, '#c9b89c', OL, 3)  # ledge
    if k < 2:
        b += cat_sit(190, 148, 2.4, 2, 3)
    if k == 1:
        # pulled back down and right; the cat will jump up and left, as the next card shows
        b += path('M214,120 L272,170', 'none', ORANGE, 7) + path('M282,178 L262.5,173 L274.3,159.4 Z', ORANGE, OL, 2)
    if k == 2:
        b += path('M182,140 Q130,40 84,120', 'none', OL, 3, ' stroke-dasharray="8 8"') + cat_head(84, 116, 2.6, 2, 3)
    title, sub = (('1', 'TOUCH THE CAT'), ('2', 'PULL BACK TO AIM'), ('3', 'LET GO TO JUMP!'))[k]
    b += circle(60, 272, 30, ORANGE, OL, 4) + text(60, 287, title, 40, '#fff', stroke=OL, sw=5)
    b += text(205, 286, sub, 26 if k != 1 else 23, OL)
    return b + '</g>'
write(M + 'TutPop.svg', 358 * 3, 358, tut(0, 0) + tut(358, 1) + tut(716, 2))

def finger(ox, down):
    b = f'<g transform="translate({ox},{8 if down else 0})">'
    if down:
        b += circle(59, 10, 14, 'none', '#ffffff', 4, ' opacity="0.9"') + circle(59, 10, 22, 'none', '#ffffff', 3, ' opacity="0.5"')
    b += path('M50,14 Q50,4 59,4 Q68,4 68,14 V70 Q76,62 84,68 Q90,64 96,70 Q104,66 108,76 V120 Q108,150 84,160 H52 Q30,150 22,124 L10,96 Q6,86 16,84 Q24,84 32,94 L50,112 Z', '#f6d2b0', OL, 3)
    b += path('M68,70 V96 M84,68 V96 M96,70 V98', 'none', '#c99a7a', 2)
    b += path('M53,12 q6,-5 12,0', 'none', '#fff', 2, ' opacity="0.7"')
    return b + '</g>'
write(M + 'Finger.svg', 236, 169, finger(0, False) + finger(118, True))

# ---- the end
w, h = 385, 600
b = '<rect width="385" height="600" fill="url(#es)"/>' + ''.join(circle(x, y, r_, '#fff8d0', None) for x, y, r_ in ((60, 90, 2), (130, 60, 1.5), (300, 80, 2), (340, 150, 1.5), (220, 120, 1.2), (90, 170, 1.3)))
b += circle(300, 130, 26, '#fff2b8', None) + circle(310, 122, 24, '#3a3f78', None)
b += skyline(385, 600, 330, 4, ('#2c3358', '#262c4d'), '#ffd97a', True, False)
b += rrect(40, 400, 305, 28, 4, '#5a3a2a', OL, 2)
b += cat_sit(120, 402, 2.6, 2, 2.5) + cat_sit(192, 404, 2.6, 3, 2.5) + cat_sit(264, 402, 2.6, 1, 2.5, flip=True)
b += text(192.5, 200, 'THE END', 56, ORANGE, stroke=OL, sw=7)
b += text(192.5, 240, 'All the cats are home. Thanks for playing!', 15, '#fff6e0', font=SANSB)
# the way back, on a night-blue plate of its own over the lit windows of the skyline
b += rrect(78, 482, 229, 26, 13, '#161b3c', '#e0906a', 1.5, ' fill-opacity="0.92"')
b += text(192.5, 500, 'Touch to return to the menu', 14, '#ffffff', font=SANSB, stroke=OL, sw=3)
write(M + 'EndImage.svg', w, h, b, lingrad('es', [(0, '#1c2350'), (0.6, '#5a4a88'), (1, '#e0906a')]))

# ---- partner logo: a wave-and-leaf mark and the name
b = '<rect width="550" height="430" fill="#ffffff" opacity="0"/>'
b += circle(275, 160, 120, 'url(#kg)', None)
b += path('M185,190 Q230,120 275,170 T365,150', 'none', '#ffffff', 18)
b += path('M195,230 Q240,170 280,210 T355,195', 'none', '#ffffff', 12, ' opacity="0.8"')
b += path('M275,60 Q320,95 292,150 Q258,120 275,60 Z', '#bff0c8', None)
b += text(275, 360, 'KW Games', 78, '#1f5e6a', font=SPARTAN)
b += f'<path d="M150,386 H400" stroke="#36b3a3" stroke-width="6" stroke-linecap="round"/>'
write('KW_logo.svg', 550, 430, b, lingrad('kg', [(0, '#36b3a3'), (1, '#1f5e6a')], 0, 0, 1, 1))
