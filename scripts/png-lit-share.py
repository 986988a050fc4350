#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a PNG screenshot is not (nearly) black: at least MIN of its pixels must be lit.
# Plain Python (zlib), so that a fresh machine needs no image library.
# Usage: png-lit-share.py FILE MIN
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError("only 8-bit RGB or RGBA, not interlaced")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    path, minimum = sys.argv[1], float(sys.argv[2])
    width, height, channels, rows = read_png(path)
    lit = 0
    for line in rows:
        for x in range(0, width * channels, channels):
            if line[x] + line[x + 1] + line[x + 2] > 90:
                lit += 1
    share = lit / (width * height)
    print(f"{path}: {width}x{height}, {share:.0%} of the pixels lit")
    if share < minimum:
        print(f"{path}: looks black (fewer than {minimum:.0%} lit)", file=sys.stderr)
        sys.exit(1)


main()
