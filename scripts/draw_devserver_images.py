#!/usr/bin/env python3
"""Draws the pictures of the dev server's seeded community content into devserver/content: the
home's three banners (320 x 100 points) and the two articles' pictures (90 x 50 points), both at
two pixels per point, as the home shows them. Standard library only. Run it again after changing
a picture or the seeded content that names it:
    python3 scripts/draw_devserver_images.py"""

import os

import flat_drawing
from flat_drawing import Canvas, circle, polygon, rounded_rect, segment, union
from flat_text import draw_text, draw_text_from

flat_drawing.OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "devserver", "content")

WHITE = (255, 255, 255)


def gradient(c, top, bottom):
    def color_at(y):
        t = y / max(1, c.h - 1)
        return tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
    c.fill_rows(color_at)


def scale_mark(c, cx, cy, s, color):
    """A flat body-fat scale seen from above: the plate, its display and two foot pads."""
    c.shape(rounded_rect(cx - s, cy - s, cx + s, cy + s, s * 0.25), color, 0.95)
    c.shape(rounded_rect(cx - s * 0.45, cy - s * 0.78, cx + s * 0.45, cy - s * 0.42, s * 0.08), (60, 60, 60), 0.8)
    for dx in (-0.45, 0.45):
        c.shape(rounded_rect(cx + s * (dx - 0.22), cy - s * 0.1, cx + s * (dx + 0.22), cy + s * 0.7, s * 0.12),
                (200, 200, 200), 0.9)


def calendar_mark(c, cx, cy, s, color):
    c.shape(rounded_rect(cx - s, cy - s * 0.8, cx + s, cy + s, s * 0.18), color, 0.95)
    c.shape(rounded_rect(cx - s, cy - s * 0.8, cx + s, cy - s * 0.35, s * 0.18), (255, 120, 120))
    for row in range(3):
        for col in range(4):
            x = cx - s * 0.7 + col * s * 0.47
            y = cy - s * 0.1 + row * s * 0.36
            c.shape(circle(x, y, s * 0.1), (150, 150, 150))


def people_mark(c, cx, cy, s, color):
    for dx, k in ((-0.55, 0.8), (0.55, 0.8), (0.0, 1.0)):
        x = cx + dx * s
        c.shape(circle(x, cy - s * 0.35 * k, s * 0.3 * k), color)
        c.shape(rounded_rect(x - s * 0.45 * k, cy + s * 0.05, x + s * 0.45 * k, cy + s * 0.95 * k, s * 0.4 * k), color)


def banner(name, top, bottom, title, subtitle, mark):
    c = Canvas(640, 200)
    gradient(c, top, bottom)
    c.shape(circle(560, 30, 120), WHITE, 0.12)
    c.shape(circle(600, 190, 70), WHITE, 0.10)
    mark(c, 520, 100, 55, WHITE)
    draw_text_from(c, title, 40, 92, 44, WHITE)
    draw_text_from(c, subtitle, 42, 140, 24, WHITE, 0.9)
    c.save(name)


def article(name, top, bottom, draw):
    c = Canvas(180, 100)
    gradient(c, top, bottom)
    draw(c)
    c.save(name)


def spring(c):
    c.shape(circle(130, 32, 18), (255, 230, 120))
    c.shape(polygon([(0, 100), (70, 45), (140, 100)]), (120, 190, 110))
    c.shape(polygon([(60, 100), (130, 55), (180, 85), (180, 100)]), (90, 165, 90))
    c.shape(union(segment(40, 80, 40, 60, 3), circle(40, 56, 7)), (250, 160, 190))


def bodyfat(c):
    c.shape(circle(90, 50, 36), WHITE, 0.95)
    c.shape(circle(90, 50, 24), (250, 140, 90))
    c.shape(polygon([(90, 50), (90, 14), (120, 26)]), (255, 210, 120))
    draw_text(c, "%", 90, 60, 26, WHITE)


def main():
    os.makedirs(flat_drawing.OUT, exist_ok=True)
    banner("community-banner-1.png", (255, 120, 140), (250, 80, 110), "体脂秤新品上市", "八项身体数据，一站看清", scale_mark)
    banner("community-banner-2.png", (90, 180, 250), (40, 130, 230), "21天健康计划", "吃动平衡，每天打卡", calendar_mark)
    banner("community-banner-3.png", (120, 200, 140), (60, 160, 100), "加入健康圈子", "和朋友一起坚持", people_mark)
    article("community-article-1.png", (190, 230, 250), (150, 210, 240), spring)
    article("community-article-2.png", (255, 200, 170), (250, 170, 130), bodyfat)


if __name__ == "__main__":
    main()
