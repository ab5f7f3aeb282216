#!/usr/bin/env python3
"""Draws the flat pictures of the stored-readings chooser and the who-was-weighed alert into
resources/images (the @2x variants). Run it again after changing a picture:
    python3 scripts/draw_measure_images.py
The ticked circle is drawn in grey: the chooser tints it with the theme colour."""

from flat_drawing import Canvas, circle, outline, ring, rounded_rect, segment, union

GREY = (128, 128, 128)
LIGHT = (190, 190, 190)
WHITE = (255, 255, 255)
GREEN = (76, 190, 100)
BLUE = (8, 152, 255)


def tick(cx, cy, s, width):
    return union(segment(cx - 0.45 * s, cy, cx - 0.1 * s, cy + 0.35 * s, width),
                 segment(cx - 0.1 * s, cy + 0.35 * s, cx + 0.5 * s, cy - 0.35 * s, width))


def not_selected():
    c = Canvas(44, 44)
    c.shape(ring(22, 22, 19, 3), LIGHT)
    c.save("common_notSelected@2x.png")


def selected():
    c = Canvas(44, 44)
    c.shape(circle(22, 22, 20.5), GREY)
    c.erase(tick(22, 22, 18, 4))
    c.save("common_selected@2x.png")


def app_icon():
    c = Canvas(70, 70)
    c.shape(rounded_rect(0, 0, 70, 70, 16), BLUE)
    c.shape(rounded_rect(15, 18, 55, 56, 8), WHITE)
    c.shape(outline(circle(35, 30, 8), 3), BLUE)
    c.shape(segment(35, 30, 40, 25, 3), BLUE)
    c.save("57@2x.png")


def registered():
    c = Canvas(28, 28)
    c.shape(circle(14, 14, 13.5), GREEN)
    c.shape(tick(14, 14, 13, 3), WHITE)
    c.save("user_registered@2x.png")


if __name__ == "__main__":
    not_selected()
    selected()
    app_icon()
    registered()
