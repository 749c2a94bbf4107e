# SPDX-License-Identifier: GPL-3.0-or-later
"""Byte-exact writers for the picture files the game loads.

Written by hand rather than through PIL's encoders so that every header field
(resolution, palette size, colour counts) is exactly what the loader and the tests
expect, whatever PIL version happens to be installed.
"""

import struct

FILE_HEADER = 14
INFO_HEADER = 40


def _info_header(width, height, bits, image_size, ppm, colours):
    return struct.pack('<IiiHHIIiiII', INFO_HEADER, width, height, 1, bits, 0, image_size, ppm, ppm,
                       colours, 0)


def _file_header(file_size, pixel_offset):
    return b'BM' + struct.pack('<IHHI', file_size, 0, 0, pixel_offset)


def _stride(width, bits):
    return (width * bits + 31) // 32 * 4


def bmp24(img, ppm=3780):
    """Truecolour, bottom-up, no palette."""
    w, h = img.size
    stride = _stride(w, 24)
    px = img.load()
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b = px[x, y][:3]
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    data = b''.join(rows)
    offset = FILE_HEADER + INFO_HEADER
    return _file_header(offset + len(data), offset) + _info_header(w, h, 24, len(data), ppm, 0) + data


def palette_of(img, first=None):
    """Colours used by the picture, in a stable order (first, if given, goes first)."""
    colours = sorted(set(img.getdata()))
    if first is not None and first in colours:
        colours.remove(first)
        colours.insert(0, first)
    return colours


def bmp8(img, ppm=2834, first=(255, 0, 255)):
    """256-entry palette, bottom-up; the transparent colour gets index 0."""
    w, h = img.size
    colours = palette_of(img, first)
    if len(colours) > 256:
        raise ValueError(f'{len(colours)} colours do not fit a 256-colour palette')
    index = {c: i for i, c in enumerate(colours)}
    palette = b''.join(bytes((b, g, r, 0)) for r, g, b in colours)
    palette += bytes(4 * (256 - len(colours)))
    stride = _stride(w, 8)
    px = img.load()
    data = b''.join(
        bytes(index[px[x, y]] for x in range(w)) + bytes(stride - w) for y in range(h - 1, -1, -1))
    offset = FILE_HEADER + INFO_HEADER + len(palette)
    return (_file_header(offset + len(data), offset) +
            _info_header(w, h, 8, len(data), ppm, 256) + palette + data)


def ico4(img, transparent=(255, 0, 255)):
    """One 16-colour image with its AND mask; transparent pixels are masked out."""
    w, h = img.size
    colours = [c for c in palette_of(img) if c != transparent]
    # Index 0 stays black: masked pixels point at it, as the format's convention has it.
    colours = [(0, 0, 0)] + [c for c in colours if c != (0, 0, 0)]
    if len(colours) > 16:
        raise ValueError(f'{len(colours)} colours do not fit a 16-colour icon')
    index = {c: i for i, c in enumerate(colours)}
    index[transparent] = 0
    palette = b''.join(bytes((b, g, r, 0)) for r, g, b in colours)
    palette += bytes(4 * (16 - len(colours)))
    px = img.load()
    xor_stride, and_stride = _stride(w, 4), _stride(w, 1)
    xor, mask = b'', b''
    for y in range(h - 1, -1, -1):
        row = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x in range(w):
            c = px[x, y]
            row[x // 2] |= index[c] << (0 if x % 2 else 4)
            if c == transparent:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += bytes(row)
        mask += bytes(bits)
    image = _info_header(w, 2 * h, 4, len(xor) + len(mask), 0, 16) + palette + xor + mask
    icondir = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', w % 256, h % 256, 16, 0, 1, 4, len(image), 6 + 16)
    return icondir + entry + image
