from lib import *
P = 'Particle_Images/'
S = 'Sprites/'

def soft(id, col, inner=1.0, mid=0.5, edge=0.0, midpos=0.45):
    return radgrad(id, [(0, col, inner), (midpos, col, mid), (1, col, edge)])

# puffy cloud: overlapping soft discs
def puff(w, h, id, col, alpha, seed, n=6):
    r = random.Random(seed)
    d = soft(id, col, alpha, alpha * 0.6, 0)
    b = ''
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = w * r.uniform(0.22, 0.3)
        cx = w / 2 + math.cos(a) * w * 0.16
        cy = h / 2 + math.sin(a) * h * 0.16
        b += circle(cx, cy, rr, f'url(#{id})', None)
    b += circle(w / 2, h / 2, w * 0.3, f'url(#{id})', None)
    return b, d

b, d = puff(64, 64, 'p', '#ffffff', 0.9, 1); write(P + 'CatJumpCloud.svg', 64, 64, b, d)
b, d = puff(64, 64, 'p', '#9a9a9a', 0.7, 2); write(P + 'smoke1_light_dark.svg', 64, 64, b, d)
b, d = puff(64, 64, 'p', '#ffffff', 0.35, 3, 5); write(P + 'smoke_whispery_bright.svg', 64, 64, b, d)
b, d = puff(64, 64, 'p', '#ffffff', 1.0, 4, 7); write(P + 'smoke_heavy_bright.svg', 64, 64, b, d)
b, d = puff(64, 64, 'p', '#3b3838', 0.95, 5, 7); write(P + 'smoke_heavy_dark.svg', 64, 64, b, d)

write(P + 'flare.svg', 128, 128,
      circle(64, 64, 64, 'url(#g)', None) +
      ''.join(f'<path d="M64,4 L67,64 L61,64 Z" fill="url(#r)" transform="rotate({a} 64 64)"/>' for a in range(0, 360, 45)) +
      circle(64, 64, 14, 'url(#c)', None),
      radgrad('g', [(0, '#ffffff', 0.9), (0.25, '#ffffff', 0.35), (1, '#ffffff', 0)]) +
      lingrad('r', [(0, '#ffffff', 0), (1, '#ffffff', 0.8)]) + radgrad('c', [(0, '#ffffff'), (1, '#ffffff', 0)]))

write(P + 'fireball_medium.svg', 64, 64, circle(32, 32, 32, 'url(#g)', None),
      radgrad('g', [(0, '#fff3b0'), (0.35, '#ffb03a', 0.9), (0.7, '#f0601a', 0.45), (1, '#c03010', 0)]))
write(P + 'fireball_bright.svg', 64, 64, circle(32, 32, 32, 'url(#g)', None),
      radgrad('g', [(0, '#ffffff'), (0.3, '#fff6c8'), (0.65, '#ffc860', 0.6), (1, '#ff8a20', 0)]))
write(P + 'fire.svg', 64, 64,
      path('M32,4 C40,20 54,28 50,46 C47,58 38,62 32,62 C26,62 17,58 14,46 C10,28 24,20 32,4 Z', 'url(#g)', None),
      radgrad('g', [(0, '#ffffff'), (0.4, '#fff0a0', 0.9), (1, '#ffb040', 0)], cy=0.7, r=0.6))
for name, col in (('electric_spark', '#dff4ff'), ('red_spark', '#ff7a3a')):
    write(P + name + '.svg', 8, 32, path('M4,0 L7,6 L4.6,32 H3.4 L1,6 Z', 'url(#g)', None),
          lingrad('g', [(0, '#ffffff'), (0.25, col), (1, col, 0)]))
write(P + 'spark_with_trail.svg', 32, 128,
      path('M16,2 L22,14 L17,128 H15 L10,14 Z', 'url(#t)', None) + circle(16, 12, 9, 'url(#h)', None),
      lingrad('t', [(0, '#ffffff'), (0.2, '#fff2c0', 0.8), (1, '#ffd080', 0)]) + radgrad('h', [(0, '#ffffff'), (1, '#ffffff', 0)]))
for name, w, h in (('ElectricSparkWhite', 21, 19), ('ElectricSparkOrange', 21, 19), ('ElectricSparkYellow', 25, 25)):
    col = {'ElectricSparkWhite': '#ffffff', 'ElectricSparkOrange': '#ff9a2e', 'ElectricSparkYellow': '#ffe14a'}[name]
    cx, cy = w / 2, h / 2
    pts = []
    for i in range(10):
        a = math.pi * 2 * i / 10 - math.pi / 2
        rr = (min(w, h) / 2 - 0.5) if i % 2 == 0 else min(w, h) * 0.16
        pts.append(f'{f(cx + rr * math.cos(a))},{f(cy + rr * math.sin(a))}')
    write(P + name + '.svg', w, h, circle(cx, cy, min(w, h) / 2, 'url(#g)', None) + f'<polygon points="{" ".join(pts)}" fill="{col}"/>' + circle(cx, cy, 2, '#ffffff', None),
          radgrad('g', [(0, col, 0.7), (1, col, 0)]))
