# SPDX-License-Identifier: GPL-3.0-or-later
"""Lays every committed picture out on one sheet, for reviewing the art at a glance.

Reads the files the game ships (not the drawing code), so the sheet shows exactly
what a child will see: each small picture at 4x with its fuchsia made transparent,
once on a light ground and once on a dark one, then the title screen and the icons.
"""

import pathlib
import sys

from PIL import Image, ImageDraw, ImageFont

from pictures import SMALL_PICTURES

FUCHSIA = (255, 0, 255)
LIGHT = (238, 234, 222)
DARK = (44, 48, 58)
PAPER = (255, 255, 255)
TEXT = (30, 30, 30)
ZOOM = 4
GAP = 16


def _font(size):
    for path in ('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf',
                 '/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf'):
        try:
            return ImageFont.truetype(path, size)
        except OSError:
            pass
    return ImageFont.load_default()


def _on_ground(img, ground, zoom):
    """The picture enlarged without smoothing, its transparent colour replaced by the ground."""
    rgba = img.convert('RGBA')
    if img.mode != 'RGBA':
        rgba.putdata([(0, 0, 0, 0) if p[:3] == FUCHSIA else p for p in rgba.getdata()])
    rgba = rgba.resize((img.width * zoom, img.height * zoom), Image.NEAREST)
    out = Image.new('RGB', rgba.size, ground)
    out.paste(rgba, (0, 0), rgba)
    return out


def _ico_image(path):
    """The 32 x 32 image of our one-entry icon, decoded with its AND mask."""
    data = path.read_bytes()
    offset = int.from_bytes(data[18:22], 'little')
    w = h = 32
    palette_at = offset + 40
    pal = [tuple(data[palette_at + 4 * i + k] for k in (2, 1, 0)) for i in range(16)]
    xor_at = palette_at + 64
    and_at = xor_at + h * 16
    img = Image.new('RGBA', (w, h))
    for row in range(h):
        y = h - 1 - row
        for x in range(w):
            byte = data[xor_at + row * 16 + x // 2]
            idx = byte >> 4 if x % 2 == 0 else byte & 15
            masked = data[and_at + row * 4 + x // 8] & (0x80 >> (x % 8))
            img.putpixel((x, y), (0, 0, 0, 0) if masked else pal[idx] + (255,))
    return img


def main(root):
    res = root / 'resources'
    label_font, title_font = _font(18), _font(26)
    cell = 64 * ZOOM
    pair_w = 2 * cell + 8
    cols = 3
    rows = (len(SMALL_PICTURES) + cols - 1) // cols
    label_h = 30
    grid_w = cols * pair_w + (cols + 1) * GAP
    grid_h = rows * (cell + label_h) + (rows + 1) * GAP
    bg = Image.open(res / '10000.bmp').convert('RGB')
    bg_small = bg.resize((bg.width * 2 // 3, bg.height * 2 // 3), Image.LANCZOS)
    bottom_h = bg_small.height + label_h + 2 * GAP
    sheet = Image.new('RGB', (grid_w, 50 + grid_h + bottom_h), PAPER)
    draw = ImageDraw.Draw(sheet)
    draw.text((GAP, 12), 'Le jeu de Pimbo - pictures', fill=TEXT, font=title_font)
    top = 50
    for i, (file_id, name, _) in enumerate(SMALL_PICTURES):
        r, c = divmod(i, cols)
        x = GAP + c * (pair_w + GAP)
        y = top + GAP + r * (cell + label_h + GAP)
        img = Image.open(res / f'{file_id}.bmp').convert('RGB')
        draw.text((x, y), f'{file_id}  {name}', fill=TEXT, font=label_font)
        sheet.paste(_on_ground(img, LIGHT, ZOOM), (x, y + label_h))
        sheet.paste(_on_ground(img, DARK, ZOOM), (x + cell + 8, y + label_h))
    y = top + grid_h
    draw.text((GAP, y), '10000  title screen (2/3 size)', fill=TEXT, font=label_font)
    sheet.paste(bg_small, (GAP, y + label_h))
    x = 2 * GAP + bg_small.width
    draw.text((x, y), 'pimbo.ico (32 px: 1x, 4x), icons/pimbo-48, 64, 128, 256.png', fill=TEXT,
              font=label_font)
    ico = _ico_image(res / 'pimbo.ico')
    yy = y + label_h
    for ground in (LIGHT, DARK):
        xx = x
        for img, zoom in ((ico, 1), (ico, ZOOM)):
            tile = _on_ground(img, ground, zoom)
            sheet.paste(tile, (xx, yy))
            xx += tile.width + 8
        for size in (48, 64, 128):
            png = Image.open(res / 'icons' / f'pimbo-{size}.png')
            tile = _on_ground(png, ground, 1)
            sheet.paste(tile, (xx, yy))
            xx += tile.width + 8
        yy += 128 + 8
        right = xx
    png = Image.open(res / 'icons' / 'pimbo-256.png')
    sheet.paste(_on_ground(png, LIGHT, 1), (right, y + label_h))
    out = root / 'docs' / 'pictures.png'
    out.parent.mkdir(exist_ok=True)
    sheet.save(out, optimize=True)
    print(f'wrote {out}')


if __name__ == '__main__':
    main(pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
