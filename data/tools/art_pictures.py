"""The game's pictures as layers of filled shapes (the engine's picture layers).

Each function returns the layer list of one sprite, drawn on a canvas of the sprite's native size
(100 x 100 unless said), origin top-left, y down. Layers paint in order; a cut layer erases.
Pictures meant to be tinted by their image (key, star, gear, home, boat) are white with grey
shading, so the image colour gives the hue; the others carry their own colours.
"""
import math

CIRCLE, BOX, POLYGON, LINE, RING = range(5)


def _layer(shape, color, points, size=(0, 0), **kw):
    l = {"shape": shape, "color": color, "points": [list(p) for p in points], "size": list(size)}
    for k, v in kw.items():
        if v:
            l[k] = v
    return l


def circle(x, y, r, color, ry=0, cut=False):
    return _layer(CIRCLE, color, [(x, y)], (r, ry), cut=cut)


def box(x, y, hw, hh, color, round=0, angle=0, cut=False):
    return _layer(BOX, color, [(x, y)], (hw, hh), round=round, angle=angle, cut=cut)


def poly(points, color, round=0, cut=False):
    return _layer(POLYGON, color, points, round=round, cut=cut)


def line(points, width, color, cut=False):
    return _layer(LINE, color, points, (width, 0), cut=cut)


def ring(x, y, r, width, color, arc=None, cut=False):
    return _layer(RING, color, [(x, y)], (r, width), arc=list(arc) if arc else None, cut=cut)


