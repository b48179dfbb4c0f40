from lib import *
M = 'Sprites/MenuAndBtns/'

# ---- room seen from inside; the window pane is left open so the street image behind shows through
defs = (lingrad('wall', [(0, '#f7e2b5'), (1, '#ebc98f')]) + lingrad('floor', [(0, '#b97a48'), (1, '#8e5731')]) +
        lingrad('cur', [(0, '#e0593f'), (0.5, '#f07a5a'), (1, '#c2432e')], 0, 0, 1, 0) +
        '<pattern id="paper" width="24" height="24" patternUnits="userSpaceOnUse"><rect width="24" height="24" fill="none"/>'
        '<path d="M12,4 l2,3 l-2,3 l-2,-3 Z" fill="#e3bd7f" opacity="0.55"/></pattern>')
hole = 'M184,182 H316 V378 H184 Z'
b = f'<path d="M0,0 H500 V650 H0 Z {hole}" fill="url(#wall)" fill-rule="evenodd"/>'
b += f'<path d="M0,0 H500 V650 H0 Z {hole}" fill="url(#paper)" fill-rule="evenodd"/>'
b += '<rect x="0" y="0" width="500" height="92" fill="#e4bf82"/><rect x="0" y="88" width="500" height="8" fill="#c99a5c"/>'
b += '<rect x="0" y="470" width="500" height="180" fill="url(#floor)"/>'
b += ''.join(f'<path d="M0,{y} H500" stroke="#7a4826" stroke-width="2" opacity="0.6"/>' for y in (500, 535, 575, 620))
b += '<rect x="0" y="460" width="500" height="14" fill="#fff6e3" stroke="#2b2118" stroke-width="2"/>'
# window frame, mullions, sill
b += f'<path d="M172,170 H328 V390 H172 Z {hole}" fill="#8d5b34" stroke="{OL}" stroke-width="2" fill-rule="evenodd"/>'
b += f'<path d="M176,174 H324" stroke="#b98557" stroke-width="3"/>'
b += f'<rect x="247" y="182" width="6" height="196" fill="#8d5b34" stroke="{OL}" stroke-width="1.5"/>'
b += f'<rect x="184" y="277" width="132" height="6" fill="#8d5b34" stroke="{OL}" stroke-width="1.5"/>'
b += f'<path d="M190,188 l22,0 M190,188 l0,22" stroke="#ffffff" stroke-width="3" opacity="0.5" stroke-linecap="round"/>'
b += f'<rect x="160" y="384" width="180" height="14" rx="3" fill="#a56d40" stroke="{OL}" stroke-width="2"/>'
# curtains on their rod
for x0, d in ((150, 1), (350, -1)):
    b += path(f'M{x0},160 h{44 * d} q{-10 * d},120 {-2 * d},245 h{-42 * d} q{8 * d},-120 0,-245 Z', 'url(#cur)', OL, 2)
    b += f'<path d="M{x0 + 14 * d},168 q{4 * d},110 {2 * d},230 M{x0 + 28 * d},168 q{-4 * d},110 {3 * d},230" stroke="#a8372a" stroke-width="2" fill="none"/>'
b += f'<rect x="138" y="154" width="224" height="9" rx="4" fill="#5a3a22" stroke="{OL}" stroke-width="2"/>'
b += circle(138, 158.5, 7, '#c99a5c') + circle(362, 158.5, 7, '#c99a5c')
# bunting with the game's name across the top of the window
flags = ''
for i, ch in enumerate('TUMBIX'):
    x = 196 + i * 21.6
    y = 184 + 8 * math.sin(math.pi * (i + 0.5) / 6)
    col = (ORANGE, TEAL, YEL, ORANGE, TEAL, YEL)[i]
    flags += path(f'M{f(x - 10)},{f(y)} h20 l-10,24 Z', col, OL, 1.6)
    flags += text(x, y + 14, ch, 13, OL)
