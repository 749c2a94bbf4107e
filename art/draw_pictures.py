# SPDX-License-Identifier: GPL-3.0-or-later
"""Regenerates every picture file the game ships from the drawings in this folder.

The output is byte-for-byte the same on every run, so a rerun shows up in git only
when a drawing really changed.
"""

import math
import pathlib
import sys

import formats
from pictures import SMALL_PICTURES, cow, cow_icon
from sketch import FUCHSIA, render, render_smooth, to_svg
from title import title

ICON_SIZES = (48, 64, 128, 256)


def check_small(file_id, img):
    """The game treats exact fuchsia as see-through; anything near it would look like a hole."""
    assert img.size == (64, 64)
    w, h = img.size
    for corner in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        assert img.getpixel(corner) == FUCHSIA, f'{file_id}: corner {corner} is not transparent'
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


if __name__ == '__main__':
    main(pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
