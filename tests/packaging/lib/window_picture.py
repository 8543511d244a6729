"""Checks that a window on an X screen was drawn: window_picture.py SCREEN.xwd X Y WIDTH HEIGHT [RRGGBB ...]

Reads a screenshot made by `xwd -root` and looks at the window's rectangle: it must hold at least
20 colours (a drawn page has text, controls and edges, an undrawn one a single fill), and every
colour named. Prints what it found; exits 1 when the window is not drawn as asked.
"""
import struct
import sys


def pixels(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, colours = fields[11], fields[12], fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit(f"{path}: {bits_per_pixel} bits per pixel; a true-colour screen is needed")
    start = header_size + 12 * colours
    return width, height, bytes_per_line, bits_per_pixel // 8, data[start:]


def main():
    path, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
    wanted = {c.lower() for c in sys.argv[6:]}
    width, height, stride, size, raw = pixels(path)
    seen = set()
    for row in range(max(0, y), min(height, y + h)):
        line = raw[row * stride:(row + 1) * stride]
        for column in range(max(0, x), min(width, x + w)):
            blue, green, red = line[column * size:column * size + 3]
            seen.add(f"{red:02x}{green:02x}{blue:02x}")
    missing = sorted(wanted - seen)
    print(f"{len(seen)} colours in {w}x{h} at {x},{y}" + (f"; missing {' '.join(missing)}" if missing else ""))
    sys.exit(0 if len(seen) >= 20 and not missing else 1)


main()
