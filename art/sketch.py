# SPDX-License-Identifier: GPL-3.0-or-later
"""A tiny vector drawing kit for the game's pictures.

A picture is described once, as a list of shapes in a 64 x 64 box, and can then be
rendered at any scale with hard edges (for the palette BMPs and the 16-colour icon),
supersampled with smooth edges (for the desktop icons), or written out as SVG.

Every rendering gets a dark outline around the whole silhouette for free; shapes that
need a dark edge inside the silhouette (a near leg over the body, an ear over the head)
ask for it with outline=True.
"""

import math

from PIL import Image, ImageChops, ImageDraw

BOX = 64
FUCHSIA = (255, 0, 255)
INK = (38, 26, 22)


def _spans(pts, closed):
    """Each span of a curve through the points: its two ends and the points either side of them
    (an open curve's ends stand in for the missing ones)."""
    n = len(pts)
    for i in range(n if closed else n - 1):
        yield (pts[(i - 1) % n] if closed or i > 0 else pts[0], pts[i], pts[(i + 1) % n],
               pts[(i + 2) % n] if closed or i + 2 < n else pts[-1])


def _catmull_rom(points, closed, steps=12):
    """Smooth curve through the points, so bodies can be drawn from a handful of dabs."""
    pts = list(points)
    n = len(pts)
    if n < 3:
        return pts
    out = []
    for p0, p1, p2, p3 in _spans(pts, closed):
        for k in range(steps):
            t = k / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                       (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    if not closed:
        out.append(pts[-1])
    return out


def _bezier_segments(points, closed):
    """The same curve as _catmull_rom, as cubic Bezier segments for SVG."""
    segs = []
    for p0, p1, p2, p3 in _spans(list(points), closed):
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        segs.append((c1, c2, p2))
    return segs


def _ellipse_points(cx, cy, rx, ry, rot, steps=48):
    a = math.radians(rot)
    ca, sa = math.cos(a), math.sin(a)
    pts = []
    for k in range(steps):
        t = 2 * math.pi * k / steps
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


class Shape:
    def __init__(self, kind, color, geom, width=0.0, outline=False, name=None, clip=None):
        # 'poly' (closed, straight), 'blob' (closed, smooth), 'ellipse', 'line', 'curve'
        self.kind = kind
        self.color = color
        self.geom = geom
        self.width = width
        self.outline = outline
        self.name = name
        self.clip = clip

    def outline_points(self):
        if self.kind == 'blob':
            return _catmull_rom(self.geom, closed=True)
        if self.kind == 'curve':
            return _catmull_rom(self.geom, closed=False)
        if self.kind == 'ellipse':
            return _ellipse_points(*self.geom)
        return list(self.geom)


class Sketch:
    """Shapes in painting order, in a 64 x 64 box with y pointing down."""

    def __init__(self, name):
        self.name = name
        self.shapes = []

    def moved(self, dx, dy):
        """The same drawing shifted, e.g. to centre it in an icon."""
        return self.placed(1.0, dx, dy)

    def placed(self, scale, dx, dy):
        """The same drawing scaled about the box's top-left corner, then shifted: a drawing
        sketched freely can so be fitted inside the margin the game needs."""
        out = Sketch(self.name)
        for shape in self.shapes:
            if shape.kind == 'ellipse':
                cx, cy, rx, ry, rot = shape.geom
                geom = (cx * scale + dx, cy * scale + dy, rx * scale, ry * scale, rot)
            else:
                geom = [(x * scale + dx, y * scale + dy) for x, y in shape.geom]
            out.shapes.append(Shape(shape.kind, shape.color, geom, shape.width * scale,
                                    shape.outline, shape.name, shape.clip))
        return out

    def _add(self, shape):
        self.shapes.append(shape)
        return shape

    def poly(self, color, pts, **kw):
        return self._add(Shape('poly', color, list(pts), **kw))

    def blob(self, color, pts, **kw):
        return self._add(Shape('blob', color, list(pts), **kw))

    def ellipse(self, color, cx, cy, rx, ry, rot=0.0, **kw):
        return self._add(Shape('ellipse', color, (cx, cy, rx, ry, rot), **kw))

    def circle(self, color, cx, cy, r, **kw):
        return self.ellipse(color, cx, cy, r, r, **kw)

    def rect(self, color, x0, y0, x1, y1, **kw):
        return self.poly(color, [(x0, y0), (x1, y0), (x1, y1), (x0, y1)], **kw)

    def line(self, color, pts, width=1.0, **kw):
        return self._add(Shape('line', color, list(pts), width=width, **kw))

    def curve(self, color, pts, width=1.0, **kw):
        return self._add(Shape('curve', color, list(pts), width=width, **kw))


def _shift(mask, dx, dy):
    """Move a mask by a pixel without wrapping round the edges (offset alone would)."""
    moved = ImageChops.offset(mask, dx, dy)
    w, h = mask.size
    if dx:
        x = 0 if dx > 0 else w - 1
        moved.paste(0, (x, 0, x + 1, h))
    if dy:
        y = 0 if dy > 0 else h - 1
        moved.paste(0, (0, y, w, y + 1))
    return moved


def _dilate(mask, k):
    """Grow a mask by k pixels, alternating square and cross steps to stay roundish."""
    square = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]
    cross = [(-1, 0), (1, 0), (0, -1), (0, 1)]
    for i in range(k):
        grown = mask
        for dx, dy in (square if i % 2 == 0 else cross):
            grown = ImageChops.lighter(grown, _shift(mask, dx, dy))
        mask = grown
    return mask


