#!/usr/bin/env python3
"""Draws the program's tool-button icons and cursors and writes them as PNG
files to resources/icons/16x16, 32x32 and 64x64.

Every icon is described on a 32 x 32 grid with a few primitives (lines,
circles, rings, rectangles, polygons) and rasterised with anti-aliasing at
each size, strokes never thinner than one pixel so the small icons stay
clear. Standard library only: run `python3 scripts/make_icons.py`.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")

BLUE = (40, 90, 170, 255)
DARK = (50, 50, 60, 255)
GREY = (120, 120, 130, 255)
LIGHT = (235, 238, 245, 255)
WHITE = (255, 255, 255, 255)
GREEN = (40, 150, 60, 255)
RED = (200, 40, 40, 255)
PINK = (230, 80, 80, 150)
ORANGE = (230, 140, 30, 255)
YELLOW = (250, 210, 60, 255)


# --- shapes: each returns (bounding box, coverage test on a point) ---------

def seg_dist(px, py, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / l2))
    qx, qy = x1 + t * dx, y1 + t * dy
    return math.hypot(px - qx, py - qy)


def line(x1, y1, x2, y2, w, color):
    return ("line", (x1, y1, x2, y2, w), color)


def polyline(points, w, color):
    return [line(*points[i], *points[i + 1], w, color) for i in range(len(points) - 1)]


def circle(cx, cy, r, color):
    return ("circle", (cx, cy, r), color)


def ring(cx, cy, r, w, color):
    return ("ring", (cx, cy, r, w), color)


def rect(x, y, w, h, color):
    return ("poly", [(x, y), (x + w, y), (x + w, y + h), (x, y + h)], color)


def frame(x, y, w, h, width, color):
    return polyline([(x, y), (x + w, y), (x + w, y + h), (x, y + h), (x, y)], width, color)


def poly(points, color):
    return ("poly", points, color)


def inside_poly(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def bbox(shape, scale, minw):
    kind, g, _ = shape
    if kind == "line":
        x1, y1, x2, y2, w = g
        h = max(w * scale, minw) / 2 + 1
        return (min(x1, x2) * scale - h, min(y1, y2) * scale - h, max(x1, x2) * scale + h, max(y1, y2) * scale + h)
    if kind == "circle":
        cx, cy, r = g
        return (cx - r) * scale - 1, (cy - r) * scale - 1, (cx + r) * scale + 1, (cy + r) * scale + 1
    if kind == "ring":
        cx, cy, r, w = g
        h = r * scale + max(w * scale, minw) / 2 + 1
        return cx * scale - h, cy * scale - h, cx * scale + h, cy * scale + h
    xs = [p[0] * scale for p in g]
    ys = [p[1] * scale for p in g]
    return min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1


def covers(shape, x, y, scale, minw):
    """x, y in pixels (sample position)."""
    kind, g, _ = shape
    if kind == "line":
        x1, y1, x2, y2, w = g
        return seg_dist(x, y, x1 * scale, y1 * scale, x2 * scale, y2 * scale) <= max(w * scale, minw) / 2
    if kind == "circle":
        cx, cy, r = g
        return math.hypot(x - cx * scale, y - cy * scale) <= r * scale
    if kind == "ring":
        cx, cy, r, w = g
        return abs(math.hypot(x - cx * scale, y - cy * scale) - r * scale) <= max(w * scale, minw) / 2
    return inside_poly(x, y, [(p[0] * scale, p[1] * scale) for p in g])


def render(shapes, size):
    scale = size / 32.0
    minw = 1.0 if size <= 16 else 1.3
    n = 4 if size <= 32 else 3
    buf = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # premultiplied
    flat = []
    for s in shapes:
        flat.extend(s if isinstance(s, list) else [s])
    for shape in flat:
        x0, y0, x1, y1 = bbox(shape, scale, minw)
        r, g, b, a = shape[2]
        for py in range(max(0, int(y0)), min(size, int(math.ceil(y1)) + 1)):
            for px in range(max(0, int(x0)), min(size, int(math.ceil(x1)) + 1)):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if covers(shape, px + (sx + 0.5) / n, py + (sy + 0.5) / n, scale, minw):
                            hits += 1
                if not hits:
                    continue
                alpha = a / 255.0 * hits / (n * n)
                p = buf[py * size + px]
                p[0] = r * alpha + p[0] * (1 - alpha)
                p[1] = g * alpha + p[1] * (1 - alpha)
                p[2] = b * alpha + p[2] * (1 - alpha)
                p[3] = alpha + p[3] * (1 - alpha)
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            pr, pg, pb, pa = buf[y * size + x]
            if pa > 0:
                row += bytes([min(255, round(pr / pa)), min(255, round(pg / pa)), min(255, round(pb / pa)),
                              min(255, round(pa * 255))])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(w, h, raw):
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# --- the icons, on a 32 x 32 grid -------------------------------------------

def magnifier(cx=13, cy=13, r=8, lens=True):
    shapes = []
    if lens:
        shapes.append(circle(cx, cy, r, (225, 235, 250, 255)))
    shapes.append(ring(cx, cy, r, 2.6, DARK))
    k = r / math.sqrt(2)
    shapes.append(line(cx + k + 1, cy + k + 1, 28, 28, 4.5, DARK))
    return shapes


def arrow(direction, color=BLUE):
    # An arrow pointing up, rotated to the direction.
    pts = [(16, 4), (28, 16), (21, 16), (21, 28), (11, 28), (11, 16), (4, 16)]
    rot = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    a = math.radians(rot)
    out = []
    for x, y in pts:
        dx, dy = x - 16, y - 16
        out.append((16 + dx * math.cos(a) - dy * math.sin(a), 16 + dx * math.sin(a) + dy * math.cos(a)))
    return [poly(out, color)] + polyline(out + [out[0]], 1.0, DARK)


def chevron(direction):
    if direction == "next":
        return polyline([(11, 6), (22, 16), (11, 26)], 4, DARK)
    return polyline([(21, 6), (10, 16), (21, 26)], 4, DARK)


def icons():
    d = {}
    d["add"] = [circle(16, 16, 14, GREEN), line(16, 8, 16, 24, 4, WHITE), line(8, 16, 24, 16, 4, WHITE)]
    d["remove"] = [circle(16, 16, 14, RED), line(8, 16, 24, 16, 4, WHITE)]
    d["up"] = arrow("up")
    d["down"] = arrow("down")
    d["back"] = arrow("left")
    d["forward"] = arrow("right")
    d["next"] = chevron("next")
    d["previous"] = chevron("previous")
    d["clear"] = [circle(16, 16, 13, GREY), line(11, 11, 21, 21, 3.5, WHITE), line(21, 11, 11, 21, 3.5, WHITE)]
    d["home"] = [poly([(16, 3), (30, 16), (26, 16), (26, 29), (6, 29), (6, 16), (2, 16)], BLUE),
                 rect(13, 19, 6, 10, WHITE)]
    d["datafile"] = [poly([(6, 2), (20, 2), (27, 9), (27, 30), (6, 30)], WHITE),
                     polyline([(6, 2), (20, 2), (27, 9), (27, 30), (6, 30), (6, 2)], 1.6, DARK),
                     poly([(20, 2), (20, 9), (27, 9)], GREY)] + \
                    [line(10, y, 23, y, 1.8, BLUE) for y in (14, 20, 26)]
    d["graph"] = [rect(3, 3, 26, 26, WHITE), line(5, 4, 5, 27, 2, DARK), line(5, 27, 29, 27, 2, DARK)] + \
        polyline([(7, 22), (12, 14), (17, 18), (22, 8), (27, 12)], 2.4, BLUE) + \
        polyline([(7, 25), (12, 21), (17, 23), (22, 17), (27, 20)], 2.4, ORANGE)
    d["idea"] = [circle(16, 13, 10, YELLOW), ring(16, 13, 10, 1.6, DARK), rect(12, 22, 8, 6, GREY),
                 line(12, 25, 20, 25, 1.2, DARK), line(14, 29.5, 18, 29.5, 2, DARK),
                 line(16, 17, 16, 22, 1.4, ORANGE), line(13, 12, 16, 17, 1.4, ORANGE),
                 line(19, 12, 16, 17, 1.4, ORANGE)]
    d["merge"] = polyline([(6, 4), (6, 12), (16, 20), (16, 29)], 3.2, BLUE) + \
        polyline([(26, 4), (26, 12), (16, 20)], 3.2, ORANGE) + \
        [poly([(10, 22), (22, 22), (16, 30)], DARK)]
    d["play"] = [poly([(8, 4), (28, 16), (8, 28)], GREEN)] + polyline([(8, 4), (28, 16), (8, 28), (8, 4)], 1.2,
                                                                         DARK)
    d["stop"] = [rect(6, 6, 20, 20, RED)] + frame(6, 6, 20, 20, 1.2, DARK)
    d["properties"] = [line(5, y, 27, y, 2.4, GREY) for y in (8, 16, 24)] + \
        [circle(x, y, 3.6, BLUE) for x, y in ((11, 8), (21, 16), (14, 24))] + \
        [ring(x, y, 3.6, 1.2, DARK) for x, y in ((11, 8), (21, 16), (14, 24))]
    d["rename"] = [poly([(6, 22), (21, 7), (25, 11), (10, 26)], ORANGE),
                   poly([(6, 22), (10, 26), (4, 28)], DARK), poly([(21, 7), (23, 5), (27, 9), (25, 11)], RED),
                   line(14, 29, 29, 29, 1.6, DARK)]
    d["search"] = magnifier()
    d["units"] = [poly([(2, 20), (20, 2), (30, 12), (12, 30)], YELLOW),
                  polyline([(2, 20), (20, 2), (30, 12), (12, 30), (2, 20)], 1.4, DARK)] + \
        [line(5 + 3 * i, 17 - 3 * i, 8 + 3 * i - (0 if i % 2 else 1.5), 20 - 3 * i - (0 if i % 2 else 1.5),
              1.4, DARK) for i in range(5)]
    d["view"] = [poly([(2, 16), (9, 9), (16, 7), (23, 9), (30, 16), (23, 23), (16, 25), (9, 23)], WHITE)] + \
        polyline([(2, 16), (9, 9), (16, 7), (23, 9), (30, 16), (23, 23), (16, 25), (9, 23), (2, 16)], 2, DARK) + \
        [circle(16, 16, 6, BLUE), circle(16, 16, 2.6, DARK)]
    d["valueReadout"] = [rect(3, 3, 26, 26, WHITE)] + frame(3, 3, 26, 26, 1.4, GREY) + \
        polyline([(5, 22), (11, 13), (16, 17), (22, 8), (27, 11)], 2, ORANGE) + \
        [line(16, 4, 16, 28, 2.6, BLUE), circle(16, 17, 3, DARK)]
    d["zoom"] = magnifier() + [line(9, 13, 17, 13, 2.6, DARK), line(13, 9, 13, 17, 2.6, DARK)]
    d["zoom_out"] = magnifier() + [line(9, 13, 17, 13, 2.6, DARK)]
    d["zoom_out_full"] = magnifier() + frame(9, 9, 8, 8, 2, DARK)
    d["select"] = [rect(10, 3, 12, 26, PINK), line(10, 3, 10, 29, 2.4, RED), line(22, 3, 22, 29, 2.4, RED),
                   line(3, 16, 29, 16, 1.6, DARK)]
    # Cursors: the hot spot is (7, 7) for zooming (the lens centre) and (8, 8)
    # for selecting (the cross); an outline in white keeps them visible on
    # dark curves.
    d["zoom_cursor"] = [ring(7, 7, 5.5, 4, WHITE), line(11, 11, 20, 20, 6, WHITE),
                        ring(7, 7, 5.5, 2, DARK), line(11, 11, 20, 20, 3.5, DARK),
                        line(4.5, 7, 9.5, 7, 1.6, DARK), line(7, 4.5, 7, 9.5, 1.6, DARK)]
    d["select_cursor"] = [line(8, 1, 8, 15, 3.6, WHITE), line(1, 8, 15, 8, 3.6, WHITE),
                          line(8, 1, 8, 15, 1.6, DARK), line(1, 8, 15, 8, 1.6, DARK),
                          rect(14, 14, 10, 12, PINK), line(14, 14, 14, 26, 1.8, RED), line(24, 14, 24, 26, 1.8, RED)]
    return d


def main():
    for size in (16, 32, 64):
        folder = os.path.join(ROOT, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        for name, shapes in sorted(icons().items()):
            with open(os.path.join(folder, name + ".png"), "wb") as f:
                f.write(render(shapes, size))


if __name__ == "__main__":
    main()
