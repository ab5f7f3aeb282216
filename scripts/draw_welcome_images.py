#!/usr/bin/env python3
"""Draws the four welcome pages into resources/images: welcome_N@2x.png (640 x 960, 3.5-inch) and
welcome_N-568h@2x.png (640 x 1136, 4-inch). Flat pictures: a two-colour vertical gradient, a soft
disc, one white emblem per page (scale, body ring, trend bars, family) and its caption, kept clear
of the bottom where the start button and the page dots lie. Standard library only.
The single-size pictures (welcome_N.png, welcome_N-568h.png) are these scaled to half by Qt's
smooth scaling (QImage::scaled with Qt::SmoothTransformation): make them again after a change, as
ImageLibraryTest compares them pixel for pixel."""

import math
import os
import struct
import zlib

from flat_text import draw_text

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
W = 640

PAGES = [
    ((92, 181, 233), (50, 132, 204)),    # sky blue: the scale
    ((110, 201, 150), (52, 153, 110)),   # green: the body composition
    ((255, 178, 102), (236, 121, 64)),   # orange: the trends
    ((170, 140, 232), (118, 90, 198)),   # violet: the family (the red start button stands out)
]
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, w, h, top, bottom):
        self.w, self.h = w, h
        self.rows = []
        for y in range(h):
            t = y / (h - 1)
            c = [round(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
            self.rows.append(bytearray(bytes(c) * w))

    def shape(self, sdf, box, color, alpha=1.0):
        """Paints where sdf < 0 inside box (x0, y0, x1, y1), anti-aliased over one pixel."""
        x0, y0, x1, y1 = (int(v) for v in box)
        for y in range(max(0, y0 - 1), min(self.h, y1 + 2)):
            row = self.rows[y]
            for x in range(max(0, x0 - 1), min(self.w, x1 + 2)):
                cov = min(1.0, max(0.0, 0.5 - sdf(x + 0.5, y + 0.5))) * alpha
                if cov <= 0:
                    continue
                i = 3 * x
                for k in range(3):
                    row[i + k] = round(color[k] * cov + row[i + k] * (1 - cov))

    def fill_coverage(self, coverage, color, alpha=1.0):
        """Paints `color` over the pixels of `coverage`, an iterable of (x, y, coverage)."""
        for x, y, cov in coverage:
            cov *= alpha
            if cov <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
                continue
            row, i = self.rows[y], 3 * x
            for k in range(3):
                row[i + k] = round(color[k] * cov + row[i + k] * (1 - cov))

    def save(self, name):
        raw = b"".join(b"\x00" + bytes(r) for r in self.rows)
        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png)


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, width):
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2), \
        (cx - r - width, cy - r - width, cx + r + width, cy + r + width)


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    def sdf(x, y):
        qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return sdf, (x0, y0, x1, y1)


def paint(canvas, shape, color, alpha=1.0):
    sdf, box = shape
    canvas.shape(sdf, box, color, alpha)


def emblem_scale(c, cx, cy, bg):
    paint(c, rounded_rect(cx - 150, cy - 150, cx + 150, cy + 150, 48), WHITE)
    paint(c, rounded_rect(cx - 80, cy - 110, cx + 80, cy - 40, 16), bg)
    for dx in (-105, 105):
        paint(c, circle(cx + dx, cy + 105, 14), bg)


def emblem_body(c, cx, cy, bg):
    paint(c, ring(cx, cy, 130, 34), WHITE)
    paint(c, circle(cx, cy - 40, 34), WHITE)
    paint(c, rounded_rect(cx - 45, cy + 5, cx + 45, cy + 85, 30), WHITE)


def emblem_trend(c, cx, cy, bg):
    for i, h in enumerate((110, 170, 140, 230)):
        x = cx - 150 + i * 80
        paint(c, rounded_rect(x, cy + 120 - h, x + 60, cy + 120, 14), WHITE)
    paint(c, rounded_rect(cx - 170, cy + 135, cx + 170, cy + 147, 6), WHITE)


def emblem_family(c, cx, cy, bg):
    for dx, r, scale in ((-115, 42, 0.8), (115, 42, 0.8), (0, 58, 1.0)):
        top = cy - 60 * scale
        paint(c, circle(cx + dx, top - r, r), WHITE)
        paint(c, rounded_rect(cx + dx - 75 * scale, top + 15, cx + dx + 75 * scale, top + 15 + 130 * scale, 60 * scale),
              WHITE)


EMBLEMS = [emblem_scale, emblem_body, emblem_trend, emblem_family]
CAPTIONS = [
    ("上秤即知身体数据", "体重、体脂率、水分、肌肉，一次测全"),
    ("看懂自己的身体", "每项指标都有标准与建议"),
    ("变化一目了然", "每一次测量都画进趋势图"),
    ("全家共用一台秤", "自动认出是谁站在秤上"),
]


def draw(index, height, name):
    top, bottom = PAGES[index]
    c = Canvas(W, height, top, bottom)
    cy = height * 0.38
    paint(c, circle(W / 2, cy, 250), WHITE, 0.14)
    paint(c, circle(W * 0.86, height * 0.08, 120), WHITE, 0.08)
    paint(c, circle(W * 0.1, height * 0.7, 90), WHITE, 0.08)
    EMBLEMS[index](c, W / 2, cy, bottom)
    title, line = CAPTIONS[index]
    draw_text(c, title, W / 2, cy + 250, 46, WHITE)
    draw_text(c, line, W / 2, cy + 310, 28, WHITE, 0.9)
    c.save(name)


def main():
    for i in range(4):
        draw(i, 960, "welcome_%d@2x.png" % (i + 1))
        draw(i, 1136, "welcome_%d-568h@2x.png" % (i + 1))


if __name__ == "__main__":
    main()
