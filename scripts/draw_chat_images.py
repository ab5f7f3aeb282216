#!/usr/bin/env python3
"""Draws the flat pictures of the chat screens into resources/images (the @2x variants): the
partner's head picture, the location bubble's small map, the clear-conversation and back items
and the group button. Standard library only; run it again after a change:
    python3 scripts/draw_chat_images.py
"""

from flat_drawing import Canvas, circle, outline, polygon, rounded_rect, segment, subtract, union

BLUE = (8, 152, 255)
WHITE = (255, 255, 255)
GREY = (118, 118, 118)
LAND = (242, 239, 233)
ROAD = (255, 255, 255)
GRID = (222, 217, 206)
PIN = (226, 62, 51)


def head_picture():
    """The app's mark on blue: a scale's platform with its display, 40 x 40 points."""
    c = Canvas(80, 80)
    c.shape(rounded_rect(0, 0, 80, 80, 16), BLUE)
    c.shape(rounded_rect(16, 18, 64, 64, 9), WHITE)
    c.shape(rounded_rect(28, 26, 52, 36, 3), BLUE)
    c.shape(circle(40, 50, 5), BLUE, alpha=0.35)
    c.save("1024@2x.png")


def location_preview():
    """A small map: land, roads and the pin, 180 x 80 points."""
    w, h = 360, 160
    c = Canvas(w, h, LAND)
    for x in range(0, w, 24):
        c.shape(segment(x, 0, x, h, 1.5), GRID)
    for y in range(0, h, 24):
        c.shape(segment(0, y, w, y, 1.5), GRID)
    c.shape(segment(0, 100, w, 70, 12), ROAD)
    c.shape(segment(120, 0, 150, h, 10), ROAD)
    c.shape(segment(260, 0, 240, h, 8), ROAD)
    tip_x, tip_y = 180, 96
    drop = union(circle(tip_x, tip_y - 34, 18), polygon([(tip_x - 15, tip_y - 26), (tip_x + 15, tip_y - 26), (tip_x, tip_y)]))
    c.shape(drop, PIN)
    c.shape(circle(tip_x, tip_y - 34, 7), WHITE)
    c.save("chat_location_preview@2x.png")


def trash():
    """The clear-conversation item, drawn white-on-clear and tinted by the screen, 22 x 22 points."""
    c = Canvas(44, 44)
    lid = union(rounded_rect(8, 9, 36, 13, 2), rounded_rect(17, 5, 27, 10, 2))
    can = subtract(rounded_rect(11, 15, 33, 39, 3), union(rounded_rect(15, 19, 18, 35, 1), rounded_rect(20.5, 19, 23.5, 35, 1),
                                                            rounded_rect(26, 19, 29, 35, 1)))
    c.shape(union(lid, can), GREY)
    c.save("delete@2x.png")


def back():
    """The location page's back item, 22 x 22 points."""
    c = Canvas(44, 44)
    c.shape(union(segment(28, 8, 14, 22, 4.5), segment(14, 22, 28, 36, 4.5)), WHITE)
    c.save("back@2x.png")


def group_detail():
    """The group conversation's member button: two heads, 30 x 22 points."""
    c = Canvas(60, 44)
    c.shape(union(circle(24, 15, 7), rounded_rect(10, 25, 38, 38, 7)), WHITE)
    c.shape(outline(union(circle(40, 15, 6), rounded_rect(30, 25, 52, 37, 6)), 2.5), WHITE)
    c.save("group_detail@2x.png")


if __name__ == "__main__":
    head_picture()
    location_preview()
    trash()
    back()
    group_detail()
