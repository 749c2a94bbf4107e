# SPDX-License-Identifier: GPL-3.0-or-later
"""The small pictures: one animal or vehicle each, in a 64 x 64 box.

Drawn for a two-year-old looking from a metre away: big silhouettes that fill the box,
flat bright colours, one shade darker for what is further away, and only the details
that say what the thing is (the cow's patches, the duck's ring, the rooster's comb and
tail, the stick in the dog's mouth). Every subject is whole: it stays two pixels clear of
the box's edges (outline included), which is why most drawings end by being placed(),
scaled and shifted into that frame.
"""

import math

from sketch import INK, Sketch

WHITE = (250, 250, 246)
SHADOW_WHITE = (206, 206, 200)
BLACK = (40, 38, 44)
PINK = (246, 160, 160)
EYE = (24, 20, 20)


def _eye(s, x, y, r=2.0):
    s.circle(EYE, x, y, r)
    s.circle((255, 255, 255), x + r * 0.35, y - r * 0.35, r * 0.38)


def _ring(cx, cy, rx, ry, rot=0.0, steps=40):
    a = math.radians(rot)
    pts = []
    for k in range(steps + 1):
        t = 2 * math.pi * k / steps
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)))
    return pts


def rabbit():
    s = Sketch('rabbit')
    brown = (176, 112, 58)
    dark = (132, 80, 40)
    light = (226, 182, 128)
    s.ellipse(dark, 37, 13, 4.6, 12.5, rot=-24)  # far ear
    s.circle(WHITE, 9, 41, 6)  # tail
    s.blob(brown, [(10, 36), (17, 27), (29, 24), (40, 28), (47, 38), (47, 50), (41, 58), (22, 60),
                   (11, 55), (7, 45)], outline=True, name='body')
    s.ellipse(light, 40, 48, 7, 10, clip='body')
    s.curve(dark, [(13, 40), (20, 35), (28, 37), (32, 45), (31, 53)], width=1.4, clip='body')
    s.ellipse(brown, 24, 58.5, 11, 3.5, outline=True)  # hind foot
    s.ellipse(brown, 43, 57.5, 5, 3, outline=True)  # front paw
    s.ellipse(brown, 47, 30, 12, 10.5, rot=12, outline=True, name='head')
    s.ellipse(light, 53, 35, 6, 4.5, clip='head')
    s.ellipse(brown, 45, 12, 5, 13, rot=-8, outline=True)  # near ear
    s.ellipse(PINK, 45.3, 12.5, 2.2, 9.5, rot=-8)
    _eye(s, 50, 27, 2.3)
    s.ellipse((230, 120, 130), 58.5, 31.5, 1.6, 1.3)  # nose
    s.curve(INK, [(57, 34), (56, 36.5), (53.5, 37)], width=0.8)
    return s.placed(0.85, 5, 6)


def cow():
    s = Sketch('cow')
    patch = (128, 74, 40)
    hoof = (64, 52, 48)
    s.curve(patch, [(6, 22), (3, 30), (3, 40)], width=1.6)  # tail
    s.ellipse(patch, 3, 43, 2.4, 3.5)
    s.poly(SHADOW_WHITE, [(16, 36), (22, 36), (21, 56), (17, 56)])  # far hind leg
    s.poly(SHADOW_WHITE, [(38, 36), (44, 36), (43.5, 56), (39.5, 56)])  # far front leg
    s.rect(hoof, 17, 55, 21, 59)
    s.rect(hoof, 39.5, 55, 43.5, 59)
    s.ellipse(PINK, 22, 42, 5, 4)  # udder
    s.poly(WHITE, [(5, 34), (15, 34), (14, 46), (13.5, 56), (8, 56), (7.5, 46)], outline=True)
    s.poly(WHITE, [(30, 36), (37, 36), (36.5, 56), (31.5, 56)], outline=True)
    s.rect(hoof, 8, 55, 13.5, 59, outline=True)
    s.rect(hoof, 31.5, 55, 36.5, 59, outline=True)
    s.blob(WHITE, [(6, 21), (20, 17), (36, 18), (46, 20), (50, 28), (46, 38), (38, 42), (22, 42),
                   (8, 41), (4, 30)], name='body')
    s.blob(patch, [(10, 22), (18, 19), (22, 25), (19, 32), (12, 31)], clip='body')
    s.blob(patch, [(28, 20), (36, 18), (39, 25), (33, 30), (27, 27)], clip='body')
    s.blob(patch, [(3, 34), (10, 33), (9, 42), (2, 42)], clip='body')
    s.blob(patch, [(26, 35), (33, 34), (34, 42), (25, 42)], clip='body')
    # Head down in the grass: the neck slopes from the shoulders to the muzzle.
    s.blob(WHITE, [(38, 19), (46, 19), (52, 26), (54, 34), (50, 40), (44, 38), (40, 30)])
    s.blob(WHITE, [(47, 31), (53, 28), (58, 32), (61, 42), (62, 52), (53, 54), (50, 44)],
           outline=True, name='head')
    s.ellipse(patch, 54, 36, 5, 6, rot=-25, clip='head')
    s.ellipse(PINK, 57.5, 54, 5.2, 4.2, rot=-10, outline=True)  # muzzle
    s.ellipse((196, 100, 104), 59.5, 54.5, 1, 1.3)
    s.ellipse(patch, 45, 30, 5.5, 2.6, rot=-25, outline=True)  # ear
    s.ellipse(PINK, 44.5, 30.2, 3, 1.1, rot=-25)
    s.curve((236, 220, 168), [(52, 29), (51, 24), (54, 21.5)], width=1.8, outline=True)  # horn
    _eye(s, 55, 37, 1.8)
    grass = (60, 168, 58)
    s.poly(grass, [(45, 63), (46, 56), (48, 61), (50, 55), (52, 61), (54, 59), (56, 63)])
    s.poly(grass, [(55, 63), (57, 58), (59, 61), (61, 56), (62, 63)])
    return s


