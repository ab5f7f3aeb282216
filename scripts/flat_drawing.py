"""Shared pieces of the picture generators: the output folder, an RGBA PNG writer and a canvas
of signed-distance shapes, anti-aliased over one pixel. Standard library only."""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")


def write_png(name, w, h, rows, opaque=False):
    """Writes `rows` (each a filter byte and w RGBA pixels, or RGB ones when `opaque`) as
    resources/images/`name`."""
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2 if opaque else 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


class Canvas:
    """Premultiplied RGBA pixels; shapes are composed with "over"."""

    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]
        if fill:
            self.shape(lambda x, y: -1.0, fill)

    def _coverage(self, sdf, box):
        """Yields each pixel `sdf` touches (limited to `box`, x0 y0 x1 y1) with its coverage."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        for y in range(max(0, int(y0) - 2), min(self.h, int(y1) + 3)):
            for x in range(max(0, int(x0) - 2), min(self.w, int(x1) + 3)):
                cov = min(1.0, max(0.0, 0.5 - sdf(x + 0.5, y + 0.5)))
                if cov > 0:
                    yield self.px[y * self.w + x], cov

    def shape(self, sdf, color, alpha=1.0, box=None):
        r, g, b = (c / 255.0 for c in color)
        for p, cov in self._coverage(sdf, box):
            cov *= alpha
            if cov <= 0:
                continue
            k = 1.0 - cov
            p[0] = r * cov + p[0] * k
            p[1] = g * cov + p[1] * k
            p[2] = b * cov + p[2] * k
            p[3] = cov + p[3] * k

    def fill_coverage(self, coverage, color, alpha=1.0):
        """Composes `color` over the pixels of `coverage`, an iterable of (x, y, coverage)."""
        r, g, b = (c / 255.0 for c in color)
        for x, y, cov in coverage:
            cov *= alpha
            if cov <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
                continue
            p = self.px[y * self.w + x]
            k = 1.0 - cov
            p[0] = r * cov + p[0] * k
            p[1] = g * cov + p[1] * k
            p[2] = b * cov + p[2] * k
            p[3] = cov + p[3] * k

    def erase(self, sdf):
        for p, cov in self._coverage(sdf, None):
            for i in range(4):
                p[i] *= 1.0 - cov

    def fill_rows(self, color_at):
        for y in range(self.h):
            r, g, b = (c / 255.0 for c in color_at(y))
            for x in range(self.w):
                self.px[y * self.w + x] = [r, g, b, 1.0]

    def save(self, name, opaque=False):
        """Rows without filters; an `opaque` picture is stored without its alpha channel, which
        the decoder then need not read or check."""
        rows = []
        for y in range(self.h):
            row = bytearray([0])
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                row += bytes(int(round(min(1, max(0, v)) * 255)) for v in ((r, g, b) if opaque else (r, g, b, a)))
            rows.append(bytes(row))
        write_png(name, self.w, self.h, b"".join(rows), opaque)


# Signed distances (negative inside), in pixels.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return sdf


def outline(sdf, width):
    return lambda x, y: abs(sdf(x, y) + width / 2) - width / 2


def segment(ax, ay, bx, by, width):
    def sdf(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return sdf


def union(*sdfs):
    return lambda x, y: min(s(x, y) for s in sdfs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def below(sdf, limit):
    return lambda x, y: max(sdf(x, y), limit - y)


def above(sdf, limit):
    return lambda x, y: max(sdf(x, y), y - limit)


def ellipse(cx, cy, rx, ry):
    """An ellipse; the distance is exact on the axes and close enough elsewhere for edges."""
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def polygon(points):
    """A convex polygon, corners in either turning order."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    turn = 1.0 if area > 0 else -1.0
    edges = []
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        edges.append((ax, ay, (by - ay) / length * turn, -(bx - ax) / length * turn))

    def sdf(x, y):
        return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)
    return sdf


def rotated(sdf, cx, cy, degrees):
    """`sdf` turned about (cx, cy) by `degrees`, clockwise on screen."""
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return lambda x, y: sdf(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)