def _shape_mask(shape, size, scale):
    mask = Image.new('L', (size, size), 0)
    d = ImageDraw.Draw(mask)
    # PIL puts integer coordinates on pixel centres; the box's units run along pixel edges,
    # so a drawing covers the same share of its picture at every scale.
    pts = [(x * scale - 0.5, y * scale - 0.5) for x, y in shape.outline_points()]
    if shape.kind in ('poly', 'blob', 'ellipse'):
        d.polygon(pts, fill=255)
    else:
        w = max(1, round(shape.width * scale))
        if len(pts) > 1:
            d.line(pts, fill=255, width=w, joint='curve')
        if w > 2:
            r = w / 2
            for x, y in (pts[0], pts[-1]):
                d.ellipse((x - r + 0.5, y - r + 0.5, x + r - 0.5, y + r - 0.5), fill=255)
        elif len(pts) == 1:
            d.point(pts, fill=255)
    return mask


def render(sketch, scale):
    """Hard-edged RGB rendering on fuchsia, BOX*scale pixels square."""
    size = round(BOX * scale)
    ink = max(1, round(scale))
    img = Image.new('RGB', (size, size), FUCHSIA)
    subject = Image.new('L', (size, size), 0)
    named = {}
    for shape in sketch.shapes:
        mask = _shape_mask(shape, size, scale)
        if shape.clip:
            mask = ImageChops.multiply(mask, named[shape.clip])
        if shape.name:
            named[shape.name] = mask
        if shape.outline:
            edge = _dilate(mask, ink)
            img.paste(INK, (0, 0), edge)
            subject = ImageChops.lighter(subject, edge)
        img.paste(shape.color, (0, 0), mask)
        subject = ImageChops.lighter(subject, mask)
    ring = ImageChops.subtract(_dilate(subject, ink), subject)
    img.paste(INK, (0, 0), ring)
    return img


def render_smooth(sketch, size, oversample=4):
    """RGBA rendering with soft edges and a transparent ground, for desktop icons."""
    big = render(sketch, size * oversample / BOX)
    alpha = Image.new('L', big.size, 0)
    alpha.paste(255, (0, 0), ImageChops.invert(_is_fuchsia(big)))
    rgba = big.convert('RGBA')
    rgba.putalpha(alpha)
    return rgba.convert('RGBa').resize((size, size), Image.BOX).convert('RGBA')


def _is_fuchsia(img):
    r, g, b = img.split()
    m = ImageChops.multiply(r.point(lambda v: 255 if v == 255 else 0),
                            g.point(lambda v: 255 if v == 0 else 0))
    return ImageChops.multiply(m, b.point(lambda v: 255 if v == 255 else 0))