for name, col in (('ConfettiWhite', '#ffffff'), ('ConfettiOrange', ORANGE), ('ConfettiBlack', '#2b2626')):
    write(P + name + '.svg', 20, 20, f'<g transform="rotate(12 10 10)">' + rrect(3, 5, 14, 10, 1.5, col, None) + rrect(3, 5, 14, 3, 1, '#ffffff', None, 0, ' opacity="0.35"') + '</g>')
dg = lingrad('d', [(0, '#e8f7ff'), (1, '#7cc8f0')], 0, 0, 1, 1)
write(P + 'WaterDrop1.svg', 23, 31, path('M11.5,2 C16,10 21,15 21,21 A9.5,9.5 0 0 1 2,21 C2,15 7,10 11.5,2 Z', 'url(#d)', '#4a9cc8', 1) + '<ellipse cx="8" cy="20" rx="2" ry="3.5" fill="#fff" opacity="0.8"/>', dg)
write(P + 'WaterDrop2.svg', 26, 48, path('M13,2 C17,16 24,26 24,35 A11,11 0 0 1 2,35 C2,26 9,16 13,2 Z', 'url(#d)', '#4a9cc8', 1) + '<ellipse cx="9" cy="33" rx="2.4" ry="5" fill="#fff" opacity="0.8"/>', dg)
write(P + 'RayStreak.svg', 33, 77, path('M12,0 H21 L33,77 H0 Z', 'url(#r)', None),
      lingrad('r', [(0, '#ffffff', 0), (0.3, '#ffffff', 0.6), (0.7, '#ffffff', 0.35), (1, '#ffffff', 0)]))
bands = ''.join(f'<path d="M{f(4 + i * 3.2)},56 A{f(55 - i * 3.2)},{f(52 - i * 3.2)} 0 0 1 {f(114 - i * 3.2)},56" fill="none" stroke="{c}" stroke-width="3.4" opacity="0.75"/>'
                for i, c in enumerate(['#ff5a5a', '#ff9f3a', '#ffe14a', '#6fd66a', '#4ab0f0', '#7a6cf0']))
write(P + 'Rainbow.svg', 118, 56, bands)
for name, alpha, n in (('water_fountain', 0.9, 7), ('water_spray', 0.55, 12)):
    r = random.Random(n)
    b = ''.join(circle(r.uniform(12, 52), r.uniform(12, 52), r.uniform(4, 11), 'url(#w)', None) for _ in range(n))
    write(P + name + '.svg', 64, 64, b, radgrad('w', [(0, '#ffffff', alpha), (0.6, '#cfeeff', alpha * 0.6), (1, '#a8dcff', 0)]))

# ---- play-scene bits
write(S + 'DynArrow.svg', 25, 27, path('M12.5,1.5 L23.5,13 H17 V25.5 H8 V13 H1.5 Z', '#ffffff', OL, 1) + path('M12.5,4 L6,11', 'none', '#d8eefa', 1))
leafs = [('#5fae3f', '#3f8a2a', -30), ('#8cc64a', '#5f9a2e', 20), ('#d9b23a', '#a8831e', 60), ('#4e9a52', '#336f37', -70)]
for i, (c, v, rot) in enumerate(leafs):
    write(S + f'Leaf{i + 1}.svg', 15, 15, f'<g transform="rotate({rot} 7.5 7.5)">' + path('M7.5,1 C12.5,4 12.5,10 7.5,14 C2.5,10 2.5,4 7.5,1 Z', c, OL, 1) + path('M7.5,3 V13', 'none', v, 0.8) + '</g>')
# Dirt puff: four frames, growing and thinning
b = ''
for k in range(4):
    r = random.Random(10 + k)
    g = f'<g transform="translate({55 * k},0)" opacity="{f(1 - k * 0.22)}">'
    sc = 0.55 + k * 0.17
    for j in range(5):
        cx = 27.5 + (j - 2) * 8 * sc + r.uniform(-2, 2)
        cy = 36 - (abs(j - 2) < 1) * 6 * sc - r.uniform(0, 4) * sc
        g += circle(cx, cy, (6 + r.uniform(0, 3)) * sc, '#b59a78' if j % 2 else '#9d8262', '#6e5a44', 1)
    for j in range(4):
        g += circle(27.5 + (j - 1.5) * 14 * sc, 36 - (8 + 10 * k) * (0.5 + 0.5 * (j % 2)), 1.6, '#6e5a44', None)
    b += g + '</g>'
write(S + 'Dirt.svg', 220, 45, b)
