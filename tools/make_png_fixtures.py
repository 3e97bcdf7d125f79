#!/usr/bin/env python3
"""Writes the PNG fixtures of the PNG reader's tests.

Every picture is 9 x 7 pixels (odd sizes, so that all seven passes of an
interlaced picture hold pixels) drawn from the formulas below; the tests
compute the same formulas and compare every pixel. The damaged files each
show one fault the reader must refuse.
Run from the source root:  python3 tools/make_png_fixtures.py
The files land in tests/platform/data/png/.
"""
import os
import struct
import zlib

W, H = 9, 7
PALETTE = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (10, 20, 30)]


def palette_index(x, y):
    return (x + 2 * y) % 4


def grey8(x, y):
    return (x * 25 + y * 30) & 255


def grey_alpha(x, y):
    return (x * 30 + y * 7) & 255


def rgb8(x, y):
    return (x * 20, y * 30, (x * y * 5) & 255)


def rgba_alpha(x, y):
    return (x * y * 9 + 3) & 255


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)


def pack_row(samples, depth):
    """Samples of one row (each already within the depth) to bytes."""
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b''.join(struct.pack('>H', s) for s in samples)
    out = bytearray()
    per_byte = 8 // depth
    for i in range(0, len(samples), per_byte):
        byte = 0
        group = samples[i:i + per_byte]
        for j, s in enumerate(group):
            byte |= s << (8 - depth * (j + 1))
        out.append(byte)
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def image_data(pixel, depth, interlaced):
    """pixel(x, y) gives the list of samples of one pixel."""
    raw = bytearray()
    if not interlaced:
        for y in range(H):
            raw.append(0)
            raw += pack_row([s for x in range(W) for s in pixel(x, y)], depth)
        return bytes(raw)
    for x0, y0, dx, dy in ADAM7:
        xs = list(range(x0, W, dx))
        if not xs:
            continue
        for y in range(y0, H, dy):
            raw.append(0)
            raw += pack_row([s for x in xs for s in pixel(x, y)], depth)
    return bytes(raw)


def png(color_type, depth, pixel, interlaced=False, plte=None, trns=None):
    header = struct.pack('>IIBBBBB', W, H, depth, color_type, 0, 0, 1 if interlaced else 0)
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
    if plte is not None:
        out += chunk(b'PLTE', b''.join(bytes(c) for c in plte))
    if trns is not None:
        out += chunk(b'tRNS', trns)
    out += chunk(b'IDAT', zlib.compress(image_data(pixel, depth, interlaced), 9))
    return out + chunk(b'IEND', b'')


def good():
    hi = lambda v: v * 256 + ((v * 7 + 3) & 255)  # a 16-bit sample whose high byte is v
    return {
        'palette8': png(3, 8, lambda x, y: [palette_index(x, y)], plte=PALETTE),
        'palette2': png(3, 2, lambda x, y: [palette_index(x, y)], plte=PALETTE),
        'palette_trns': png(3, 8, lambda x, y: [palette_index(x, y)], plte=PALETTE, trns=bytes([0, 128, 255])),
        'grey8': png(0, 8, lambda x, y: [grey8(x, y)]),
        'grey1': png(0, 1, lambda x, y: [(x + y) & 1]),
        'grey4': png(0, 4, lambda x, y: [(x + y) & 15]),
        'grey_trns': png(0, 8, lambda x, y: [grey8(x, y)], trns=struct.pack('>H', 55)),
        'grey_alpha': png(4, 8, lambda x, y: [grey8(x, y), grey_alpha(x, y)]),
        'rgb8': png(2, 8, lambda x, y: list(rgb8(x, y))),
        'rgb_trns': png(2, 8, lambda x, y: list(rgb8(x, y)), trns=struct.pack('>HHH', *rgb8(2, 1))),
        'rgba8': png(6, 8, lambda x, y: list(rgb8(x, y)) + [rgba_alpha(x, y)]),
        'rgb16': png(2, 16, lambda x, y: [hi(v) for v in rgb8(x, y)]),
        'rgba16': png(6, 16, lambda x, y: [hi(v) for v in rgb8(x, y)] + [hi(rgba_alpha(x, y))]),
        'grey16_trns': png(0, 16, lambda x, y: [hi(grey8(x, y))], trns=struct.pack('>H', hi(55))),
        'rgba8_interlaced': png(6, 8, lambda x, y: list(rgb8(x, y)) + [rgba_alpha(x, y)], interlaced=True),
        'palette4_interlaced': png(3, 4, lambda x, y: [palette_index(x, y)], interlaced=True, plte=PALETTE),
        'grey1_interlaced': png(0, 1, lambda x, y: [(x + y) & 1], interlaced=True),
    }


def damaged(rgba):
    signature = rgba[:8]
    ihdr_end = 8 + 8 + 13 + 4
    ihdr = rgba[8:ihdr_end]
    rest = rgba[ihdr_end:]
    bad_crc = bytearray(rgba)
    bad_crc[ihdr_end - 1] ^= 0xFF  # last byte of the IHDR CRC
    idat_crc = bytearray(rgba)
    idat_crc[-12 - 1] ^= 0xFF      # last byte of the IDAT CRC (IEND is 12 bytes)
    huge = signature + chunk(b'IHDR', struct.pack('>IIBBBBB', 100000, 100000, 8, 6, 0, 0, 0)) + rest
    wide = signature + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 900000, 8, 0, 0, 0, 0)) + rest
    return {
        'bad_truncated': rgba[:len(rgba) - 30],
        'bad_header_only': rgba[:ihdr_end],
        'bad_ihdr_crc': bytes(bad_crc),
        'bad_idat_crc': bytes(idat_crc),
        'bad_huge': huge,
        'bad_tall': wide,
        'bad_order': signature + rest[:-12] + ihdr + rest[-12:],  # IDAT before IHDR
        'bad_signature': b'\x89PNX\r\n\x1a\n' + rgba[8:],
        'bad_palette_missing': png(3, 8, lambda x, y: [palette_index(x, y)]),
        'bad_empty': b'',
    }


def main():
    folder = os.path.join('tests', 'platform', 'data', 'png')
    os.makedirs(folder, exist_ok=True)
    files = good()
    files.update(damaged(files['rgba8']))
    for name, data in files.items():
        with open(os.path.join(folder, name + '.png'), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
