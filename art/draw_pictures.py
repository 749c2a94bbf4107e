# SPDX-License-Identifier: GPL-3.0-or-later
"""Regenerates every picture file the game ships from the drawings in this folder.

The output is byte-for-byte the same on every run, so a rerun shows up in git only
when a drawing really changed.
"""

import math
import pathlib
import sys
import tempfile

import formats
from pictures import SMALL_PICTURES, cow, cow_icon
from sketch import FUCHSIA, render, render_smooth, to_svg
from title import title

ROOT = pathlib.Path(__file__).parent.parent
ICON_SIZES = (48, 64, 128, 256)
# The subject keeps clear of the cell's edges by this much, so none of it is ever cut off.
MARGIN = 2


def check_small(file_id, img):
    """The game treats exact fuchsia as see-through; anything near it would look like a hole."""
    assert img.size == (64, 64)
    w, h = img.size
    for y in range(h):
        for x in range(w):
            if min(x, y, w - 1 - x, h - 1 - y) < MARGIN and img.getpixel((x, y)) != FUCHSIA:
                raise ValueError(f'{file_id}: ({x}, {y}) lies in the {MARGIN}-pixel margin')
    for colour in set(img.getdata()):
        if colour != FUCHSIA and math.dist(colour, FUCHSIA) < 60:
            raise ValueError(f'{file_id}: {colour} is too close to the transparent colour')


def main(root):
    res = root / 'resources'
    (res / 'icons').mkdir(parents=True, exist_ok=True)
    (res / '10000.bmp').write_bytes(formats.bmp24(title()))
    for file_id, _, drawing in SMALL_PICTURES:
        img = render(drawing(), 1)
        check_small(file_id, img)
        (res / f'{file_id}.bmp').write_bytes(formats.bmp8(img))
    # The grazing cow stands low in its box; icons look better centred.
    (res / 'pimbo.ico').write_bytes(formats.ico4(render(cow_icon().moved(0, -6), 0.5)))
    icon = cow().moved(0, -8)
    for size in ICON_SIZES:
        render_smooth(icon, size).save(res / 'icons' / f'pimbo-{size}.png', optimize=True)
    (res / 'icons' / 'pimbo.svg').write_text(to_svg(icon, 'Le jeu de Pimbo'))


def stale_files(root):
    """The committed files that differ from what the drawings produce now."""
    with tempfile.TemporaryDirectory() as fresh:
        main(pathlib.Path(fresh))
        drawn = sorted(p for p in (pathlib.Path(fresh) / 'resources').rglob('*') if p.is_file())
        names = [p.relative_to(fresh) for p in drawn]
        return [str(n) for n, p in zip(names, drawn)
                if not (root / n).is_file() or (root / n).read_bytes() != p.read_bytes()]


if __name__ == '__main__':
    args = sys.argv[1:]
    if args[:1] == ['--check']:
        stale = stale_files(pathlib.Path(args[1]) if len(args) > 1 else ROOT)
        for name in stale:
            print(f'{name} is not what art/ draws: run scripts/draw-pictures', file=sys.stderr)
        sys.exit(1 if stale else 0)
    main(pathlib.Path(args[0]) if args else ROOT)
