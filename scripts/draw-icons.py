#!/usr/bin/env python3
"""Draws the client's tray and window icons (a rounded tile with a ring and a tail) as PNG files.

Usage: draw-icons.py OUTPUT_DIR
"""
import math
import struct
import sys
import zlib

SIZE = 64
SUPERSAMPLE = 4


def rounded_square_distance(x, y, half, radius):
    qx = abs(x) - (half - radius)
    qy = abs(y) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def coverage(x, y):
    """Returns (tile, mark) coverage for a point in [-1, 1] coordinates."""
    tile = rounded_square_distance(x, y, 0.94, 0.3) <= 0
    ring = abs(math.hypot(x + 0.04, y + 0.04) - 0.42) <= 0.11
    # The tail of the mark: a short stroke towards the lower right.
    tx, ty = x - 0.38, y - 0.38
    along = (tx + ty) / math.sqrt(2)
    across = (tx - ty) / math.sqrt(2)
    tail = abs(across) <= 0.1 and -0.2 <= along <= 0.18
    return tile, ring or tail


def draw(tile_rgb, mark_rgb, outline_rgb):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x = ((px + (sx + 0.5) / SUPERSAMPLE) / SIZE) * 2 - 1
                    y = ((py + (sy + 0.5) / SUPERSAMPLE) / SIZE) * 2 - 1
                    tile, mark = coverage(x, y)
                    if not tile:
                        continue
                    edge = rounded_square_distance(x, y, 0.94, 0.3) > -0.07
                    rgb = mark_rgb if mark else (outline_rgb if edge else tile_rgb)
                    for i in range(3):
                        acc[i] += rgb[i]
                    acc[3] += 1
            n = SUPERSAMPLE * SUPERSAMPLE
            alpha = acc[3] / n
            if acc[3]:
                row += bytes(int(acc[i] / acc[3]) for i in range(3))
            else:
                row += b"\0\0\0"
            row.append(int(round(alpha * 255)))
        rows.append(bytes(row))
    return png(b"".join(rows))


def png(raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1]
    icons = {
        "windowstrayicon/windowsWhite.png": ((255, 255, 255), (52, 58, 70), (120, 128, 140)),
        "windowstrayicon/windowsBlue.png": ((66, 129, 244), (255, 255, 255), (40, 96, 200)),
    }
    for name, colours in icons.items():
        with open(f"{out}/{name}", "wb") as f:
            f.write(draw(*colours))


if __name__ == "__main__":
    main()
