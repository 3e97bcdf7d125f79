#!/usr/bin/env python3
"""Draws the program's animated mascot, forms/images/pstmy.gif: a 32 x 32
GIF89a of 4 frames that loops for ever (loop count 0), shown by the main
window's mascot and by the about box.

The mascot is a little pastel ball that hops and blinks. Every frame covers
the whole picture, has colour 0 transparent and is cleared to the
background before the next one. The LZW coder below is our own.
Run from the source root:  python3 tools/make_mascot_gif.py
"""
import os
import struct

SIZE = 32
# Index 0 is the transparent background.
PALETTE = [
    (255, 0, 255),    # 0 transparent
    (60, 50, 80),     # 1 outline
    (250, 190, 215),  # 2 pink body
    (255, 225, 238),  # 3 light pink
    (210, 140, 175),  # 4 shade
    (255, 255, 255),  # 5 eye white
    (40, 40, 60),     # 6 pupil
    (240, 120, 150),  # 7 cheeks
    (170, 210, 250),  # 8 ground shadow
    (120, 90, 160),   # 9 mauve feet
]
while len(PALETTE) < 16:
    PALETTE.append((0, 0, 0))

# (vertical offset, eyes open, squash) of each frame, and its delay in
# hundredths of a second.
FRAMES = [(0, True, 1, 18), (-3, True, 0, 12), (-5, False, 0, 8), (-2, True, 0, 12)]


def draw(offset, eyes_open, squash):
    px = [[0] * SIZE for _ in range(SIZE)]
    cx, cy = 15.5, 17.5 + offset
    rx, ry = 11.0 + squash, 10.0 - squash
    # Shadow on the ground, smaller when the ball is high.
    sw = 9 + offset
    for x in range(int(cx - sw), int(cx + sw) + 1):
        if 0 <= x < SIZE:
            px[30][x] = 8
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = (x - cx) / rx, (y - cy) / ry
            d = dx * dx + dy * dy
            if d <= 1.0:
                if d > 0.78:
                    px[y][x] = 1
                elif dx < -0.2 and dy < -0.2 and d < 0.45:
                    px[y][x] = 3
                elif dy > 0.55:
                    px[y][x] = 4
                else:
                    px[y][x] = 2
    # Feet.
    for fx in (int(cx - 6), int(cx + 3)):
        fy = int(cy + ry) - 1
        for x in range(fx, fx + 4):
            for y in (fy, fy + 1):
                if 0 <= x < SIZE and 0 <= y < SIZE and px[y][x] != 1:
                    px[y][x] = 9
    # Eyes and cheeks.
    ey = int(cy - 2)
    for ex in (int(cx - 5), int(cx + 3)):
        if eyes_open:
            for y in range(ey - 1, ey + 2):
                for x in range(ex, ex + 3):
                    px[y][x] = 5
            px[ey][ex + 1] = 6
            px[ey + 1][ex + 1] = 6
        else:
            for x in range(ex, ex + 3):
                px[ey + 1][x] = 6
        for x in range(ex - 1, ex + 3):
            px[ey + 3][x] = 7
    # Mouth.
    my = ey + 4
    for x in range(int(cx - 1), int(cx + 2)):
        px[my][x] = 1
    return px


def lzw(pixels, min_size):
    clear, eoi = 1 << min_size, (1 << min_size) + 1
    size, nxt = min_size + 1, eoi + 1
    table = {}
    out, acc, nbits = bytearray(), 0, 0

    def put(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    put(clear)
    cur = pixels[0]
    for k in pixels[1:]:
        if (cur, k) in table:
            cur = table[(cur, k)]
            continue
        put(cur)
        if nxt < 4096:
            table[(cur, k)] = nxt
            nxt += 1
            if nxt - 1 == (1 << size) and size < 12:
                size += 1
        else:
            put(clear)
            table.clear()
            size, nxt = min_size + 1, eoi + 1
        cur = k
    put(cur)
    put(eoi)
    if nbits:
        out.append(acc & 0xFF)
    data = bytearray([min_size])
    for i in range(0, len(out), 255):
        block = out[i:i + 255]
        data.append(len(block))
        data += block
    data.append(0)
    return bytes(data)


def gif():
    bits = 4
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", SIZE, SIZE, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for r, g, b in PALETTE:
        out += bytes((r, g, b))
    out += b"!\xff\x0bNETSCAPE2.0\x03\x01" + struct.pack("<H", 0) + b"\x00"
    for offset, eyes, squash, delay in FRAMES:
        # Disposal 2 (to background), transparent index 0.
        out += b"!\xf9\x04" + bytes((2 << 2 | 1,)) + struct.pack("<H", delay) + b"\x00\x00"
        out += b"," + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        rows = draw(offset, eyes, squash)
        out += lzw([p for row in rows for p in row], bits)
    out += b";"
    return bytes(out)


def main():
    path = os.path.join("forms", "images", "pstmy.gif")
    with open(path, "wb") as f:
        f.write(gif())
    print("wrote", path)


if __name__ == "__main__":
    main()
