#!/usr/bin/env python3
"""Draws the flat pictures of the circle pages (rankings, circle homes, feeds) into
resources/images (the @2x variants, sizes below in points). Standard library only:
    python3 scripts/draw_circle_images.py"""

from draw_community_images import GREY, LIGHT, PALE, RED, WHITE, head_default, person, save
from flat_drawing import circle, polygon, rounded_rect, rotated, segment, subtract, union

SKY_TOP = (120, 170, 215)
SKY_BOTTOM = (200, 225, 240)
HILL = (150, 190, 120)
HILL_FAR = (185, 215, 160)


def release_topic(c, w, h):
    """A red tab (flat on the right, where it meets the screen's edge) with a pen writing."""
    c.shape(union(rounded_rect(0, 0, w, h, h / 2), rounded_rect(w / 2, 0, w, h, 0)), RED)
    s = h
    pen = rotated(union(rounded_rect(w * 0.45, h * 0.42, w * 0.45 + s * 0.9, h * 0.58, s * 0.04),
                        polygon([(w * 0.45, h * 0.42), (w * 0.45, h * 0.58), (w * 0.45 - s * 0.18, h * 0.5)])),
                  w * 0.45 + s * 0.45, h * 0.5, -35)
    c.shape(pen, WHITE)
    c.shape(segment(w * 0.3, h * 0.78, w * 0.5, h * 0.78, s * 0.06), WHITE)


def settings_gear(c, w, h):
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.3
    teeth = [rotated(rounded_rect(cx - r * 0.28, cy - r * 1.45, cx + r * 0.28, cy + r * 1.45, r * 0.1), cx, cy, a)
             for a in (0, 45, 90, 135)]
    c.shape(subtract(union(circle(cx, cy, r), *teeth), circle(cx, cy, r * 0.45)), WHITE)


def circle_back(c, w, h):
    """A calm landscape: sky, two hills and a sun, behind a circle's name."""
    c.fill_rows(lambda y: tuple(int(SKY_TOP[i] + (SKY_BOTTOM[i] - SKY_TOP[i]) * y / h) for i in range(3)))
    c.shape(circle(w * 0.8, h * 0.25, h * 0.1), (255, 240, 200))
    c.shape(circle(w * 0.25, h * 1.45, h * 0.85), HILL_FAR)
    c.shape(circle(w * 0.8, h * 1.6, h * 0.95), HILL)


def main():
    save("zazAzozuv_common_releaseTopic@2x.png", 95, 26, release_topic)
    save("zazAzozuv_common_set@2x.png", 22, 22, settings_gear)
    save("zazAzozuv_common_circleDefaultBackImage@2x.png", 320, 180, circle_back)


if __name__ == "__main__":
    main()