def grazing_cow():
    """The cow fitted into its picture; the icons keep the full-size drawing. It stands a
    little high, above row 60, so the intro window's 60-pixel-high frame shows it whole too."""
    return cow().placed(0.9, 3, 1.5)


def cow_icon():
    """The same cow with everything made chunkier, for the 32 x 32 icon.

    Every unit here is half a pixel there: parts narrower than about 6 units, and
    gaps narrower than that, would vanish under the outline.
    """
    s = Sketch('cow icon')
    patch = (128, 74, 40)
    hoof = (64, 52, 48)
    s.curve(patch, [(6, 20), (3, 28), (3, 44)], width=3.5)  # tail
    s.poly(WHITE, [(5, 32), (16, 32), (15, 56), (7, 56)])  # hind leg
    s.poly(WHITE, [(28, 32), (39, 32), (38, 56), (30, 56)])  # front leg
    s.rect(hoof, 7, 52, 15, 58)
    s.rect(hoof, 30, 52, 38, 58)
    s.blob(WHITE, [(6, 18), (22, 14), (38, 15), (48, 18), (50, 28), (44, 40), (24, 42), (7, 40),
                   (4, 28)], name='body')
    s.ellipse(patch, 14, 25, 8, 7, clip='body')
    s.ellipse(patch, 33, 22, 6, 5.5, clip='body')
    s.blob(WHITE, [(38, 17), (48, 18), (55, 26), (62, 40), (63, 52), (50, 54), (46, 40), (40, 30)],
           outline=True)
    s.ellipse(PINK, 55, 53, 8, 6, outline=True)  # muzzle
    s.curve((236, 220, 168), [(50, 22), (50, 16), (54, 12)], width=3.5)  # horn
    s.ellipse(patch, 60, 25, 5.5, 3.2, rot=-35, outline=True)  # ear
    s.rect(EYE, 51, 35, 55, 39)  # a round eye would come out as a plus sign
    s.poly((60, 168, 58), [(40, 64), (42, 56), (45, 61), (48, 57), (47, 64)])
    return s


def duck():
    s = Sketch('duck')
    grey = (178, 178, 184)
    green = (24, 128, 66)
    brown = (140, 74, 42)
    orange = (246, 150, 30)
    yellow = (246, 206, 40)
    s.line(orange, [(28, 50), (26, 59)], width=2.2)
    s.line(orange, [(36, 50), (37, 59)], width=2.2)
    s.poly(orange, [(21, 61), (26, 57), (31, 61)])
    s.poly(orange, [(32, 61), (37, 57), (42, 61)])
    s.blob(BLACK, [(3, 25), (10, 27), (14, 34), (8, 36)])  # tail
    s.curve(BLACK, [(9, 28), (8, 23), (11, 21), (12, 24)], width=1.4)  # curl
    s.blob(grey, [(6, 31), (14, 30), (30, 31), (44, 32), (52, 38), (50, 48), (40, 54), (22, 55),
                  (10, 50), (5, 40)], name='body')
    s.ellipse(BLACK, 7, 38, 6, 8, clip='body')
    s.ellipse(brown, 47, 42, 9, 11, clip='body')
    s.blob((146, 128, 112), [(8, 36), (24, 33), (38, 34), (44, 39), (34, 44), (20, 44)],
           outline=True, name='wing')
    s.poly((40, 80, 210), [(14, 38), (28, 38.5), (27, 42), (12, 41)], clip='wing')
    s.line(WHITE, [(14, 37), (28, 37.5)], width=0.9, clip='wing')
    s.line(WHITE, [(12, 42.2), (27, 43)], width=0.9, clip='wing')
    s.blob(green, [(41, 37), (42, 28), (44, 21), (52, 21), (53, 29), (52, 37)], name='neck')
    s.line(WHITE, [(38, 30), (56, 29)], width=3, clip='neck')
    s.ellipse(green, 50, 15, 8.5, 7.5, name='head')
    s.blob(yellow, [(56, 14), (62, 16), (63.5, 19.5), (58, 21), (55, 20)], outline=True)
    _eye(s, 52, 13, 1.8)
    return s.placed(0.89, 2.5, 4.5)


