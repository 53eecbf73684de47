#!/usr/bin/env python3
"""The pictures the DKB renderer writes: uncompressed 24-bit Targa files.

    picture.py check FILE.tga WIDTH HEIGHT   exit 0 if FILE is a WIDTH x HEIGHT picture
                                             of more than one colour; prints what it holds
    picture.py png FILE.tga OUT.png [SCALE]  the picture as a PNG, each pixel SCALE x SCALE
    picture.py where FILE.tga COLOUR:PLACE... exit 0 if each COLOUR (red, green or blue: the
                                             pixels where that channel is more than twice
                                             each other one) lies at its PLACE: left, right,
                                             top or bottom (the middle of its pixels in that
                                             half of the picture), or none (no such pixel)

Standard library only. Rows run from the top when the descriptor's bit 0x20
says so (the renderer sets it), from the bottom otherwise."""
import struct
import sys
import zlib


def read(path):
    """Width, height and the rows top first, each a bytes object of R, G, B."""
    with open(path, 'rb') as f:
        data = f.read()
    if len(data) < 18:
        raise ValueError('%s: %d bytes, too short for a Targa header' % (path, len(data)))
    id_length, colour_map, kind = data[0], data[1], data[2]
    width, height = struct.unpack('<HH', data[12:16])
    depth, descriptor = data[16], data[17]
    if kind != 2 or colour_map != 0 or depth != 24:
        raise ValueError('%s: not an uncompressed 24-bit Targa (type %d, %d bits)'
                         % (path, kind, depth))
    start = 18 + id_length
    size = width * height * 3
    if len(data) < start + size:
        raise ValueError('%s: %d bytes of pixels, %d expected'
                         % (path, len(data) - start, size))
    rows = []
    for r in range(height):
        bgr = data[start + r * width * 3:start + (r + 1) * width * 3]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    if not descriptor & 0x20:
        rows.reverse()
    return width, height, rows


def check(path, width, height):
    w, h, rows = read(path)
    if (w, h) != (width, height):
        print('%s: %d x %d, expected %d x %d' % (path, w, h, width, height))
        return 1
    counts = {}
    for row in rows:
        for i in range(0, len(row), 3):
            pixel = row[i:i + 3]
            counts[pixel] = counts.get(pixel, 0) + 1
    common, most = max(counts.items(), key=lambda item: item[1])
    print('%s: %d x %d, %d colours, the most common #%s on %.1f%%'
          % (path, w, h, len(counts), common.hex(), 100.0 * most / (w * h)))
    return 0 if len(counts) > 1 else 1


def where(path, specs):
    w, h, rows = read(path)
    channel = {'red': 0, 'green': 1, 'blue': 2}
    failed = 0
    for spec in specs:
        colour, _, place = spec.partition(':')
        if colour not in channel or place not in ('left', 'right', 'top', 'bottom', 'none'):
            print('%s: cannot read "%s"' % (path, spec))
            return 2
        c = channel[colour]
        n = sx = sy = 0
        for y, row in enumerate(rows):
            for x in range(w):
                p = row[3 * x:3 * x + 3]
                if p[c] >= 32 and all(p[c] > 2 * p[k] for k in range(3) if k != c):
                    n, sx, sy = n + 1, sx + x, sy + y
        if n == 0:
            found = 'none'
        else:
            mx, my = sx / n, sy / n
            found = {'left': mx < w / 2, 'right': mx >= w / 2, 'top': my < h / 2,
                     'bottom': my >= h / 2, 'none': False}[place] and place
        at = 'nowhere' if n == 0 else 'around (%.0f, %.0f), %d pixels' % (sx / n, sy / n, n)
        print('%s: %s %s: %s' % (path, colour, at, 'ok' if found == place else 'expected ' + place))
        failed |= found != place
    return 1 if failed else 0


def png(path, out, scale):
    w, h, rows = read(path)
    raw = bytearray()
    for row in rows:
        line = bytearray()
        for i in range(0, len(row), 3):
            line += row[i:i + 3] * scale
        raw += (b'\x00' + line) * scale

    def chunk(tag, body):
        return (struct.pack('>I', len(body)) + tag + body
                + struct.pack('>I', zlib.crc32(tag + body) & 0xffffffff))

    with open(out, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n'
                + chunk(b'IHDR', struct.pack('>IIBBBBB', w * scale, h * scale, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))
    return 0


def main(argv):
    try:
        if len(argv) == 5 and argv[1] == 'check':
            return check(argv[2], int(argv[3]), int(argv[4]))
        if len(argv) >= 4 and argv[1] == 'where':
            return where(argv[2], argv[3:])
        if len(argv) in (4, 5) and argv[1] == 'png':
            return png(argv[2], argv[3], int(argv[4]) if len(argv) == 5 else 1)
    except (OSError, ValueError) as e:
        print(e)
        return 1
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
