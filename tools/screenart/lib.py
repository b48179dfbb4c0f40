import os, random, math
ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'art')
MINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'mine.txt')
OL = '#2b2118'
ORANGE, ORANGE_HI, ORANGE_SH = '#f28c28', '#ffb866', '#c9651a'
CREAM, CREAM_SH = '#fff3d6', '#ead3a4'
TEAL, TEAL_HI, TEAL_SH = '#36b3a3', '#74d9c9', '#238577'
RED, RED_SH = '#e4523b', '#b23a28'
YEL = '#ffd23f'
SPARTAN = 'font-family="League Spartan" font-weight="900"'
SANS = 'font-family="Liberation Sans"'
SANSB = 'font-family="Liberation Sans" font-weight="bold"'

def mine():
    return set(open(MINE).read().split()) if os.path.exists(MINE) else set()

written = []
def write(rel, w, h, body, defs=''):
    path = os.path.join(ART, rel)
    m = mine()
    if os.path.exists(path) and rel not in m:
        print('SKIP (not mine):', rel); return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    d = f'<defs>{defs}</defs>' if defs else ''
    s = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
         f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n')
    open(path, 'w').write(s)
    if rel not in m:
        open(MINE, 'a').write(rel + '\n')
    written.append((rel, w, h))

def f(v):
    return ('%.2f' % v).rstrip('0').rstrip('.')

def text(x, y, s, size, fill='#fff', anchor='middle', font=SPARTAN, stroke=None, sw=0, extra=''):
    st = f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" paint-order="stroke"' if stroke else ''
    return f'<text x="{f(x)}" y="{f(y)}" {font} font-size="{f(size)}" text-anchor="{anchor}" fill="{fill}"{st}{extra}>{s}</text>'

def rrect(x, y, w, h, r, fill, stroke=OL, sw=2, extra=''):
    st = f' stroke="{stroke}" stroke-width="{f(sw)}"' if stroke else ''
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" fill="{fill}"{st}{extra}/>'

def circle(cx, cy, r, fill, stroke=OL, sw=2, extra=''):
    st = f' stroke="{stroke}" stroke-width="{f(sw)}"' if stroke else ''
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{st}{extra}/>'

def path(d, fill, stroke=OL, sw=2, extra=''):
    st = f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ''
    return f'<path d="{d}" fill="{fill}"{st}{extra}/>'

def lingrad(id, stops, x1=0, y1=0, x2=0, y2=1):
    s = ''.join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else '') + '/>' for o, c, a in [(t + (1,))[:3] if len(t) == 2 else t for t in stops])
    return f'<linearGradient id="{id}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'

def radgrad(id, stops, cx=0.5, cy=0.5, r=0.5):
    s = ''.join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else '') + '/>' for o, c, a in [(t + (1,))[:3] if len(t) == 2 else t for t in stops])
    return f'<radialGradient id="{id}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'

# Badge button: a round-cornered plate with a shade along its bottom and a gloss at the top left.
def plate(x, y, w, h, r, base, hi, sh, sw=2):
    return (rrect(x, y, w, h, r, sh, OL, sw) +
            rrect(x + sw / 2, y + sw / 2, w - sw, h - sw - h * 0.12, max(0, r - 1), base, None) +
            f'<path d="M{f(x + r)},{f(y + h * 0.14)} h{f(w * 0.45)}" stroke="{hi}" stroke-width="{f(max(2, h * 0.07))}" stroke-linecap="round" opacity="0.9"/>' +
            rrect(x, y, w, h, r, 'none', OL, sw))

CAT = {1: dict(fur='#a7aab2', dark='#6c6f78', ear='#f2a7a7', eye='#f1d74a', muzzle='#d9dbe0'),
       2: dict(fur='#f39a45', dark='#c2631b', ear='#f6b0a0', eye='#6fbf4a', muzzle='#ffd9ad'),
       3: dict(fur='#322c2c', dark='#171313', ear='#e98f98', eye='#e6d84a', muzzle='#f6f2ea')}