def _hex(c):
    return '#%02x%02x%02x' % c


def _num(v):
    s = '%.2f' % v
    return s.rstrip('0').rstrip('.') if '.' in s else s


def _svg_geom(shape, extra_width=0.0):
    """One SVG element for the shape; extra_width > 0 makes it its own dark outline."""
    fill = _hex(INK if extra_width else shape.color)
    if shape.kind in ('line', 'curve'):
        w = shape.width + extra_width
        stroke = f'stroke="{fill}" stroke-width="{_num(w)}" fill="none"'
        if shape.kind == 'curve' and len(shape.geom) > 2:
            d = 'M' + ' '.join(f'{_num(x)},{_num(y)}' for x, y in shape.geom[:1])
            for c1, c2, p in _bezier_segments(shape.geom, closed=False):
                d += f' C{_num(c1[0])},{_num(c1[1])} {_num(c2[0])},{_num(c2[1])} {_num(p[0])},{_num(p[1])}'
            return f'<path d="{d}" {stroke}/>'
        pts = ' '.join(f'{_num(x)},{_num(y)}' for x, y in shape.geom)
        return f'<polyline points="{pts}" {stroke}/>'
    stroke = (f' stroke="{fill}" stroke-width="{_num(extra_width)}"' if extra_width else '')
    if shape.kind == 'ellipse':
        cx, cy, rx, ry, rot = shape.geom
        turn = f' transform="rotate({_num(rot)} {_num(cx)} {_num(cy)})"' if rot else ''
        if rx == ry:
            return f'<circle cx="{_num(cx)}" cy="{_num(cy)}" r="{_num(rx)}" fill="{fill}"{stroke}/>'
        return (f'<ellipse cx="{_num(cx)}" cy="{_num(cy)}" rx="{_num(rx)}" ry="{_num(ry)}"{turn} '
                f'fill="{fill}"{stroke}/>')
    if shape.kind == 'blob':
        x0, y0 = shape.geom[0]
        d = f'M{_num(x0)},{_num(y0)}'
        for c1, c2, p in _bezier_segments(shape.geom, closed=True):
            d += f' C{_num(c1[0])},{_num(c1[1])} {_num(c2[0])},{_num(c2[1])} {_num(p[0])},{_num(p[1])}'
        return f'<path d="{d}Z" fill="{fill}"{stroke}/>'
    pts = ' '.join(f'{_num(x)},{_num(y)}' for x, y in shape.geom)
    return f'<polygon points="{pts}" fill="{fill}"{stroke}/>'


def to_svg(sketch, title):
    """A scalable version of the sketch: a dark underlay for the silhouette, then the paint."""
    ink = 2.0
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{BOX}" height="{BOX}" '
        f'viewBox="0 0 {BOX} {BOX}">',
        f'  <title>{title}</title>',
        '  <defs>',
    ]
    for shape in sketch.shapes:
        if shape.name:
            lines.append(f'    <clipPath id="{shape.name}">{_svg_geom(shape)}</clipPath>')
    lines.append('  </defs>')
    lines.append('  <g stroke-linejoin="round" stroke-linecap="round">')
    lines.append('    <!-- dark outline all around the silhouette -->')
    for shape in sketch.shapes:
        if not shape.clip:
            lines.append('    ' + _svg_geom(shape, extra_width=ink))
    lines.append('    <!-- paint -->')
    for shape in sketch.shapes:
        clip = f' clip-path="url(#{shape.clip})"' if shape.clip else ''
        if shape.outline:
            lines.append(f'    <g{clip}>{_svg_geom(shape, extra_width=ink)}</g>' if clip else
                         '    ' + _svg_geom(shape, extra_width=ink))
        el = _svg_geom(shape)
        lines.append(f'    <g{clip}>{el}</g>' if clip else '    ' + el)
    lines.append('  </g>')
    lines.append('</svg>')
    return '\n'.join(lines) + '\n'