b += f'<path d="M180,182 Q250,202 320,182" stroke="{OL}" stroke-width="1.5" fill="none"/>' + flags
# picture of a cat on the left wall
b += rrect(104, 196, 58, 70, 3, '#6b4a2e', OL, 2) + rrect(110, 202, 46, 58, 1, '#bfe3f2', OL, 1.5)
b += cat_sit(133, 254, 1.2, 2, 1.5)
# shelf under the radio
b += f'<rect x="70" y="383" width="100" height="8" rx="2" fill="#8d5b34" stroke="{OL}" stroke-width="2"/>'
b += path('M84,391 v14 h10 Z M146,391 v14 h10 Z', '#6b4a2e', OL, 1.5)
# nails for the hanging help and info tags
b += circle(385, 264, 2.5, '#777') + circle(385, 331, 2.5, '#777')
# rug and an empty cat basket (its owner is out on the rooftops)
b += '<ellipse cx="248" cy="560" rx="170" ry="34" fill="#5fa79d" stroke="#2b2118" stroke-width="2"/>'
b += '<ellipse cx="248" cy="560" rx="150" ry="25" fill="none" stroke="#f6e7c1" stroke-width="3" stroke-dasharray="10 7"/>'
b += '<ellipse cx="246" cy="522" rx="46" ry="16" fill="#c98b4a" stroke="#2b2118" stroke-width="2"/>'
b += '<ellipse cx="246" cy="514" rx="38" ry="10" fill="#e87a8a" stroke="#2b2118" stroke-width="2"/>'
b += '<path d="M202,518 q44,22 88,0" stroke="#9c6430" stroke-width="2" fill="none"/>'
b += '<circle cx="300" cy="535" r="8" fill="#e4523b" stroke="#2b2118" stroke-width="2"/><path d="M293,531 q7,6 14,0" stroke="#fff" stroke-width="1.5" fill="none"/>'
# soft shade on the right side of the room (light from the upper left)
b += '<rect x="330" y="96" width="170" height="364" fill="#8a5a2a" opacity="0.08"/>'
write(M + 'MainMenuInterior.svg', 500, 650, b, defs)

# ---- the street through the window
defs = lingrad('esky', [(0, '#5db7f2'), (1, '#cfeefa')])
b = '<rect width="143" height="208" fill="url(#esky)"/>'
b += circle(28, 34, 13, '#fff4b0', None) + circle(28, 34, 20, '#fff4b0', None, 0, ' opacity="0.35"')
b += '<ellipse cx="110" cy="40" rx="26" ry="8" fill="#ffffff" opacity="0.85"/><ellipse cx="100" cy="34" rx="12" ry="8" fill="#ffffff" opacity="0.85"/>'
for x, w, h, c in [(-6, 52, 92, '#f1b9a0'), (44, 60, 110, '#a9d4e8'), (102, 50, 86, '#f4e08c')]:
    y = 190 - h
    b += path(f'M{x},{190} V{y} L{x + w / 2},{y - 26} L{x + w},{y} V190 Z', c, OL, 1.5)
    b += path(f'M{x - 3},{y + 2} L{x + w / 2},{y - 28} L{x + w + 3},{y + 2}', 'none', '#7b4a3a', 3)
    for wx in (x + 9, x + w - 21):
        for wy in (y + 12, y + 48):
            if wy < 170:
                b += rrect(wx, wy, 12, 16, 1, '#fff7d8', OL, 1)
b += '<ellipse cx="122" cy="150" rx="26" ry="30" fill="#5aa74a" stroke="#2b2118" stroke-width="1.5"/><rect x="119" y="170" width="6" height="22" fill="#7b4a2a"/>'
b += '<rect x="0" y="176" width="143" height="16" fill="#4f9a44"/><rect x="0" y="190" width="143" height="18" fill="#8b8f98"/>'
b += '<path d="M0,199 H143" stroke="#f4f0e0" stroke-width="2" stroke-dasharray="12 8"/>'
write(M + 'MainMenuExterior.svg', 143, 208, b, defs)

# ---- ceiling fan, three frames of its turn
fg = lingrad('fan', [(0, '#c08a56'), (1, '#8a5a32')])
def fan_frame(ox, k):
    cx, cy = 95, 24
    out = f'<g transform="translate({ox},0)">'
    blades = []
    for i in range(4):
        a = math.radians(k * 30 + i * 90 + 15)
        tx, ty = cx + 86 * math.cos(a), cy + 9 * math.sin(a)
        wd = 5 + 3 * abs(math.sin(a))
        blades.append((math.sin(a), f'M{f(cx + 10 * math.cos(a))},{f(cy - 2)} L{f(tx)},{f(ty - wd)} Q{f(tx + 4 * math.cos(a))},{f(ty)} {f(tx)},{f(ty + wd)} L{f(cx + 10 * math.cos(a))},{f(cy + 3)} Z'))
    blades.sort()
    for s_, d in blades:
        if s_ < 0: out += path(d, 'url(#fan)', OL, 1.5)
    out += f'<rect x="93" y="0" width="4" height="16" fill="#6b6f78" stroke="{OL}" stroke-width="1"/>'
    out += f'<ellipse cx="{cx}" cy="{cy}" rx="16" ry="8" fill="#d9d3c7" stroke="{OL}" stroke-width="1.5"/>'
    for s_, d in blades:
        if s_ >= 0: out += path(d, 'url(#fan)', OL, 1.5)
    out += f'<path d="M85,31 h20 q0,12 -10,12 q-10,0 -10,-12 Z" fill="#fff3c4" stroke="{OL}" stroke-width="1.5"/>'
    return out + '</g>'
