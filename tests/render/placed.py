#!/usr/bin/env python3
"""Where things stand in a rendered picture: points of the world projected through the camera of
the scene the picture was rendered from (a POV-Ray .pov or a DKB .dat of this program), and the
ship's colours (orange or blue) around them.

    placed.py camera SCENE
        prints the camera's location and the point it looks at: "x y z x y z"
    placed.py at SCENE PICTURE COLOUR NEAR FAR X,Y,Z...
        exit 0 if pixels of COLOUR lie within NEAR pixels of where each point shows, and (FAR
        above 0) none farther than FAR from every point; prints each point's pixel, the pixels
        found and the box around all of that colour
    placed.py none PICTURE COLOUR
        exit 0 if no pixel of the picture is of COLOUR

COLOUR is "ship" (the orange or the blue of sr-PASKA2.3ds's ships), "red", "green" or "blue"
(where that channel is more than twice each other one).

The projection is the program's camera: the horizontal field of view spans tan(h/2) = 18 / lens
(in the .pov "angle 2*degrees(atan(18/LENS))", in the .dat |RIGHT| / 2 / |DIRECTION|), the
picture's right is the line of sight crossed with the sky, its up the right crossed with the line
of sight, and its height is its width over the picture's aspect. Standard library only."""
import math
import re
import sys

import picture


def vector(text):
    return [float(v) for v in re.split(r'[ ,]+', text.strip())]


def camera(path):
    """location, look_at, sky and tan of the half width of the last camera in the scene."""
    text = open(path).read()
    if path.endswith('.pov'):
        block = text[text.rindex('camera {'):]
        block = block[:block.index('\n}')]
        get = lambda key: vector(re.search(key + r' <([^>]*)>', block).group(1))
        lens = float(re.search(r'atan\(18/([0-9.eE+-]+)\)', block).group(1))
        return get('location'), get('look_at'), get('sky'), 18.0 / lens
    block = text[text.rindex('\nVIEW_POINT'):]
    block = block[:block.index('END_VIEW_POINT')]
    get = lambda key: vector(re.search(key + r' <([^>]*)>', block).group(1))
    right, direction = get('RIGHT'), get('DIRECTION')
    return get('LOCATION'), get('LOOK_AT'), get('SKY'), \
        math.sqrt(sum(c * c for c in right)) / 2 / math.sqrt(sum(c * c for c in direction))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def unit(v):
    n = math.sqrt(sum(c * c for c in v))
    return [c / n for c in v]


def project(cam, point, width, height):
    """The pixel (x right, y down) where `point` shows, or None behind the camera."""
    frm, at, sky, across = cam
    forward = unit([a - f for a, f in zip(at, frm)])
    right = unit(cross(forward, sky))
    up = cross(right, forward)
    d = [p - f for p, f in zip(point, frm)]
    depth = sum(a * b for a, b in zip(d, forward))
    if depth <= 0:
        return None
    x = sum(a * b for a, b in zip(d, right)) / depth / across
    y = sum(a * b for a, b in zip(d, up)) / depth / (across * height / width)
    return width / 2 * (1 + x), height / 2 * (1 - y)


def of_colour(colour, r, g, b):
    if colour == 'ship':  # the ships' orange and blue materials as lit
        return (r >= 24 and r > 1.6 * g and r > 2 * b) or (b >= 16 and b > 1.4 * r and b > 1.2 * g)
    c, others = {'red': (r, (g, b)), 'green': (g, (r, b)), 'blue': (b, (r, g))}[colour]
    return c >= 32 and all(c > 2 * o for o in others)


def pixels(path, colour):
    """The centres of the picture's pixels of `colour`."""
    w, h, rows = picture.read(path)
    found = []
    for y, row in enumerate(rows):
        for x in range(w):
            if of_colour(colour, *row[3 * x:3 * x + 3]):
                found.append((x + 0.5, y + 0.5))
    return w, h, found


def placed_at(scene, path, colour, radius, far, points):
    cam = camera(scene)
    w, h, found = pixels(path, colour)
    failed = 0
    places = []
    for text in points:
        p = project(cam, vector(text), w, h)
        if p is None:
            print('%s: (%s) stands behind the camera' % (path, text))
            failed = 1
            continue
        places.append(p)
        near = [q for q in found if math.hypot(q[0] - p[0], q[1] - p[1]) <= radius]
        print('%s: (%s) shows at (%.1f, %.1f): %d %s pixels within %g'
              % (path, text, p[0], p[1], len(near), colour, radius))
        failed |= not near
    if far > 0:
        stray = [q for q in found
                 if all(math.hypot(q[0] - p[0], q[1] - p[1]) > far for p in places)]
        print('%s: %d %s pixels in all, %d farther than %g from every point'
              % (path, len(found), colour, len(stray), far))
        failed |= bool(stray)
    if found:
        xs, ys = [q[0] for q in found], [q[1] for q in found]
        print('%s: %s spans x %.0f to %.0f, y %.0f to %.0f'
              % (path, colour, min(xs) - 0.5, max(xs) + 0.5, min(ys) - 0.5, max(ys) + 0.5))
    return failed


def main(argv):
    if len(argv) == 3 and argv[1] == 'camera':
        frm, at, _, _ = camera(argv[2])
        print(' '.join('%.4f' % v for v in frm + at))
        return 0
    if len(argv) == 4 and argv[1] == 'none':
        _, _, found = pixels(argv[2], argv[3])
        print('%s: %d %s pixels' % (argv[2], len(found), argv[3]))
        return 1 if found else 0
    if len(argv) >= 8 and argv[1] == 'at':
        return placed_at(argv[2], argv[3], argv[4], float(argv[5]), float(argv[6]), argv[7:])
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
