#!/usr/bin/env python3
"""Draws the flat pictures of the health-expert pages and the partner application into
resources/images (the @2x variants, sizes below in points). Standard library only. Run it again
after changing a picture:
    python3 scripts/draw_expert_images.py
Icons the pages tint with the theme colour are drawn in greys."""

import math

from flat_drawing import circle, outline, polygon, rounded_rect, segment, union
from flat_text import draw_text_from
from draw_community_images import GREY, LIGHT, WHITE, person, save, star

BLACK = (51, 51, 51)
GOLD = (250, 190, 40)
PINK = (255, 93, 105)
BADGES = [(250, 150, 60), (90, 170, 230), (120, 190, 90), (180, 120, 210)]


def diamond(cx, cy, r):
    return polygon([(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r), (cx - r * 0.8, cy)])


def one_star(color):
    return lambda c, w, h: c.shape(star(w / 2, h * 0.53, min(w, h) * 0.48), color)


def one_diamond(color):
    return lambda c, w, h: c.shape(diamond(w / 2, h / 2, min(w, h) * 0.46), color)


def badge(i):
    def draw(c, w, h):
        c.shape(circle(w / 2, h / 2, w / 2), BADGES[i])
        s = min(w, h)
        if i == 0:  # a leaf
            c.shape(union(circle(w * 0.45, h * 0.45, s * 0.2), circle(w * 0.55, h * 0.55, s * 0.2)), WHITE)
        elif i == 1:  # a dumbbell
            c.shape(union(segment(w * 0.3, h * 0.5, w * 0.7, h * 0.5, s * 0.08),
                          segment(w * 0.28, h * 0.35, w * 0.28, h * 0.65, s * 0.14),
                          segment(w * 0.72, h * 0.35, w * 0.72, h * 0.65, s * 0.14)), WHITE)
        elif i == 2:  # a cross
            c.shape(union(segment(w * 0.5, h * 0.28, w * 0.5, h * 0.72, s * 0.14),
                          segment(w * 0.28, h * 0.5, w * 0.72, h * 0.5, s * 0.14)), WHITE)
        else:  # a sitting figure
            c.shape(person(w * 0.5, h * 0.52, h * 0.55), WHITE)
    return draw


def arrow(down):
    def draw(c, w, h):
        y0, y1 = (h * 0.38, h * 0.62) if down else (h * 0.62, h * 0.38)
        c.shape(union(segment(w * 0.3, y0, w * 0.5, y1, h * 0.08), segment(w * 0.5, y1, w * 0.7, y0, h * 0.08)), WHITE)
    return draw


def field_back(icon):
    """The row of a form: a rounded white box with a grey border and the icon at its left."""
    def draw(c, w, h):
        c.shape(rounded_rect(1, 1, w - 1, h - 1, h * 0.15), WHITE)
        c.shape(outline(rounded_rect(1, 1, w - 1, h - 1, h * 0.15), 2), LIGHT)
        icon(c, h, h)
    return draw


def certificate_icon(c, w, h):
    c.shape(outline(rounded_rect(w * 0.28, h * 0.25, w * 0.72, h * 0.75, w * 0.04), w * 0.05), GREY)
    c.shape(circle(w * 0.5, h * 0.45, w * 0.08), GREY)
    c.shape(segment(w * 0.38, h * 0.62, w * 0.62, h * 0.62, w * 0.04), GREY)


def phone_icon(c, w, h):
    c.shape(outline(rounded_rect(w * 0.36, h * 0.24, w * 0.64, h * 0.76, w * 0.05), w * 0.05), GREY)
    c.shape(circle(w * 0.5, h * 0.68, w * 0.03), GREY)


def building_icon(c, w, h):
    c.shape(outline(rounded_rect(w * 0.32, h * 0.26, w * 0.68, h * 0.76, w * 0.02), w * 0.05), GREY)
    for y in (0.4, 0.52, 0.64):
        c.shape(segment(w * 0.42, h * y, w * 0.58, h * y, w * 0.04), GREY)


def circle_man(c, w, h):
    c.shape(circle(w / 2, h / 2, w / 2), LIGHT)
    c.shape(person(w / 2, h * 0.55, h * 0.6), WHITE)


def expert_back(c, w, h):
    c.fill_rows(lambda y: (int(120 + 60 * y / h), int(170 + 40 * y / h), int(200 + 30 * y / h)))
    for i in range(6):
        c.shape(circle(w * (0.1 + 0.17 * i), h * (0.3 + 0.25 * math.sin(i)), h * 0.12), (255, 255, 255), 0.15)


def review_gray(c, w, h):
    c.shape(outline(rounded_rect(w * 0.1, h * 0.15, w * 0.9, h * 0.72, h * 0.12), h * 0.09), GREY)
    c.shape(polygon([(w * 0.3, h * 0.68), (w * 0.52, h * 0.68), (w * 0.3, h * 0.92)]), GREY)


def sentiment(c, w, h):
    c.shape(person(w * 0.5, h * 0.55, h * 0.7), GREY)


def contact_me(c, w, h):
    c.shape(rounded_rect(0, 0, w, h, h / 2), PINK)
    c.shape(outline(rounded_rect(h * 0.35, h * 0.28, h * 0.95, h * 0.68, h * 0.08), h * 0.06), WHITE)
    draw_text_from(c, "联系我", h * 1.15, h * 0.7, h * 0.5, WHITE)


def three_indices(c, w, h):
    c.shape(rounded_rect(0, 0, w, h, 0), WHITE)
    for i, caption in enumerate(["推荐指数", "服务态度", "专业水平"]):
        top = h * (i / 3)
        c.shape(circle(h * 0.08, top + h * 0.166, h * 0.05), GOLD)
        draw_text_from(c, caption, h * 0.2, top + h * 0.23, h * 0.16, BLACK)


def main():
    save("zazAzozuv_main_backGroundStar@2x.png", 12, 12, one_star(LIGHT))
    save("zazAzozuv_main_foreGroundStar@2x.png", 12, 12, one_star(GOLD))
    save("zazAzozuv_main_backGroundDiamonds@2x.png", 12, 12, one_diamond(LIGHT))
    save("zazAzozuv_main_foreGroundDiamonds@2x.png", 12, 12, one_diamond(PINK))
    for i in range(4):
        save("zazAzozuv_addCircleHealthExperts_%d@2x.png" % (i + 1), 18, 18, badge(i))
    save("zazAzozuv_common_down@2x.png", 20, 20, arrow(True))
    save("zazAzozuv_common_up@2x.png", 20, 20, arrow(False))
    save("zazAzozuv_common_joinTheClass_noArrow@2x.png", 274, 44, field_back(certificate_icon))
    save("zazAzozuv_common_contactPhone@2x.png", 274, 44, field_back(phone_icon))
    save("zazAzozuv_common_nameOfInstitution@2x.png", 274, 44, field_back(building_icon))
    save("zazAzozuv_addCircleDetails_threeIndices@2x.png", 280, 90, three_indices)
    save("zazazozuv_circle_man@2x.png", 50, 50, circle_man)
    save("zazAzozuv_main_0@2x.png", 320, 120, expert_back)
    save("zazAzozuv_common_reviewSignGray@2x.png", 20, 20, review_gray)
    save("zazAzozuv_common_sentiment@2x.png", 18, 18, sentiment)
    save("zazAzozuv_common_contactWithMe@2x.png", 100, 24, contact_me)


if __name__ == "__main__":
    main()