def cat():
    s = Sketch('cat')
    eye = (188, 220, 50)
    blue = (38, 96, 224)
    s.curve(BLACK, [(12, 42), (5, 34), (5, 22), (10, 15), (14, 16)], width=4.2)  # tail
    s.blob(BLACK, [(9, 44), (15, 35), (28, 33), (38, 36), (43, 46), (38, 52), (17, 54), (9, 51)],
           name='body')
    s.ellipse(WHITE, 40, 44, 5, 8, clip='body')
    s.ellipse(BLACK, 16, 46, 9, 8, outline=True)  # haunch
    s.ellipse(WHITE, 17, 55, 6, 2.6, outline=True)  # hind paw
    s.line(BLACK, [(33, 48), (33, 56)], width=4.4, outline=True)  # front leg
    s.ellipse(WHITE, 34.5, 56.5, 4, 2.4, outline=True)
    # The string lies in a closed loop on the floor; the floor shows through the middle.
    s.line(blue, _ring(50.5, 56, 10.5, 5.6), width=2.2)
    s.curve(blue, [(60, 54), (62.5, 49), (61, 44)], width=2.2)
    s.curve(BLACK, [(40, 42), (46, 40), (51, 45)], width=4.2, outline=True)  # paw on the string
    s.ellipse(WHITE, 51.5, 47, 3.2, 2.6, outline=True)
    s.poly(BLACK, [(30, 19), (31, 5), (40, 13)], outline=True)  # ears
    s.poly(BLACK, [(44, 13), (53, 5), (54, 19)], outline=True)
    s.poly(PINK, [(32, 15), (32.5, 8.5), (37, 13)])
    s.poly(PINK, [(47, 13), (51.5, 9), (52, 15)])
    s.ellipse(BLACK, 42, 24, 12, 10.5, outline=True, name='head')
    s.blob(WHITE, [(38, 27), (42, 24), (46, 27), (47, 33), (42, 35), (37, 33)], clip='head')
    for x in (37, 47):
        s.ellipse(eye, x, 21, 3, 3.4)
        s.ellipse(EYE, x, 21, 1.1, 2.6)
    s.poly(PINK, [(40.5, 27), (43.5, 27), (42, 29)])
    s.line(INK, [(42, 29), (42, 31)], width=0.8)
    return s.placed(0.95, 2, 1.5)


