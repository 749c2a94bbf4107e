# SPDX-License-Identifier: GPL-3.0-or-later
"""The title screen: "Le jeu de PIMBO" painted with a broad, soft brush on mid-grey.

The letters are brush strokes laid down by hand-placed points, not a font: every
stroke wobbles a little (seeded, so the picture is the same on every run), swells
in the middle and thins where the brush lands and lifts.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from sketch import _catmull_rom

WIDTH, HEIGHT = 800, 600
GREY = 128
PAINT = 222
SUPER = 2  # painted at twice the size, then reduced, for soft but not blurry edges

SHARP = 'sharp'

# Strokes in a box where the baseline is y=0 and lower-case letters reach y=-1
# (capitals are drawn in their own box, where they reach y=-1). Each glyph is
# (advance, strokes); a stroke starting with SHARP is painted with straight segments.
LOWER = {
    'L': (0.9, [[(0.16, -1.75), (0.13, -0.9), (0.1, 0.0)],
                [(0.1, -0.02), (0.45, 0.02), (0.82, -0.06)]]),
    'e': (0.95, [[(0.1, -0.46), (0.45, -0.5), (0.76, -0.62), (0.68, -0.93), (0.4, -1.0),
                  (0.12, -0.8), (0.05, -0.4), (0.2, -0.05), (0.5, 0.01), (0.8, -0.16)]]),
    'j': (0.62, [[(0.44, -1.0), (0.44, -0.3), (0.42, 0.3), (0.26, 0.58), (0.0, 0.58),
                  (-0.14, 0.42)],
                 [(0.43, -1.45), (0.47, -1.38)]]),
    'u': (1.0, [[(0.08, -1.0), (0.07, -0.4), (0.2, -0.05), (0.45, 0.01), (0.7, -0.25),
                 (0.79, -0.55), (0.8, -1.0)],
                [(0.8, -1.0), (0.8, -0.45), (0.86, 0.0)]]),
    'd': (1.0, [[(0.74, -0.76), (0.45, -1.0), (0.14, -0.86), (0.04, -0.45), (0.2, -0.04),
                 (0.46, 0.01), (0.74, -0.3)],
                [(0.8, -1.78), (0.77, -0.8), (0.82, 0.0)]]),
    ' ': (0.5, []),
}
CAPITALS = {
    'P': (0.82, [[(0.09, -1.0), (0.08, -0.5), (0.08, 0.02)],
                 [(0.02, -0.95), (0.35, -1.03), (0.62, -0.91), (0.67, -0.68), (0.5, -0.5),
                  (0.1, -0.46)]]),
    'I': (0.36, [[(0.12, -1.0), (0.11, -0.5), (0.12, 0.02)]]),
    'M': (1.06, [[SHARP, (0.05, 0.02), (0.08, -1.0), (0.44, -0.3), (0.8, -1.02), (0.84, 0.02)]]),
    'B': (0.86, [[(0.09, -1.0), (0.08, -0.5), (0.09, 0.02)],
                 [(0.03, -0.97), (0.38, -1.02), (0.6, -0.88), (0.56, -0.62), (0.3, -0.53),
                  (0.1, -0.53)],
                 [(0.1, -0.54), (0.46, -0.52), (0.7, -0.34), (0.64, -0.07), (0.35, 0.01),
                  (0.04, -0.02)]]),
    'O': (1.0, [[(0.52, -1.0), (0.17, -0.86), (0.04, -0.48), (0.18, -0.08), (0.5, 0.02),
                 (0.82, -0.12), (0.93, -0.5), (0.8, -0.88), (0.5, -1.01), (0.32, -0.95)]]),
}


def _resample(points, step):
    """Points every `step` pixels along the path, with how far along (0..1) each one is."""
    lengths = [0.0]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        lengths.append(lengths[-1] + math.hypot(x1 - x0, y1 - y0))
    total = lengths[-1] or 1.0
    out, seg = [], 0
    d = 0.0
    while d <= total:
        while seg < len(points) - 2 and lengths[seg + 1] < d:
            seg += 1
        span = lengths[seg + 1] - lengths[seg] or 1.0
        t = (d - lengths[seg]) / span
        (x0, y0), (x1, y1) = points[seg], points[seg + 1]
        out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, d / total))
        d += step
    return out


class Brush:
    def __init__(self, rng):
        self.rng = rng
        self.layer = Image.new('L', (WIDTH * SUPER, HEIGHT * SUPER), 0)

    def stroke(self, points, width, sharp=False, shade=255):
        rng = self.rng
        jitter = width * 0.12
        pts = [(x + rng.gauss(0, jitter), y + rng.gauss(0, jitter)) for x, y in points]
        path = pts if sharp else _catmull_rom(pts, closed=False, steps=24)
        mask = Image.new('L', self.layer.size, 0)
        draw = ImageDraw.Draw(mask)
        phase1, phase2 = rng.uniform(0, 6.3), rng.uniform(0, 6.3)
        press = rng.uniform(0.9, 1.08)
        # The brush is a little flat and held at a slant: thick going down-left, thinner across.
        angle = math.radians(-38)
        ca, sa = math.cos(angle), math.sin(angle)
        for x, y, t in _resample(path, 1.2):
            swell = 0.5 + 0.5 * math.sin(math.pi * min(1.0, max(0.0, t))) ** 0.45
            wobble = 1 + 0.07 * math.sin(t * 9 + phase1) + 0.05 * math.sin(t * 23 + phase2)
            rx = width * swell * wobble * press * SUPER
            ry = rx * 0.62
            poly = []
            for k in range(16):
                a = 2 * math.pi * k / 16
                ex, ey = rx * math.cos(a), ry * math.sin(a)
                poly.append((x * SUPER + ex * ca - ey * sa, y * SUPER + ex * sa + ey * ca))
            draw.polygon(poly, fill=shade)
        self.layer = ImageChops.lighter(self.layer, mask)

    def picture(self):
        soft = self.layer.filter(ImageFilter.GaussianBlur(1.6 * SUPER))
        soft = soft.resize((WIDTH, HEIGHT), Image.LANCZOS)
        grey = Image.new('L', (WIDTH, HEIGHT), GREY)
        paint = Image.new('L', (WIDTH, HEIGHT), PAINT)
        return Image.composite(paint, grey, soft).convert('RGB')


def _paint_line(brush, text, glyphs, x, baseline, size, width, tilt, rng, spacing=0.0):
    for ch in text:
        advance, strokes = glyphs[ch]
        dy = rng.gauss(0, size * 0.02)
        lean = rng.gauss(0.1, 0.03)  # a slight forward slant, never the same twice
        for stroke in strokes:
            sharp = stroke[0] == SHARP
            pts = stroke[1:] if sharp else stroke
            placed = [(x + (px - py * lean) * size, baseline + dy + py * size + (x - 400) * tilt)
                      for px, py in pts]
            shade = 255 - rng.randrange(0, 18)
            brush.stroke(placed, width, sharp=sharp, shade=shade)
        x += (advance + spacing) * size


def _line_width(text, glyphs, size, spacing=0.0):
    return sum(glyphs[ch][0] + spacing for ch in text) * size - spacing * size


def title():
    rng = random.Random(10000)
    brush = Brush(rng)
    small, big = 62, 146
    top = 'Le jeu de'
    x = (WIDTH - _line_width(top, LOWER, small)) / 2
    _paint_line(brush, top, LOWER, x, 215, small, 9, -0.02, rng)
    word = 'PIMBO'
    x = (WIDTH - _line_width(word, CAPITALS, big, 0.14)) / 2
    _paint_line(brush, word, CAPITALS, x, 430, big, 16, 0.015, rng, spacing=0.14)
    # A short double stroke under the name, the second one a touch shorter.
    for y, x0, x1 in ((470, 300, 510), (492, 318, 482)):
        brush.stroke([(x0, y + 2), ((x0 + x1) / 2, y - 2), (x1, y + 1)], 7.5)
    return brush.picture()
