#!/usr/bin/env python3
"""Draws the flat pictures of the my page, the profile page of another user and the permission
and add pages into resources/images (the @2x variants; sizes below in points). Standard library
only. Pictures the pages tint with the theme colour are drawn in greys.
Run it again after changing a picture:
    python3 scripts/draw_people_images.py"""

from flat_drawing import Canvas, circle, outline, rounded_rect, segment, subtract, union

GREY = (150, 150, 150)
MID = (128, 128, 128)
WHITE = (255, 255, 255)
PALE = (235, 235, 235)
GOLD = (240, 180, 40)
PINK = (255, 140, 160)
RED = (255, 93, 105)
GREEN = (76, 190, 100)


def person(cx, cy, s):
    """Head and shoulders, s high."""
    return union(circle(cx, cy - s * 0.18, s * 0.2),
                 subtract(circle(cx, cy + s * 0.42, s * 0.38), rounded_rect(cx - s, cy + s * 0.42, cx + s, cy + s, 0)))


def save(name, w, h, draw, scale=2):
    c = Canvas(w * scale, h * scale)
    draw(c, w * scale, h * scale)
    c.save(name)


def family(c, w, h):
    c.shape(person(w * 0.38, h * 0.5, h * 0.7), GREY)
    c.shape(person(w * 0.68, h * 0.58, h * 0.5), MID)


def friend(c, w, h):
    c.shape(person(w * 0.5, h * 0.5, h * 0.8), GREY)
    c.shape(outline(circle(w * 0.5, h * 0.5, h * 0.46), h * 0.05), GREY)


def circles(c, w, h):
    for dx, dy in ((0.35, 0.38), (0.65, 0.38), (0.5, 0.66)):
        c.shape(outline(circle(w * dx, h * dy, h * 0.2), h * 0.07), GREY)


def menu_icon(kind):
    def draw(c, w, h):
        c.shape(person(w * 0.45, h * 0.5, h * 0.8), WHITE)
        if kind == 0:
            c.shape(rounded_rect(w * 0.7, h * 0.1, w * 0.95, h * 0.45, w * 0.04), WHITE)
        elif kind == 1:
            c.shape(outline(circle(w * 0.8, h * 0.28, w * 0.16), w * 0.06), WHITE)
        else:
            c.shape(union(segment(w * 0.8, h * 0.1, w * 0.8, h * 0.45, w * 0.08),
                          segment(w * 0.62, h * 0.28, w * 0.98, h * 0.28, w * 0.08)), WHITE)
    return draw


def visitor(c, w, h):
    c.shape(outline(circle(w / 2, h / 2, w * 0.46), w * 0.05), MID)
    c.shape(person(w / 2, h * 0.52, h * 0.6), MID)


def check_mark(c, w, h):
    c.shape(circle(w / 2, h / 2, w * 0.48), MID)
    c.shape(union(segment(w * 0.28, h * 0.52, w * 0.45, h * 0.68, w * 0.1),
                  segment(w * 0.45, h * 0.68, w * 0.74, h * 0.34, w * 0.1)), WHITE)


def vip(c, w, h):
    c.shape(circle(w / 2, h / 2, w * 0.48), GOLD)
    c.shape(union(segment(w * 0.3, h * 0.3, w * 0.5, h * 0.72, w * 0.14),
                  segment(w * 0.5, h * 0.72, w * 0.7, h * 0.3, w * 0.14)), WHITE)


def baby_mark(c, w, h):
    c.shape(circle(w / 2, h / 2, w * 0.48), PINK)
    c.shape(circle(w / 2, h * 0.55, w * 0.22), WHITE)


def portrait(color, ring_color):
    def draw(c, w, h):
        c.shape(circle(w / 2, h / 2, w / 2), ring_color)
        c.shape(person(w / 2, h * 0.55, h * 0.7), color)
    return draw


def circle_head(c, w, h):
    c.shape(circle(w / 2, h / 2, w / 2), (120, 170, 220))
    for dx, dy in ((0.38, 0.4), (0.62, 0.4), (0.5, 0.63)):
        c.shape(outline(circle(w * dx, h * dy, w * 0.13), w * 0.05), WHITE)


def add_head(c, w, h):
    c.shape(outline(circle(w / 2, h / 2, w * 0.47), w * 0.04), MID)
    c.shape(union(segment(w / 2, h * 0.3, w / 2, h * 0.7, w * 0.06), segment(w * 0.3, h / 2, w * 0.7, h / 2, w * 0.06)), MID)


def no_upload(c, w, h):
    c.shape(outline(circle(w / 2, h / 2, w * 0.44), w * 0.1), (179, 179, 179))
    c.shape(segment(w * 0.2, h * 0.8, w * 0.8, h * 0.2, w * 0.1), (179, 179, 179))


def arrow(c, w, h):
    c.shape(union(segment(w * 0.25, h * 0.15, w * 0.75, h * 0.5, w * 0.18),
                  segment(w * 0.75, h * 0.5, w * 0.25, h * 0.85, w * 0.18)), (190, 190, 190))


def plus(c, w, h):
    c.shape(union(segment(w / 2, h * 0.1, w / 2, h * 0.9, w * 0.14), segment(w * 0.1, h / 2, w * 0.9, h / 2, w * 0.14)), MID)


def must(c, w, h):
    c.shape(rounded_rect(w * 0.05, h * 0.05, w * 0.95, h * 0.95, w * 0.15), (200, 200, 200))
    c.shape(union(segment(w * 0.25, h * 0.52, w * 0.43, h * 0.7, w * 0.12),
                  segment(w * 0.43, h * 0.7, w * 0.76, h * 0.32, w * 0.12)), WHITE)


def title_bar(c, w, h):
    c.shape(rounded_rect(0, 0, w, h + w * 0.05, w * 0.035), MID)
    c.shape(rounded_rect(0, h * 0.5, w, h, 0), MID)


def main():
    save("my_famlly_0@2x.png", 30, 30, family)
    save("my_friend_0@2x.png", 30, 30, friend)
    save("my_circle_0@2x.png", 30, 30, circles)
    for i in range(3):
        save("my_addFamilyAndFriends_%d@2x.png" % i, 16, 16, menu_icon(i))
    save("my_visitor@2x.png", 34, 34, visitor)
    save("my_analysis_used@2x.png", 16, 16, check_mark)
    save("my_addUserTypeVIP@2x.png", 13, 13, vip)
    save("my_addUserTypeBaby@2x.png", 13, 13, baby_mark)
    save("common_headPortrait_baby@2x.png", 34, 34, portrait(WHITE, (255, 190, 200)))
    save("zazAzozuv_common_circleDefaultHead@2x.png", 34, 34, circle_head)
    save("common_addHeadImage@2x.png", 65, 65, add_head)
    save("moodDiary_calendar_noUploadSign@2x.png", 12, 12, no_upload)
    save("common_plusSign@2x.png", 15, 15, plus)
    save("common_mustSelected@2x.png", 15, 15, must)
    save("common_showView_title@2x.png", 281, 44, title_bar)


if __name__ == "__main__":
    main()
