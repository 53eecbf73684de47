#!/usr/bin/env python3
"""The pictures the renderers write: uncompressed 24-bit Targa files (DKB)
and PNG files of 8 bits a channel, not interlaced (POV-Ray).

    picture.py check FILE WIDTH HEIGHT   exit 0 if FILE is a WIDTH x HEIGHT picture
                                         of more than one colour; prints what it holds
    picture.py png FILE OUT.png [SCALE]  the picture as a PNG, each pixel SCALE x SCALE
    picture.py where FILE COLOUR:PLACE... exit 0 if each COLOUR (red, green or blue: the
                                         pixels where that channel is more than twice
                                         each other one) lies at its PLACE: left, right,
                                         top or bottom (the middle of its pixels in that
                                         half of the picture), or none (no such pixel);
                                         "fill:SHARE" wants the objects (pixels of a
                                         channel above 8) to span at least SHARE of the
                                         picture's height without touching its edges
    picture.py strip OUT.png FILE...     the pictures, of one height, side by side in a PNG
    picture.py brightness FILE           the mean grey level (0.299 R + 0.587 G + 0.114 B)
                                         and the share of the pixels at 250 or above, in
                                         percent: "MEAN SHARE"
    picture.py compare A B [ALIKE OVERLAP]
                                         two pictures of one size: the share of the pixels
                                         that both show as background or both as an object
                                         (a pixel of no channel above 8 is background), the
                                         overlap of their objects' pixels, and the mean
                                         difference of their grey levels; with ALIKE and
                                         OVERLAP, exit 1 if the first two are below them

Standard library only. Targa rows run from the top when the descriptor's
bit 0x20 says so (the DKB renderer sets it), from the bottom otherwise."""
import struct
import sys
import zlib


def read_png(path, data):
    """The same for a PNG: the chunks' pixels inflated and unfiltered."""
    pos, idat, header = 8, b'', None
    while pos + 8 <= len(data):
        (n,) = struct.unpack('>I', data[pos:pos + 4])
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if tag == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif tag == b'IDAT':
            idat += body
        elif tag == b'IEND':
            break
    if header is None:
        raise ValueError('%s: a PNG without its header' % path)
    width, height, depth, kind, _, _, interlace = header
    if depth != 8 or interlace != 0 or kind not in (0, 2, 4, 6):
        raise ValueError('%s: not a PNG of 8 bits a channel, not interlaced' % path)
    bpp = {0: 1, 2: 3, 4: 2, 6: 4}[kind]
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind_of_filter, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind_of_filter == 1:
                line[x] = (line[x] + a) & 255
            elif kind_of_filter == 2:
                line[x] = (line[x] + b) & 255
            elif kind_of_filter == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind_of_filter == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rgb = bytearray()
        for x in range(width):
            pixel = line[x * bpp:x * bpp + bpp]
            rgb += pixel[:3] if bpp >= 3 else bytes([pixel[0]]) * 3
        rows.append(bytes(rgb))
        prev = line
    return width, height, rows


def read(path):
    """Width, height and the rows top first, each a bytes object of R, G, B."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] == b'\x89PNG\r\n\x1a\n':
        return read_png(path, data)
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
        if colour == 'fill':
            filled = [y for y, row in enumerate(rows) if max(row) > 8]
            span = (filled[-1] - filled[0] + 1) / h if filled else 0.0
            inside = bool(filled) and filled[0] > 0 and filled[-1] < h - 1
            good = span >= float(place) and inside
            print('%s: the objects span %.2f of the height%s: %s' % (
                path, span, '' if inside else ', touching an edge',
                'ok' if good else 'expected at least %s, inside' % place))
            failed |= not good
            continue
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


def brightness(path):
    w, h, rows = read(path)
    total = bright = 0.0
    for row in rows:
        for i in range(0, len(row), 3):
            grey = 0.299 * row[i] + 0.587 * row[i + 1] + 0.114 * row[i + 2]
            total += grey
            bright += grey >= 250
    print('%.2f %.2f' % (total / (w * h), 100.0 * bright / (w * h)))
    return 0


def compare(path_a, path_b, least=(0.0, 0.0)):
    wa, ha, a = read(path_a)
    wb, hb, b = read(path_b)
    if (wa, ha) != (wb, hb):
        print('%s and %s differ in size' % (path_a, path_b))
        return 1
    alike = both = either = 0
    grey = 0.0
    for row_a, row_b in zip(a, b):
        for i in range(0, len(row_a), 3):
            pa, pb = row_a[i:i + 3], row_b[i:i + 3]
            oa, ob = max(pa) > 8, max(pb) > 8
            alike += oa == ob
            both += oa and ob
            either += oa or ob
            grey += abs(sum(pa) - sum(pb)) / 3
    n = wa * ha
    overlap = both / either if either else 1.0
    print('pixels alike %.4f, object overlap %.4f, mean grey difference %.1f of 255'
          % (alike / n, overlap, grey / n))
    return 0 if alike / n >= least[0] and overlap >= least[1] else 1


def write_png(out, w, h, rows):
    """Rows of R, G, B bytes, top first, as an 8-bit RGB PNG."""
    def chunk(tag, body):
        return (struct.pack('>I', len(body)) + tag + body
                + struct.pack('>I', zlib.crc32(tag + body) & 0xffffffff))

    raw = b''.join(b'\x00' + bytes(row) for row in rows)
    with open(out, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n'
                + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def png(path, out, scale):
    w, h, rows = read(path)
    big = []
    for row in rows:
        line = bytearray()
        for i in range(0, len(row), 3):
            line += row[i:i + 3] * scale
        big += [line] * scale
    write_png(out, w * scale, h * scale, big)
    return 0


def strip(out, paths):
    pictures = [read(p) for p in paths]
    height = pictures[0][1]
    if any(h != height for _, h, _ in pictures):
        print('%s: the pictures differ in height' % out)
        return 1
    rows = [b''.join(rows[y] for _, _, rows in pictures) for y in range(height)]
    write_png(out, sum(w for w, _, _ in pictures), height, rows)
    return 0


def main(argv):
    try:
        if len(argv) == 5 and argv[1] == 'check':
            return check(argv[2], int(argv[3]), int(argv[4]))
        if len(argv) >= 4 and argv[1] == 'where':
            return where(argv[2], argv[3:])
        if len(argv) in (4, 5) and argv[1] == 'png':
            return png(argv[2], argv[3], int(argv[4]) if len(argv) == 5 else 1)
        if len(argv) >= 4 and argv[1] == 'strip':
            return strip(argv[2], argv[3:])
        if len(argv) == 3 and argv[1] == 'brightness':
            return brightness(argv[2])
        if len(argv) == 4 and argv[1] == 'compare':
            return compare(argv[2], argv[3])
        if len(argv) == 6 and argv[1] == 'compare':
            return compare(argv[2], argv[3], (float(argv[4]), float(argv[5])))
    except (OSError, ValueError, struct.error, zlib.error) as e:
        print(e)
        return 1
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
