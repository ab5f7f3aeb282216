#!/usr/bin/env python3
"""Draws the app's flat placeholder pictures into resources/images (standard library only).

Every picture is drawn at twice its size in points and saved under its "@2x" name, which the
app's image loader finds from the plain name. Run it again after adding a picture below:
    python3 scripts/make_placeholder_images.py
"""
import os
import struct

from flat_drawing import OUT, write_png

SAMPLES = 4  # per axis, for smooth edges


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def fill(self, inside, colour, alpha=1.0):
        """Paints `colour` (r, g, b) over the pixels `inside(x, y)` covers, with antialiasing."""
        r, g, b = (c / 255.0 for c in colour)
        step = 1.0 / SAMPLES
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (SAMPLES * SAMPLES)
                dr, dg, db, da = self.px[y][x]
                oa = a + da * (1 - a)
                mix = lambda s, d: (s * a + d * da * (1 - a)) / oa
                self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), oa)

    def save(self, name):
        rows = b""
        for row in self.px:
            rows += b"\x00" + b"".join(
                struct.pack("BBBB", *(round(c * 255) for c in (r, g, b)), round(a * 255)) for r, g, b, a in row)
        write_png(name, self.w, self.h, rows)


# Shapes: functions (x, y) -> inside?
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def either(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


# Pictures (sizes in pixels, twice the points).
def head_portrait(name, size, background, figure, long_hair=False):
    c = Canvas(size, size)
    s = size / 100.0
    disc = circle(50 * s, 50 * s, 50 * s)
    c.fill(disc, background)
    if long_hair:
        c.fill(both(disc, ellipse(50 * s, 46 * s, 24 * s, 27 * s)), figure, 0.55)
    c.fill(both(disc, circle(50 * s, 40 * s, 17 * s)), figure)
    c.fill(both(disc, ellipse(50 * s, 92 * s, 34 * s, 28 * s)), figure)
    c.save(name)


def face_delete():
    c = Canvas(60, 60)
    grey = (142, 142, 147)
    outline = polygon([(8, 30), (20, 16), (52, 16), (52, 44), (20, 44)])
    hole = polygon([(12, 30), (22, 19.5), (48.5, 19.5), (48.5, 40.5), (22, 40.5)])
    c.fill(minus(outline, hole), grey)
    c.fill(segment(28, 24, 40, 36, 3.4), grey)
    c.fill(segment(40, 24, 28, 36, 3.4), grey)
    c.save("faceDelete@2x.png")


def picture_placeholder(name, size, background, glyph):
    c = Canvas(size, size)
    s = size / 100.0
    c.fill(rounded_rect(0, 0, size, size, 8 * s), background)
    c.fill(circle(68 * s, 32 * s, 9 * s), glyph)
    c.fill(polygon([(14 * s, 80 * s), (40 * s, 42 * s), (58 * s, 66 * s), (68 * s, 54 * s), (86 * s, 80 * s)]), glyph)
    c.save(name)


def request_fail():
    c = Canvas(150, 152)
    grey = (197, 197, 197)
    cloud = either(circle(52, 78, 26), circle(84, 64, 34), circle(112, 86, 22), rounded_rect(30, 80, 130, 108, 14))
    c.fill(cloud, grey)
    c.fill(rounded_rect(76, 50, 88, 86, 6), (255, 255, 255))
    c.fill(circle(82, 98, 6.5), (255, 255, 255))
    c.fill(segment(60, 126, 50, 140, 6), grey)
    c.fill(segment(84, 126, 74, 140, 6), grey)
    c.fill(segment(108, 126, 98, 140, 6), grey)
    c.save("zazAzozuv_common_requestFail@2x.png")


def back_chevron(name, alpha):
    c = Canvas(48, 60)
    c.fill(either(segment(30, 14, 14, 30, 5), segment(14, 30, 30, 46, 5)), (255, 255, 255), alpha)
    c.save(name)


def theme_swatch(name, colour):
    c = Canvas(60, 60)
    c.fill(circle(30, 30, 26), colour)
    c.fill(minus(circle(30, 30, 29), circle(30, 30, 27)), colour, 0.35)
    c.fill(either(segment(19, 31, 27, 39, 4), segment(27, 39, 42, 22, 4)), (255, 255, 255))
    c.save(name)


THEMES = {
    "skyBlue": (8, 152, 255),
    "seaBlue": (0, 107, 175),
    "charmingRed": (209, 70, 131),
    "energeticOrange": (238, 91, 69),
    "emeraldGreen": (32, 165, 88),
    "violet": (155, 83, 156),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    face_delete()
    head_portrait("common_headPortrait_male@2x.png", 150, (207, 230, 251), (90, 169, 230))
    head_portrait("common_headPortrait_female@2x.png", 150, (251, 217, 230), (230, 127, 166), long_hair=True)
    head_portrait("zazAzozuv_common_headPortrait_default_40@2x.png", 80, (227, 227, 227), (181, 181, 181))
    picture_placeholder("common_load_Default@2x.png", 160, (236, 236, 236), (200, 200, 200))
    request_fail()
    back_chevron("navigationBar_leftItem@2x.png", 1.0)
    back_chevron("navigationBar_leftItem_highlighted@2x.png", 0.5)
    for name, colour in THEMES.items():
        theme_swatch("individuation_%s@2x.png" % name, colour)


if __name__ == "__main__":
    main()