def star_points(cx, cy, outer, inner, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(turn + 180.0 * i / n)
        r = outer if i % 2 == 0 else inner
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return pts


def shade(hexcol, f):
    """The colour darkened (f < 1) or lightened (f > 1) towards white."""
    h = hexcol.lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    if f <= 1:
        rgb = [int(c * f) for c in rgb]
    else:
        rgb = [int(c + (255 - c) * (f - 1)) for c in rgb]
    return "#%02x%02x%02x" % tuple(max(0, min(255, c)) for c in rgb)


WHITE, LIGHT, MID, DARK, INK = "#ffffff", "#e6e6e6", "#bdbdbd", "#8c8c8c", "#2d3e50"
GOLD, GOLD_DARK, WOOD, WOOD_DARK = "#ffd23f", "#c98a12", "#a0652e", "#6e4220"

# ---------------------------------------------------------------- icons


def star():
    return [poly(star_points(50, 53, 47, 21), MID, round=3),
            poly(star_points(50, 51, 43, 19), WHITE, round=2),
            poly(star_points(50, 53, 24, 11), LIGHT, round=1)]


def check():
    return [line([(18, 54), (40, 76), (82, 26)], 15, WHITE)]


def key():
    return [ring(30, 50, 16, 11, MID), ring(30, 48, 15, 9, WHITE),
            box(64, 49, 26, 5, WHITE, round=2),
            box(78, 60, 4, 7, WHITE, round=1), box(88, 58, 4, 5, WHITE, round=1),
            box(64, 52, 26, 2, LIGHT)]


def lock():
    return [ring(50, 40, 19, 8, "#9aa6b2", arc=(180, 360)),
            box(31, 44, 4, 6, "#9aa6b2"), box(69, 44, 4, 6, "#9aa6b2"),
            box(50, 66, 30, 24, "#e0a526", round=7), box(50, 60, 30, 18, GOLD, round=7),
            circle(50, 62, 6, "#6b4a12"), poly([(46, 64), (54, 64), (52, 78), (48, 78)], "#6b4a12")]


def gear():
    teeth = []
    n = 8
    for i in range(n * 4):
        a = 2 * math.pi * i / (n * 4)
        r = 46 if (i % 4) in (1, 2) else 34
        teeth.append((round(50 + r * math.cos(a), 2), round(50 + r * math.sin(a), 2)))
    return [poly(teeth, WHITE, round=2), ring(50, 50, 24, 6, LIGHT), circle(50, 50, 12, WHITE, cut=True)]


def home():
    return [poly([(50, 10), (94, 50), (82, 50), (82, 90), (18, 90), (18, 50), (6, 50)], WHITE, round=3),
            box(70, 24, 5, 10, WHITE), box(50, 74, 10, 16, WHITE, cut=True),
            poly([(50, 18), (84, 50), (16, 50)], LIGHT)]


def speaker(on):
    body = WHITE if on else "#c9ced3"
    layers = [box(24, 50, 10, 12, body, round=2), poly([(28, 40), (52, 18), (52, 82), (28, 60)], body, round=2)]
    if on:
        layers += [ring(54, 50, 18, 7, WHITE, arc=(-45, 45)), ring(54, 50, 32, 7, WHITE, arc=(-45, 45))]
    else:
        layers += [line([(62, 36), (88, 64)], 8, "#ff5a4f"), line([(88, 36), (62, 64)], 8, "#ff5a4f")]
    return layers


def vibration(on):
    body = WHITE if on else "#c9ced3"
    layers = [box(50, 50, 17, 30, body, round=6), box(50, 48, 12, 21, INK, round=2), circle(50, 74, 2.5, INK)]
    if on:
        for s in (-1, 1):
            x = 50 + s * 25
            layers.append(line([(x, 34), (x + s * 5, 42), (x, 50), (x + s * 5, 58), (x, 66)], 5, WHITE))
    else:
        layers.append(line([(18, 18), (82, 82)], 9, "#ff5a4f"))
    return layers


def boat_icon():
    """The travel screen's boat: a sailing boat in white and greys, tinted by its image."""
    return [poly([(6, 66), (94, 66), (80, 88), (20, 88)], WHITE, round=2),
            box(50, 68, 44, 2, MID),
            line([(50, 64), (50, 10)], 4, LIGHT),
            poly([(54, 12), (54, 60), (88, 60)], WHITE), poly([(46, 18), (46, 60), (18, 60)], LIGHT)]


def chest(open_):
    w = 100
    layers = []
    if open_:
        # The lid stands up behind; the inside is dark and heaped with gold.
        layers += [circle(50, 40, 44, "#fff3a0"), circle(50, 42, 32, "#ffe45c"),
                   box(50, 22, 36, 14, WOOD_DARK, round=8), box(50, 24, 31, 10, "#4a2c14", round=5),
                   box(50, 50, 38, 6, "#3a220e", round=2)]
        for x, y in [(34, 46), (46, 42), (58, 45), (68, 48), (40, 50), (54, 50)]:
            layers += [circle(x, y, 7, GOLD_DARK), circle(x, y - 1, 6, GOLD)]
    else:
        layers += [box(50, 40, 38, 16, WOOD, round=12), box(50, 46, 38, 10, WOOD_DARK),
                   box(50, 32, 34, 6, shade(WOOD, 1.25), round=5)]
    layers += [box(50, 70, 38, 20, WOOD, round=4), box(50, 80, 38, 10, WOOD_DARK, round=4),
               box(24, 63, 4, 27 if not open_ else 20, GOLD), box(76, 63, 4, 27 if not open_ else 20, GOLD),
               box(50, 54, 38, 3, GOLD)]
    if not open_:
        layers += [box(50, 56, 8, 10, GOLD, round=2), circle(50, 55, 2.5, "#6b4a12"),
                   box(50, 59, 1.2, 3, "#6b4a12")]
    del w
    return layers


# ---------------------------------------------------------------- portraits

SKIN_SHADOW = 0.85


def _face(skin, y=48, r=20):
    return [circle(50, y, r + 1.5, shade(skin, 0.8)), circle(50, y, r, skin),
            circle(42, y + 1, 2.6, INK), circle(58, y + 1, 2.6, INK),
            ring(50, y + 6, 7, 2.4, shade(skin, 0.55), arc=(30, 150))]


def portrait(name, shirt, skin, back):
    """A character's head and shoulders on a disc of the world's colour; the hat, prop and
    body shape are the character's own, matching its model."""
    L = [circle(50, 50, 48, back), circle(50, 50, 44, shade(back, 1.35))]
    body = [box(50, 94, 32, 22, shade(shirt, 0.8), round=16), box(50, 94, 29, 20, shirt, round=14)]
    hat, front, behind = [], [], []
    if name == "Sailor":
        front = [poly([(40, 74), (60, 74), (50, 86)], "#ffffff")]
        hat = [box(50, 30, 18, 6, "#ffffff", round=3), box(50, 35, 22, 2.5, "#1e3f7a", round=1)]
    elif name == "Tourist":
        front = [box(50, 84, 9, 6, "#333a40", round=2), circle(50, 84, 3.5, "#8fd3ff")]
        hat = [circle(50, 33, 34, "#f7e08a", ry=7), circle(50, 28, 16, "#f7e08a", ry=10),
               box(50, 31, 16, 2, "#e94b3c")]
        front += [box(42, 48, 7, 3, "#222222", round=2), box(58, 48, 7, 3, "#222222", round=2)]
    elif name == "Fisher":
        behind = [line([(80, 96), (92, 10)], 3, "#6e4220"), line([(92, 10), (96, 40)], 1, "#555555")]
        hat = [poly([(28, 36), (72, 36), (64, 22), (36, 22)], "#9c8a4a", round=3)]
        front = [box(50, 82, 12, 8, "#2f5d32", round=2)]
    elif name == "Pirate":
        hat = [poly([(20, 34), (80, 34), (66, 16), (50, 22), (34, 16)], "#1b1b1b", round=3),
               circle(50, 26, 4, "#ffffff")]
        front = [circle(58, 49, 5, "#111111"), line([(40, 38), (66, 52)], 2, "#111111"),
                 ring(50, 60, 10, 5, "#3b2414", arc=(20, 160))]
    elif name == "Chef":
        body = [box(50, 94, 36, 22, "#d8d8d8", round=18), box(50, 94, 33, 20, "#ffffff", round=16),
                circle(44, 82, 2, "#bbbbbb"), circle(56, 82, 2, "#bbbbbb")]
        hat = [box(50, 24, 14, 12, "#f4f4f4", round=3), circle(40, 14, 9, "#ffffff"),
               circle(60, 14, 9, "#ffffff"), circle(50, 10, 10, "#ffffff"), box(50, 32, 15, 3, "#dddddd")]
        front = [ring(50, 57, 6, 3, "#5b3a1e", arc=(200, 340))]
    elif name == "Diver":
        hat = [circle(50, 48, 27, "#c98a12"), circle(50, 48, 19, "#8fd3ff"),
               circle(50, 48, 15, skin), circle(43, 47, 2.4, INK), circle(57, 47, 2.4, INK),
               ring(50, 48, 19, 3, "#f5c242"), circle(24, 48, 4, "#f5c242"), circle(76, 48, 4, "#f5c242")]
    elif name == "Captain":
        front = [circle(50, 60, 13, "#dcdcdc", ry=9), circle(50, 54, 8, skin, ry=3)]
        hat = [box(50, 28, 21, 8, "#ffffff", round=4), box(50, 35, 23, 3, "#1b2a6b", round=2),
               circle(50, 38, 16, "#111111", ry=3), circle(50, 29, 4, GOLD)]
        body += [box(40, 82, 2, 6, GOLD), box(60, 82, 2, 6, GOLD)]
    elif name == "Surfer":
        behind = [circle(80, 56, 10, "#ff8c3a", ry=40), box(80, 56, 1.5, 36, "#ffffff")]
        hat = [poly([(30, 38), (36, 22), (50, 26), (64, 20), (70, 38)], "#f7d154", round=3)]
        front = [box(42, 48, 8, 3.5, "#ff5a4f", round=2), box(58, 48, 8, 3.5, "#ff5a4f", round=2)]
    elif name == "Astronaut":
        body = [box(50, 94, 34, 22, "#bfc5cc", round=16), box(50, 94, 31, 20, "#eef1f4", round=14),
                box(50, 84, 8, 5, "#e94b3c", round=1)]
        hat = [circle(50, 48, 28, "#bfc5cc"), circle(50, 48, 26, "#f4f6f8"),
               box(50, 48, 18, 13, "#1b2a4a", round=10), circle(44, 44, 4, "#8fb8ff")]
    elif name == "Knight":
        body = [box(50, 94, 35, 22, "#6d7780", round=12), box(50, 94, 32, 20, "#aab3bb", round=10)]
        hat = [box(50, 46, 22, 24, "#8d98a2", round=10), box(50, 38, 22, 6, "#c9d1d8", round=3),
               box(50, 50, 16, 3, "#2d3338", round=1), box(50, 50, 2, 12, "#2d3338"),
               poly([(48, 22), (56, 4), (66, 10), (56, 24)], "#e94b3c", round=2)]
        behind = [poly([(76, 62), (96, 62), (96, 80), (86, 94), (76, 80)], "#1e5fb3", round=2),
                  box(86, 72, 2, 12, GOLD)]
    elif name == "Wizard":
        body = [poly([(14, 100), (50, 66), (86, 100)], shade(shirt, 0.8), round=4),
                poly([(18, 100), (50, 70), (82, 100)], shirt, round=3)]
        front = [poly([(38, 56), (62, 56), (50, 90)], "#eeeeee", round=3)]
        hat = [circle(50, 34, 30, "#3b1c5a", ry=6), poly([(34, 34), (66, 34), (58, 4)], "#3b1c5a", round=2),
               poly(star_points(52, 22, 5, 2), GOLD)]
        behind = [line([(84, 98), (84, 30)], 3.5, "#6e4220"), circle(84, 28, 6, "#8fd3ff")]
    # Everything but the head and hat stays inside the disc.
    clip = [ring(50, 50, 75, 54, "#000000", cut=True)]
    return L + behind + body + clip + _face(skin) + front + hat


# ---------------------------------------------------------------- boats (canvas 120 x 80)


def boat_picture(style, hull, deck, sail):
    water = [circle(60, 74, 58, "#bfe8f5", ry=8)]
    dark = shade(hull, 0.7)
    if style == "sail":
        return water + [
            poly([(8, 52), (112, 52), (96, 72), (22, 72)], hull, round=2), box(60, 54, 52, 3, dark),
            line([(60, 50), (60, 6)], 3, "#5b3a1e"),
            poly([(64, 8), (64, 46), (100, 46)], sail), poly([(56, 14), (56, 46), (28, 46)], shade(sail, 0.9))]
    if style == "tug":
        return water + [
            poly([(6, 50), (114, 50), (100, 72), (18, 72)], hull, round=3), box(60, 52, 54, 3, "#222222"),
            box(52, 38, 24, 12, deck, round=2), box(52, 36, 18, 4, "#6fc3e8", round=1),
            box(80, 26, 7, 14, sail, round=1), box(80, 14, 7, 3, "#222222"),
            circle(84, 8, 5, "#dddddd"), circle(90, 3, 4, "#eeeeee")]
    if style == "steamer":
        return water + [
            poly([(4, 48), (116, 44), (104, 72), (14, 72)], hull, round=2), box(60, 47, 52, 2.5, "#ffffff"),
            box(58, 38, 40, 8, deck, round=2), box(58, 28, 28, 6, deck, round=2),
            box(46, 16, 6, 12, sail), box(70, 16, 6, 12, sail),
            box(46, 6, 6, 2, "#222222"), box(70, 6, 6, 2, "#222222")] + \
            [circle(26 + 12 * i, 58, 2.5, "#fff4c2") for i in range(7)]
    if style == "catamaran":
        return water + [
            box(60, 60, 50, 5, hull, round=5), box(60, 70, 50, 5, dark, round=5),
            box(60, 52, 40, 3, deck, round=1), line([(58, 50), (58, 6)], 3, "#dddddd"),
            poly([(62, 8), (62, 48), (98, 48)], sail), poly([(54, 20), (54, 48), (24, 48)], shade(sail, 1.3))]
    # speedboat
    return water + [
        poly([(8, 48), (100, 48), (116, 56), (100, 70), (20, 70)], hull, round=3),
        poly([(8, 60), (108, 60), (100, 70), (20, 70)], dark, round=2),
        box(56, 46, 26, 4, deck, round=2), poly([(62, 44), (74, 28), (82, 28), (80, 44)], "#8fd3ff", round=1),
        line([(14, 54), (90, 54)], 2.5, sail), circle(10, 64, 6, "#ffffff", ry=3)]


# ---------------------------------------------------------------- elements


def element_picture(name, color):
    sky = [circle(50, 50, 48, "#d9f3ff"), circle(50, 92, 46, "#8fd14f", ry=12)]
    dark = shade(color, 0.75)
    if name == "Lighthouse":
        return sky + [poly([(38, 88), (62, 88), (57, 28), (43, 28)], "#ffffff"),
                      poly([(39, 78), (61, 78), (60, 66), (40, 66)], color),
                      poly([(41, 54), (59, 54), (58, 42), (42, 42)], color),
                      box(50, 22, 9, 7, "#ffe45c", round=1), poly([(38, 16), (62, 16), (50, 4)], color),
                      poly([(58, 20), (96, 8), (96, 34)], "#fff3a0")]
    if name == "PalmTree":
        return sky + [line([(48, 90), (52, 60), (58, 34)], 8, "#8b5a2b"),
                      circle(58, 34, 24, "#3e8e41", ry=7), poly([(58, 32), (30, 56), (36, 40)], "#3e8e41", round=2),
                      poly([(58, 32), (86, 58), (82, 40)], "#4caf50", round=2), circle(56, 38, 4, "#6e4220"),
                      circle(62, 38, 4, "#6e4220")]
    if name == "FishStall":
        return sky + [box(50, 72, 34, 16, "#c89b6d", round=2), box(50, 58, 36, 3, "#8b5a2b"),
                      poly([(12, 40), (88, 40), (80, 26), (20, 26)], color),
                      box(30, 42, 6, 4, "#ffffff"), box(54, 42, 6, 4, "#ffffff"), box(78, 42, 6, 4, "#ffffff"),
                      box(16, 62, 2, 24, "#8b5a2b"), box(84, 62, 2, 24, "#8b5a2b"),
                      circle(38, 56, 8, "#5bc0ff", ry=4), poly([(46, 56), (52, 51), (52, 61)], "#5bc0ff"),
                      circle(62, 56, 8, "#ff8c3a", ry=4), poly([(70, 56), (76, 51), (76, 61)], "#ff8c3a")]
    if name == "Windmill":
        L = sky + [poly([(36, 90), (64, 90), (58, 36), (42, 36)], color), poly([(40, 38), (60, 38), (50, 24)], "#a0522d"),
                   box(50, 80, 5, 10, "#6e4220", round=2)]
        for a in (35, 125, 215, 305):
            r = math.radians(a)
            L.append(line([(50, 34), (50 + 38 * math.cos(r), 34 + 38 * math.sin(r))], 7, "#f4f1e8"))
        return L + [circle(50, 34, 5, "#6e4220")]
    if name == "BeachHut":
        L = sky + [box(50, 66, 28, 22, color), poly([(16, 46), (84, 46), (50, 16)], "#e94b3c", round=2)]
        L += [box(30 + 10 * i, 66, 3, 22, "#ffffff") for i in range(0, 5, 2)]
        return L + [box(50, 74, 8, 14, "#6e4220", round=2)]
    if name == "IceCream":
        return sky + [poly([(34, 50), (66, 50), (50, 94)], "#d9a066", round=2),
                      line([(38, 58), (56, 80)], 1.5, "#b8804a"), line([(62, 58), (44, 80)], 1.5, "#b8804a"),
                      circle(50, 42, 17, color), circle(40, 30, 12, "#fff4c2"), circle(60, 30, 12, "#7a4b25"),
                      circle(50, 16, 9, "#e94b3c")]
    if name == "Castle":
        L = sky + [box(50, 68, 30, 20, color), box(22, 60, 10, 28, dark), box(78, 60, 10, 28, dark),
                   poly([(10, 34), (34, 34), (22, 12)], "#5b6ee1"), poly([(66, 34), (90, 34), (78, 12)], "#5b6ee1")]
        L += [box(34 + 11 * i, 46, 3.5, 4, color) for i in range(3)]
        return L + [box(50, 76, 8, 12, "#4a3020", round=7), line([(78, 12), (78, 2)], 1.5, "#444444"),
                    poly([(78, 2), (90, 5), (78, 8)], "#e94b3c")]
    if name == "Rocket":
        return sky + [poly([(36, 40), (64, 40), (64, 76), (36, 76)], color, round=2),
                      poly([(36, 42), (64, 42), (50, 8)], "#e94b3c", round=2),
                      circle(50, 52, 7, "#5bc0ff"), ring(50, 52, 7, 2.5, "#8c8c8c"),
                      poly([(36, 62), (22, 84), (36, 78)], "#e94b3c"), poly([(64, 62), (78, 84), (64, 78)], "#e94b3c"),
                      poly([(42, 78), (58, 78), (50, 96)], "#ffb13d")]
    # Observatory
    return sky + [box(50, 72, 30, 18, "#eeeeee", round=2), circle(50, 54, 28, color, ry=24),
                  box(50, 78, 31, 3, "#bdbdbd"), box(50, 30, 40, 24, "#d9f3ff", cut=False) if False else
                  box(60, 40, 5, 14, "#2d3e50", angle=35), box(50, 82, 7, 8, "#6e4220", round=2),
                  poly(star_points(20, 20, 6, 2.5), "#ffe45c"), poly(star_points(82, 16, 4, 1.6), "#ffe45c")]


# ---------------------------------------------------------------- tutorial and counters


def hand():
    """A pointing hand, index finger up, white with a dark outline and a blue cuff: readable on
    water, sand and snow alike."""
    def shapes(grow, fill, cuff):
        g = grow
        return [box(42, 30, 9 + g, 25 + g, fill, round=9 + g),                 # index finger
                box(56, 66, 23 + g, 21 + g, fill, round=12 + g),               # palm and folded fingers
                box(29, 62, 8 + g, 15 + g, fill, round=8 + g, angle=-28),      # thumb
                box(57, 92, 19 + g, 7 + g, cuff, round=3 + g)]                 # cuff
    layers = shapes(4, INK, INK) + shapes(0, WHITE, "#2f6fd0")
    # Knuckles of the folded fingers and the nail, in a soft grey.
    layers += [line([(52, 52), (52, 60)], 2.5, MID), line([(63, 52), (63, 61)], 2.5, MID),
               line([(74, 53), (74, 61)], 2.5, MID), box(42, 12, 5, 4, LIGHT, round=3)]
    return layers


def tap_ring():
    return [ring(50, 50, 44, 7, WHITE), ring(50, 50, 30, 4, "#ffffff99")]


def coin_stack():
    """Three stacked coins: the bank, set apart from the single coin of a level's earnings."""
    layers = []
    for i, y in enumerate((72, 56, 40)):
        layers += [circle(50, y + 6, 38, GOLD_DARK, ry=16), box(50, y + 3, 38, 5, GOLD_DARK),
                   circle(50, y, 38, GOLD, ry=16), circle(50, y, 26, "#ffe27a", ry=10)]
    return layers