def dog():
    """Sitting up and facing us, so the stick across its mouth shows both its ends."""
    s = Sketch('dog')
    spot = BLACK
    stick = (170, 108, 50)
    wood = (226, 184, 120)
    red = (222, 40, 40)
    s.curve(WHITE, [(46, 57), (53, 56), (57, 50), (56, 45)], width=3.4, outline=True)  # tail
    s.blob(WHITE, [(32, 29), (41, 32), (46, 42), (47, 53), (42, 58), (22, 58), (17, 53), (18, 42),
                   (23, 32)], name='body')
    s.blob(spot, [(36, 44), (40, 43), (41, 47), (37, 48)], clip='body')
    s.ellipse(WHITE, 18, 51, 7, 7.5, outline=True, name='left haunch')
    s.ellipse(WHITE, 46, 51, 7, 7.5, outline=True, name='right haunch')
    s.blob(spot, [(14, 46), (19, 45), (19, 50), (15, 51)], clip='left haunch')
    s.blob(spot, [(48, 49), (52, 48), (52, 53), (48, 54)], clip='right haunch')
    s.ellipse(WHITE, 13, 58, 5.5, 2.8, outline=True)  # hind paws
    s.ellipse(WHITE, 51, 58, 5.5, 2.8, outline=True)
    s.poly(WHITE, [(23.5, 38), (30, 38), (30, 57), (24, 57)], outline=True, name='left leg')
    s.poly(WHITE, [(34, 38), (40.5, 38), (40, 57), (34, 57)], outline=True)
    s.blob(spot, [(25, 46), (28, 45), (29, 49), (25, 50)], clip='left leg')
    s.ellipse(WHITE, 27, 58, 4.8, 2.8, outline=True)  # front paws
    s.ellipse(WHITE, 37, 58, 4.8, 2.8, outline=True)
    s.line(red, [(21, 35), (32, 37.5), (43, 35)], width=2.6, outline=True)  # collar
    s.ellipse((246, 200, 40), 32, 39.5, 1.8, 1.8, outline=True)  # tag
    # Floppy ears hang beside the head; the stick passes in front of them.
    s.blob(spot, [(21, 8), (16, 11), (11, 20), (12, 28), (17, 29), (21, 20)], outline=True)
    s.blob(spot, [(43, 8), (48, 11), (53, 20), (52, 28), (47, 29), (43, 20)], outline=True)
    s.ellipse(WHITE, 32, 19, 13, 12, outline=True, name='head')
    s.blob(spot, [(33, 7), (40, 7), (42, 11), (36, 12)], clip='head')
    s.ellipse(WHITE, 32, 26, 9, 6, outline=True)  # muzzle
    s.ellipse(spot, 32, 22.8, 3.8, 2.7)  # nose
    s.line(stick, [(8, 29.5), (56, 29.5)], width=3.4, outline=True)
    s.ellipse(wood, 7.5, 29.5, 1.2, 1.7)  # cut ends
    s.ellipse(wood, 56.5, 29.5, 1.2, 1.7)
    s.ellipse(WHITE, 32, 33, 4.5, 1.8, outline=True)  # chin
    _eye(s, 26, 15.5, 2.6)
    _eye(s, 38, 15.5, 2.6)
    return s.moved(0, -1)


def rooster():
    s = Sketch('rooster')
    red = (226, 34, 36)
    dark_red = (176, 20, 28)
    yellow = (244, 190, 36)
    tail = (34, 40, 48)
    gloss = (36, 130, 110)
    sheen = (70, 90, 190)
    s.line(yellow, [(30, 50), (28, 58)], width=2.4)
    s.line(yellow, [(38, 50), (39, 58)], width=2.4)
    for x in (28, 39):
        s.line(yellow, [(x - 5, 60), (x, 58), (x + 5, 60)], width=1.8)
    # The tail: long sickle feathers rising from the rump and arching over backwards.
    s.blob(tail, [(24, 38), (14, 40), (6, 34), (4, 22), (9, 10), (18, 5), (27, 8), (30, 16),
                  (28, 26)], name='tail')
    s.curve(gloss, [(26, 30), (24, 16), (17, 9), (10, 12), (7, 22), (9, 32)], width=1.8,
            clip='tail')
    s.curve(sheen, [(25, 34), (18, 22), (13, 20), (11, 28), (14, 36)], width=1.4, clip='tail')
    s.curve(gloss, [(27, 24), (22, 14), (16, 13)], width=1.0, clip='tail')
    s.blob(WHITE, [(16, 38), (24, 30), (36, 30), (47, 30), (51, 40), (45, 50), (31, 53), (20, 49)],
           name='body')
    s.ellipse(SHADOW_WHITE, 32, 50, 15, 5, clip='body')
    s.blob(WHITE, [(22, 37), (33, 35), (41, 40), (32, 47), (24, 45)], outline=True, name='wing')
    s.curve(SHADOW_WHITE, [(26, 43), (32, 41), (38, 41.5)], width=1.2, clip='wing')
    s.blob(WHITE, [(38, 34), (40, 24), (42, 16), (48, 12), (54, 14), (55, 21), (51, 28), (49, 36)],
           name='neck')
    # A tall comb of five points from the beak back over the crown.
    s.blob(red, [(41, 15), (40, 9), (43, 10), (43, 4), (46, 8), (48, 2), (50, 7), (53, 3),
                 (54, 9), (57, 8), (56, 14), (49, 15)], outline=True)
    s.poly(yellow, [(54, 16), (61, 19), (54, 22)], outline=True)  # beak
    s.blob(red, [(51, 21), (55, 21), (56, 27), (53, 31), (50, 27)], outline=True)  # wattles
    s.ellipse(dark_red, 53, 26, 1, 2.4)
    _eye(s, 50, 16.5, 1.8)
    return s.placed(0.93, 1.5, 3.5)


