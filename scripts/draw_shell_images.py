#!/usr/bin/env python3
"""Draws the flat pictures of the tab dock, the passcode screens and the offline banner into
resources/images (the @2x variants). Standard library only: shapes are signed-distance fields,
anti-aliased over one pixel, composed with "over" and written as RGBA PNGs."""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")

GREY = (153, 153, 153)
MID = (118, 118, 118)      # becomes the theme colour under the luminosity tint
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]  # premultiplied
        if fill:
            self.shape(lambda x, y: -1.0, fill)

    def shape(self, sdf, color, alpha=1.0):
        r, g, b = (c / 255.0 for c in color)
        for y in range(self.h):
            for x in range(self.w):
                d = sdf(x + 0.5, y + 0.5)
                cov = min(1.0, max(0.0, 0.5 - d)) * alpha
                if cov <= 0:
                    continue
                p = self.px[y * self.w + x]
                k = 1.0 - cov
                p[0] = r * cov + p[0] * k
                p[1] = g * cov + p[1] * k
                p[2] = b * cov + p[2] * k
                p[3] = cov + p[3] * k

    def erase(self, sdf):
        for y in range(self.h):
            for x in range(self.w):
                cov = min(1.0, max(0.0, 0.5 - sdf(x + 0.5, y + 0.5)))
                if cov > 0:
                    p = self.px[y * self.w + x]
                    for i in range(4):
                        p[i] *= 1.0 - cov

    def save(self, name):
        rows = []
        for y in range(self.h):
            row = bytearray([0])
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                row += bytes(int(round(min(1, max(0, v)) * 255)) for v in (r, g, b, a))
            rows.append(bytes(row))
        raw = zlib.compress(b"".join(rows), 9)

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png)


# Signed distances (negative inside).
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - radius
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


# Tab pictures, 50 x 50 pixels.
def scale_icon():
    return union(outline(rounded_rect(8, 8, 42, 42, 7), 3.5),
                 rounded_rect(17, 14, 33, 22, 2),
                 segment(25, 30, 25, 35, 3))


def chart_icon():
    return union(rounded_rect(9, 26, 16, 42, 2), rounded_rect(21.5, 16, 28.5, 42, 2),
                 rounded_rect(34, 8, 41, 42, 2))


def person(cx, top, scale=1.0):
    head = circle(cx, top + 7 * scale, 7 * scale)
    shoulders = above(subtract(circle(cx, top + 31 * scale, 14 * scale), circle(cx, top + 31 * scale, 0)),
                      top + 31 * scale)
    shoulders = below(shoulders, top + 18 * scale)
    return union(head, shoulders)


def community_icon():
    return union(person(18, 9, 0.85), person(33, 13, 0.85))


def gear_icon():
    teeth = [rounded_rect(22, 5, 28, 14, 1.5), rounded_rect(22, 36, 28, 45, 1.5),
             rounded_rect(5, 22, 14, 28, 1.5), rounded_rect(36, 22, 45, 28, 1.5)]
    diagonal = []
    for angle in (45, 135, 225, 315):
        a = math.radians(angle)
        ox, oy = 25 + 15.5 * math.cos(a), 25 + 15.5 * math.sin(a)
        diagonal.append(segment(25 + 11 * math.cos(a), 25 + 11 * math.sin(a), ox, oy, 6))
    return subtract(union(circle(25, 25, 13), *teeth, *diagonal), circle(25, 25, 5.5))


def my_icon():
    return person(25, 8, 1.2)


TABS = [("tabbar_detection", scale_icon), ("tabbar_server", chart_icon),
        ("tabbar_zazAzozuv", community_icon), ("tabbar_system", gear_icon), ("tabbar_my", my_icon)]


def draw_tabs():
    for name, icon in TABS:
        c = Canvas(50, 50)
        c.shape(icon(), GREY)
        c.save(name + "@2x.png")
        c = Canvas(50, 50)
        c.shape(icon(), MID)
        c.save(name + "_selected@2x.png")

    c = Canvas(4, 110, (250, 250, 250))
    c.shape(lambda x, y: y - 1.0, (214, 214, 214))
    c.save("tabbar_backGround@2x.png")


def draw_passcode():
    Canvas(122, 106, WHITE).save("vermlock_background@2x.png")

    c = Canvas(32, 32)
    c.shape(circle(16, 16, 11), (20, 20, 20))
    c.save("vermlock_marker@2x.png")

    c = Canvas(80, 52)
    c.shape(rounded_rect(0, 0, 80, 52, 26), (205, 52, 44))
    c.save("vermlock_failed_bg@2x.png")

    c = Canvas(186, 248)
    shackle = below(ring(93, 92, 50, 18), 0)
    shackle = above(shackle, 104)
    c.shape(shackle, MID)
    c.shape(rounded_rect(18, 104, 168, 244, 18), MID)
    c.erase(union(circle(93, 160, 16), rounded_rect(86, 166, 100, 204, 6)))
    c.save("passwordLock@2x.png")

    c = Canvas(554, 106)
    c.shape(outline(rounded_rect(2, 2, 552, 104, 14), 2), (210, 210, 210))
    c.shape(rounded_rect(32, 30, 62, 76, 5), (170, 170, 170))
    c.shape(below(above(ring(47, 30, 10, 4), 30), 0), (170, 170, 170))
    c.shape(rounded_rect(88, 32, 500, 44, 6), (200, 200, 200))
    c.shape(rounded_rect(88, 62, 380, 74, 6), (200, 200, 200))
    c.save("passwordLock_description@2x.png")


def draw_start_page():
    for name, icon in (("setStart_detection", scale_icon), ("setStart_zazAzozuv", community_icon)):
        c = Canvas(50, 50)
        c.shape(icon(), MID)
        c.save(name + "@2x.png")
    c = Canvas(40, 30)
    c.shape(union(segment(5, 15, 15, 25, 4.5), segment(15, 25, 35, 5, 4.5)), MID)
    c.save("setStart_choose@2x.png")


def draw_offline_banner():
    w, h = 640, 568
    c = Canvas(w, h)
    c.shape(rounded_rect(0, 0, w, h + 40, 40), (250, 250, 250))
    c.shape(lambda x, y: abs(y - 1.0) - 1.0, (220, 220, 220))
    cx, cy = 320, 300
    for r in (150, 105, 60):
        arc = below(ring(cx, cy, r, 22), 0)
        arc = above(arc, cy - 10)
        wedge = lambda x, y, r=r: max(abs(x - cx) - (cy - y) * 1.05, -1e9)
        c.shape(lambda x, y, a=arc, wdg=wedge: max(a(x, y), wdg(x, y)), MID)
    c.shape(circle(cx, cy + 8, 20), MID)
    c.shape(segment(cx - 140, cy - 150, cx + 140, cy + 40, 16), (250, 250, 250))
    c.shape(segment(cx - 140, cy - 150, cx + 140, cy + 40, 8), (205, 52, 44))
    c.shape(rounded_rect(150, 400, 490, 420, 10), MID)
    c.shape(rounded_rect(200, 450, 440, 466, 8), (190, 190, 190))
    c.save("detection_wifi_unlinked_explain@2x.png")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    draw_tabs()
    draw_passcode()
    draw_start_page()
    draw_offline_banner()