# Cat head of radius about 10 units, centred on (x, y), drawn at scale s.
def cat_head(x, y, s, t, sw=2, mood='happy'):
    c = CAT[t]
    k = sw / s
    g = f'<g transform="translate({f(x)},{f(y)}) scale({f(s)})" stroke="{OL}" stroke-width="{f(k)}" stroke-linejoin="round" stroke-linecap="round">'
    g += f'<path d="M-9.5,-2 L-8.5,-13 L-1.5,-7.5 Z M9.5,-2 L8.5,-13 L1.5,-7.5 Z" fill="{c["fur"]}"/>'
    g += f'<path d="M-7.6,-4 L-7.3,-10.2 L-3.6,-7.4 Z M7.6,-4 L7.3,-10.2 L3.6,-7.4 Z" fill="{c["ear"]}" stroke="none"/>'
    g += f'<ellipse cx="0" cy="0" rx="10.5" ry="8.6" fill="{c["fur"]}"/>'
    if t != 3:
        g += f'<path d="M0,-8.4 v3 M-3,-8 l1,2.6 M3,-8 l-1,2.6 M-10,1 h3 M10,1 h-3" stroke="{c["dark"]}" stroke-width="{f(k * 0.9)}" fill="none"/>'
    g += f'<ellipse cx="0" cy="3.6" rx="5.2" ry="3.6" fill="{c["muzzle"]}" stroke="none"/>'
    if mood == 'happy':
        g += f'<ellipse cx="-4.2" cy="-1" rx="2" ry="2.5" fill="{c["eye"]}"/><ellipse cx="4.2" cy="-1" rx="2" ry="2.5" fill="{c["eye"]}"/>'
        g += f'<path d="M-4.2,-2.6 v3.2 M4.2,-2.6 v3.2" stroke="{OL}" stroke-width="{f(k * 1.1)}"/>'
    else:
        g += f'<path d="M-6,-1.5 l3.5,1 M6,-1.5 l-3.5,1" fill="none"/>'
    g += f'<path d="M-1.3,2 h2.6 l-1.3,1.5 Z" fill="#e7707d" stroke-width="{f(k * 0.6)}"/>'
    g += f'<path d="M0,3.5 v0.8 M0,4.3 q-1.6,1.4 -3,0.2 M0,4.3 q1.6,1.4 3,0.2" fill="none" stroke-width="{f(k * 0.7)}"/>'
    g += f'<path d="M-6.5,3.2 h-6 M-6.5,4.6 l-5.5,1.4 M6.5,3.2 h6 M6.5,4.6 l5.5,1.4" fill="none" stroke="{OL}" stroke-width="{f(k * 0.5)}" opacity="0.7"/>'
    return g + '</g>'

# A sitting cat about 34 units tall with its feet at (x, y), drawn at scale s.
def cat_sit(x, y, s, t, sw=2, flip=False):
    c = CAT[t]
    k = sw / s
    fx = -1 if flip else 1
    g = f'<g transform="translate({f(x)},{f(y)}) scale({f(s * fx)},{f(s)})" stroke="{OL}" stroke-width="{f(k)}" stroke-linejoin="round" stroke-linecap="round">'
    g += f'<path d="M7,-3 C16,-2 18,-10 14,-18 C13,-20 11,-19 12,-17 C14,-11 12,-6 6,-6" fill="{c["fur"]}"/>'
    g += f'<path d="M-8,0 C-10,-8 -8,-17 0,-18 C8,-17 10,-8 8,0 Z" fill="{c["fur"]}"/>'
    if t != 3:
        g += f'<path d="M-8.5,-7 h3 M-9,-11 h3 M8.5,-7 h-3" stroke="{c["dark"]}" fill="none"/>'
    paw = c['muzzle'] if t == 3 else c['fur']
    g += f'<ellipse cx="-3.5" cy="-1" rx="3" ry="2" fill="{paw}"/><ellipse cx="3.5" cy="-1" rx="3" ry="2" fill="{paw}"/>'
    g += '</g>'
    return g + cat_head(x, y - 22 * s, s * 0.95, t, sw)

def paw(x, y, s, fill, extra=''):
    return (f'<g transform="translate({f(x)},{f(y)}) scale({f(s)})" fill="{fill}"{extra}>'
            '<ellipse cx="0" cy="3" rx="4.2" ry="3.6"/><circle cx="-4.6" cy="-2.4" r="1.8"/><circle cx="-1.6" cy="-5" r="1.8"/>'
            '<circle cx="1.6" cy="-5" r="1.8"/><circle cx="4.6" cy="-2.4" r="1.8"/></g>')