write(M + 'MainMenuCeilingFan.svg', 570, 54, ''.join(fan_frame(190 * k, k) for k in range(3)), fg)

# ---- buttons of the main menu
pg = lingrad('pg', [(0, '#ffc052'), (1, '#ee6f1c')])
b = f'<path d="M44,0 L30,26 M152,0 L166,26" stroke="{OL}" stroke-width="2.5"/>' + circle(44, 2, 3, '#777', OL, 1) + circle(152, 2, 3, '#777', OL, 1)
b += rrect(6, 22, 184, 108, 24, '#b8501a', OL, 3) + rrect(8, 24, 180, 94, 22, 'url(#pg)', None) + rrect(6, 22, 184, 108, 24, 'none', OL, 3)
b += f'<path d="M24,36 h70" stroke="#fff" stroke-opacity="0.7" stroke-width="6" stroke-linecap="round"/>'
b += path('M30,56 v40 l34,-20 Z', '#fff', OL, 3.5)
b += text(124, 96, 'PLAY', 48, '#fff', stroke=OL, sw=6)
write(M + 'BtnMainPlay.svg', 196, 134, b, pg)

pg2 = lingrad('pg', [(0, '#9be26f'), (1, '#3ea23a')])
b = rrect(4, 4, 199, 120, 26, '#2b7a2a', OL, 3) + rrect(6, 6, 195, 104, 24, 'url(#pg)', None) + rrect(4, 4, 199, 120, 26, 'none', OL, 3)
b += f'<path d="M24,20 h80" stroke="#fff" stroke-opacity="0.7" stroke-width="6" stroke-linecap="round"/>'
b += path('M30,42 v44 l38,-22 Z', '#fff', OL, 3.5)
b += text(132, 84, 'PLAY', 48, '#fff', stroke=OL, sw=6)
write(M + 'BtnPlay.svg', 207, 128, b, pg2)

def pill(w, h, base, sh, icon, label, size):
    b = rrect(1.5, 1.5, w - 3, h - 3, (h - 3) / 2, sh, OL, 2) + rrect(2.5, 2.5, w - 5, h - 8, (h - 8) / 2, base, None) + rrect(1.5, 1.5, w - 3, h - 3, (h - 3) / 2, 'none', OL, 2)
    return b + f'<g transform="translate({f(h / 2 + 1)},{f(h / 2)})">{icon}</g>' + text(h + (w - h) / 2 - 2, h / 2 + size * 0.36, label, size, '#fff', font=SANSB, stroke=OL, sw=2.2)
trophy = path('M-6,-8 h12 v5 a6,6 0 0 1 -12,0 Z M-2,3 h4 v3 h3 v3 h-10 v-3 h3 Z M-6,-6 h-3 a3,3 0 0 0 3,5 M6,-6 h3 a3,3 0 0 1 -3,5', YEL, OL, 1.4)
medal = path('M-5,-10 l3,7 M5,-10 l-3,7', 'none', RED, 3) + circle(0, 2, 6, YEL, OL, 1.4) + path('M0,-1 l1,2 2,0 -1.6,1.3 .6,2 -2,-1.2 -2,1.2 .6,-2 -1.6,-1.3 2,0 Z', '#fff', None)
globe = circle(0, 0, 8, '#7cc4f2', OL, 1.4) + path('M-8,0 h16 M0,-8 q-6,8 0,16 M0,-8 q6,8 0,16', 'none', OL, 1.1)
write(M + 'BtnLeaderboard.svg', 101, 30, pill(101, 30, TEAL, TEAL_SH, trophy, 'LEADERBOARD', 8.6))
write(M + 'btnachievements.svg', 108, 29, pill(108, 29, '#8d63d2', '#61409e', medal, 'ACHIEVEMENTS', 8.6))
write(M + 'BtnMainWebsite.svg', 98, 28, pill(98, 28, '#4f8fe0', '#2f64ad', globe, 'WEBSITE', 11))

# The social buttons stand 45 apart, closer than their 48 width: each plate is drawn 38 wide in
# the middle of its image, so the two never meet.
def square(w, h, base, sh, icon, inset=5):
    x, pw = inset, w - 2 * inset
    return (rrect(x, 2, pw, h - 4, 10, sh, OL, 2) + rrect(x + 1, 3, pw - 2, h - 9, 9, base, None) + rrect(x, 2, pw, h - 4, 10, 'none', OL, 2) +
            f'<g transform="translate({w / 2},{h / 2 - 1})">{icon}</g>')
