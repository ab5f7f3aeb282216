#!/usr/bin/env python3
"""Draws the flat pictures of the goal screen (row icons, runway, runner, flag) and of the waist
and hip explanation page into resources/images (the @2x variants). Run it again after changing a
picture:
    python3 scripts/draw_goal_images.py
Row icons are grey: the goal screen tints them with the theme colour."""

from flat_drawing import Canvas, circle, outline, ring, rounded_rect, segment, union

GREY = (128, 128, 128)
LIGHT = (205, 205, 205)
WHITE = (255, 255, 255)
DARK = (70, 70, 70)
RED = (230, 50, 50)
BLUE = (8, 152, 255)
GREEN = (40, 170, 90)
SKIN = (245, 200, 160)


def save(c, name):
    c.save(name + "@2x.png")


def weight_icon():
    c = Canvas(56, 64)
    c.shape(outline(rounded_rect(6, 10, 50, 58, 8), 4), GREY)
    c.shape(outline(circle(28, 26, 9), 4), GREY)
    c.shape(segment(28, 26, 33, 20, 3), GREY)
    save(c, "setGoal_weight")


def date_icon():
    c = Canvas(56, 64)
    c.shape(outline(rounded_rect(6, 14, 50, 58, 6), 4), GREY)
    c.shape(segment(6, 26, 50, 26, 4), GREY)
    for x in (18, 38):
        c.shape(segment(x, 6, x, 18, 4), GREY)
    save(c, "setGoal_date")


def arrow():
    c = Canvas(42, 42)
    c.shape(union(segment(16, 10, 28, 21, 4), segment(28, 21, 16, 32, 4)), LIGHT)
    save(c, "setGoal_arrow")


def runway():
    c = Canvas(596, 28)
    c.shape(rounded_rect(0, 0, 596, 28, 14), (120, 120, 130))
    for x in range(30, 570, 60):
        c.shape(rounded_rect(x, 12, x + 30, 16, 2), WHITE)
    save(c, "setGoal_runway")


def runner(name, w, h, colour, leaning):
    c = Canvas(w, h)
    head_x = w / 2 + (8 if leaning else 0)
    c.shape(circle(head_x, 10, 8), SKIN)
    c.shape(segment(head_x - 2, 20, w / 2 - 4, h * 0.58, 8), colour)
    c.shape(segment(w / 2 - 4, h * 0.58, w / 2 - 16, h - 4, 6), DARK)
    c.shape(segment(w / 2 - 4, h * 0.58, w / 2 + 12, h - 6, 6), DARK)
    c.shape(segment(head_x - 2, 26, head_x + 14, 34, 5), colour)
    c.shape(segment(head_x - 2, 26, head_x - 16, 38, 5), colour)
    save(c, name)


def success():
    c = Canvas(52, 80)
    c.shape(circle(26, 12, 9), SKIN)
    c.shape(segment(26, 22, 26, 52, 9), GREEN)
    c.shape(segment(26, 28, 10, 6, 5), GREEN)
    c.shape(segment(26, 28, 42, 6, 5), GREEN)
    c.shape(segment(26, 52, 16, 78, 6), DARK)
    c.shape(segment(26, 52, 36, 78, 6), DARK)
    save(c, "setGoal_success")


def red_flag():
    c = Canvas(80, 120)
    c.shape(segment(14, 6, 14, 118, 5), DARK)
    # A pennant from the pole to the right, narrowing to a point.
    c.shape(lambda x, y: max(16 - x, abs(y - 30) - 22 * (1 - (x - 16) / 60.0)), RED)
    save(c, "setGoal_redFlag")


def long_box():
    c = Canvas(592, 68)
    c.shape(outline(rounded_rect(2, 2, 590, 66, 12), 3), GREY)
    save(c, "register_longBox")


def person(c, x0, colour):
    c.shape(circle(x0, 40, 18), SKIN)
    c.shape(rounded_rect(x0 - 20, 62, x0 + 20, 150, 14), colour)
    c.shape(segment(x0 - 10, 150, x0 - 14, 230, 12), DARK)
    c.shape(segment(x0 + 10, 150, x0 + 14, 230, 12), DARK)
    c.shape(segment(x0 - 20, 72, x0 - 34, 140, 9), colour)
    c.shape(segment(x0 + 20, 72, x0 + 34, 140, 9), colour)


def standing():
    c = Canvas(244, 244, fill=(240, 246, 252))
    person(c, 122, BLUE)
    c.shape(segment(60, 238, 184, 238, 3), GREY)
    save(c, "register_ standing")


def measurement(name, y):
    c = Canvas(244 if name.endswith("Waist") else 268, 244 if name.endswith("Waist") else 268,
               fill=(240, 246, 252))
    x0 = c.w / 2
    person(c, x0, BLUE)
    c.shape(ring(x0, y, 30, 4), RED)
    c.shape(segment(x0 - 40, y, x0 + 40, y, 2), RED)
    save(c, name)


if __name__ == "__main__":
    weight_icon()
    date_icon()
    arrow()
    runway()
    runner("setGoal_run", 52, 80, BLUE, False)
    runner("setGoal_sprint", 76, 64, (255, 120, 40), True)
    success()
    red_flag()
    long_box()
    standing()
    measurement("register_ measurementWaist", 112)
    measurement("register_ measurementHip", 150)
