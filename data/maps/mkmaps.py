#!/usr/bin/env python3
"""Writes DATA/M1.BMP to M4.BMP, the four maps of the player card on which a
player places a marker: the world, Europe, the Americas, Africa and Asia.
Land is drawn as a few filled ellipses over the sea: enough to find one's
place, small enough to generate at build time. Usage: mkmaps.py <DATA dir>"""
import os
import struct
import sys

WIDTH, HEIGHT = 356, 184
SEA = (70, 120, 190)
LAND = (96, 160, 80)
COAST = (210, 200, 150)

# Per map: ellipses (centre x, centre y, radius x, radius y), in pixels.
MAPS = {
    1: [(70, 60, 45, 35), (100, 130, 22, 40), (180, 55, 22, 18), (185, 115, 28, 42),
        (260, 60, 70, 38), (300, 140, 26, 16)],
    2: [(120, 100, 60, 50), (200, 70, 90, 45), (60, 40, 20, 30), (140, 170, 80, 20)],
    3: [(110, 50, 80, 40), (150, 100, 30, 20), (210, 145, 45, 40)],
    4: [(90, 110, 60, 65), (250, 70, 100, 55), (300, 150, 40, 22)],
}


def inside(x, y, e, grow=0):
    cx, cy, rx, ry = e
    return ((x - cx) / (rx + grow)) ** 2 + ((y - cy) / (ry + grow)) ** 2 <= 1


def write(path, ellipses):
    row_size = (WIDTH * 3 + 3) & ~3
    rows = []
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(WIDTH):
            if any(inside(x, y, e) for e in ellipses):
                colour = LAND
            elif any(inside(x, y, e, 2) for e in ellipses):
                colour = COAST
            else:
                colour = SEA
            row += bytes((colour[2], colour[1], colour[0]))
        row += b"\0" * (row_size - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path + ".tmp", "wb") as out:
        out.write(header + info + pixels)
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    for number, ellipses in MAPS.items():
        write(os.path.join(sys.argv[1], "M%d.BMP" % number), ellipses)