thumb = path('M-9,-1 h5 v12 h-5 Z M-4,0 l5,-9 q3,-2 3,2 l-1,5 h7 q3,0 2,3 l-2,8 q-1,2 -3,2 h-11 Z', '#fff', OL, 1.6)
bubble = path('M-12,-8 h24 q3,0 3,3 v11 q0,3 -3,3 h-12 l-7,6 v-6 h-5 q-3,0 -3,-3 v-11 q0,-3 3,-3 Z', '#fff', OL, 1.6) + path('M0,5 l-5,-5 a2.8,2.8 0 0 1 5,-3 a2.8,2.8 0 0 1 5,3 Z', RED, None)
write(M + 'BtnMainFacebook.svg', 48, 43, square(48, 43, '#4466b8', '#2e4a8a', thumb))
write(M + 'BtnMainTwitter.svg', 48, 43, square(48, 43, '#46b2ea', '#2a84b8', bubble))

b = rrect(3, 10, 69, 46, 9, '#c98b4a', OL, 2) + path('M3,10 l8,-8 h53 l8,8', '#e2a963', OL, 2)
b += text(37.5, 30, 'MORE', 15, '#fff', stroke=OL, sw=3) + text(37.5, 48, 'GAMES', 15, '#fff', stroke=OL, sw=3)
write(M + 'BtnMoreGames.svg', 75, 59, b)
b = circle(14.5, 15, 13, RED, OL, 2) + path('M9.5,10 l10,10 M19.5,10 l-10,10', 'none', '#fff', 3)
write(M + 'BtnMainExit.svg', 29, 30, b)

# radio on the shelf; the music notes rise from it while sound is on. The button's centre stands
# 24.6 from the content's left edge, so the radio keeps to the image's right 56 units and shows
# whole on a screen of the content's shape.
b = path('M56,14 L66,3', 'none', OL, 2) + circle(66, 3, 2, '#ccc', OL, 1)
b += rrect(13, 12, 55, 39, 9, TEAL_SH, OL, 2) + rrect(14, 13, 53, 33, 8, TEAL, None) + rrect(13, 12, 55, 39, 9, 'none', OL, 2)
b += circle(29, 31, 10.5, '#2f3b3a', OL, 1.5) + ''.join(circle(29 + dx, 31 + dy, 1.4, '#7fd3c6', None) for dx in (-5, 0, 5) for dy in (-5, 0, 5) if dx * dx + dy * dy < 45)
b += rrect(44, 20, 19, 10, 2, '#fff3c4', OL, 1.5) + path('M49,21 v8', 'none', RED, 1.5)
b += circle(48.5, 39, 3.6, '#fff', OL, 1.5) + circle(59, 39, 3.6, '#fff', OL, 1.5)
b += f'<path d="M18,17 h16" stroke="#fff" stroke-opacity="0.6" stroke-width="2.5" stroke-linecap="round"/>'
write(M + 'BtnMainSound.svg', 70, 53, b)

def tag(w, h, base, sh, label, size):
    b = path(f'M{w / 2},1 L3,12 M{w / 2},1 L{w - 3},12', 'none', OL, 1.5)
    b += rrect(1.5, 10, w - 3, h - 11.5, 5, sh, OL, 1.5) + rrect(2.5, 11, w - 5, h - 16, 4, base, None) + rrect(1.5, 10, w - 3, h - 11.5, 5, 'none', OL, 1.5)
    return b + text(w / 2, 10 + (h - 10) / 2 + size * 0.36, label, size, '#fff', stroke=OL, sw=3)
write(M + 'BtnMainHelp.svg', 31, 48, tag(31, 48, '#8d63d2', '#61409e', '?', 26))
write(M + 'BtnMainInfo.svg', 17, 43, tag(17, 43, '#4f8fe0', '#2f64ad', 'i', 22))

b = path('M14,46 V12 L44,4 V38', 'none', OL, 4) + '<path d="M14,12 L44,4 V12 L14,20 Z" fill="#2b2118"/>'
b += '<ellipse cx="9" cy="47" rx="8" ry="6" transform="rotate(-20 9 47)" fill="#2b2118"/><ellipse cx="39" cy="39" rx="8" ry="6" transform="rotate(-20 39 39)" fill="#2b2118"/>'
b = f'<g stroke="#fff" stroke-width="0">{b}</g>'
outline = path('M14,46 V12 L44,4 V38', 'none', '#fff', 7.5) + '<ellipse cx="9" cy="47" rx="10" ry="8" transform="rotate(-20 9 47)" fill="#fff"/><ellipse cx="39" cy="39" rx="10" ry="8" transform="rotate(-20 39 39)" fill="#fff"/>'
write(M + 'MainMusicNote.svg', 50, 60, f'<g transform="translate(0,5)">{outline}{b}</g>')