def car():
    s = Sketch('car')
    red = (224, 32, 30)
    dark_red = (168, 20, 24)
    glass = (150, 212, 244)
    s.rect(BLACK, 7, 26, 10, 35)  # spoiler, on a strut standing on the boot lid
    s.rect(BLACK, 3, 24.5, 15, 27.5)
    s.blob(red, [(3, 40), (4, 34), (12, 31), (24, 30), (31, 21), (40, 19), (47, 21), (53, 29),
                 (60, 32), (62.5, 38), (62.5, 45), (60, 48.5), (50, 49), (16, 49),
                 (5, 48.5), (3, 46)], name='body')
    s.rect(dark_red, 0, 43, 64, 50, clip='body')
    s.poly(glass, [(30, 30), (34.5, 23), (40, 21.5), (40, 30)], outline=True)
    s.poly(glass, [(43, 21.5), (46.5, 23), (50.5, 30), (43, 30)], outline=True)
    s.line(INK, [(41.5, 31), (41.5, 43)], width=0.9)  # door
    s.line(INK, [(35, 33), (38, 33)], width=1.0)  # handle
    s.ellipse((252, 226, 96), 59.5, 36, 2, 2.4, outline=True)  # headlight
    s.rect((250, 120, 40), 3.5, 35, 6, 38.5, outline=True)  # rear light
    s.line((250, 206, 40), [(8, 37.5), (56, 38.5)], width=1.6)  # stripe
    for x in (16, 49):
        s.circle(INK, x, 48, 9.5)
        s.circle((38, 38, 40), x, 48, 8.5)
        s.circle((200, 200, 210), x, 48, 4.5)
        s.circle((110, 110, 122), x, 48, 1.6)
    return s.placed(0.94, 2, 4.5)


def motorbike():
    s = Sketch('motorbike')
    blue = (34, 92, 222)
    yellow = (250, 206, 30)
    silver = (192, 194, 206)
    grey = (104, 106, 118)
    for x in (13, 51):
        s.circle(BLACK, x, 47, 11.5)
        s.circle(silver, x, 47, 7.5)
        s.circle(BLACK, x, 47, 6)
        for a in range(0, 180, 45):
            dx, dy = 6.3 * math.cos(math.radians(a)), 6.3 * math.sin(math.radians(a))
            s.line(silver, [(x - dx, 47 - dy), (x + dx, 47 + dy)], width=0.9)
        s.circle(grey, x, 47, 2.2)
    s.line(silver, [(51, 47), (44, 20)], width=2.8, outline=True)  # fork
    s.line(grey, [(13, 47), (28, 41)], width=3, outline=True)  # swing arm
    s.blob(grey, [(24, 34), (38, 33), (39, 44), (28, 46), (23, 41)], outline=True)  # engine
    for y in (37, 40):
        s.line(INK, [(26, y), (36, y)], width=0.8)
    s.line(silver, [(30, 45), (14, 41), (4, 38)], width=2.8, outline=True)  # exhaust
    s.blob(yellow, [(3, 28), (12, 25), (24, 27), (26, 33), (14, 35), (5, 34)], outline=True)
    s.blob(BLACK, [(9, 24), (18, 22.5), (28, 24), (27, 27), (12, 27)], outline=True)  # seat
    s.blob(blue, [(26, 25), (31, 19), (41, 18), (46, 22), (42, 31), (29, 32)], outline=True,
           name='tank')
    s.line(yellow, [(26, 25.5), (47, 25.5)], width=3, clip='tank')
    s.blob(yellow, [(41, 37), (50, 33), (60, 36), (61, 39), (52, 37), (43, 39)], outline=True)
    s.circle(silver, 49, 21, 4.2, outline=True)  # headlight
    s.circle((255, 246, 176), 49.6, 21, 3)
    s.line(BLACK, [(43, 18), (40, 12), (35, 11)], width=2.2, outline=True)  # handlebar
    return s.placed(0.91, 3.1, 5.9)


# File id, name shown on the contact sheet, drawing.
SMALL_PICTURES = [
    (11000, 'rabbit', rabbit),
    (11001, 'cow', grazing_cow),
    (11002, 'duck', duck),
    (11003, 'cat', cat),
    (11004, 'dog', dog),
    (11005, 'rooster', rooster),
    (11006, 'rabbit', rabbit),
    (11007, 'car', car),
    (11008, 'motorbike', motorbike),
]
