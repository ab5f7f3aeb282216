#!/usr/bin/env python3
"""Draws the flat pictures of the community pages into resources/images (the @2x variants,
sizes below in points). Standard library only. Run it again after changing a picture:
    python3 scripts/draw_community_images.py
Icons the pages tint with the theme colour are drawn in greys."""

from flat_drawing import Canvas, circle, outline, polygon, rounded_rect, segment, subtract, union

GREY = (128, 128, 128)
MID = (160, 160, 160)
LIGHT = (215, 215, 215)
PALE = (236, 236, 236)
WHITE = (255, 255, 255)
RED = (255, 102, 102)
GOLD = (250, 190, 40)
SHADOW = (0, 0, 0)


def save(name, w, h, draw, scale=2):
    c = Canvas(w * scale, h * scale)
    draw(c, w * scale, h * scale)
    c.save(name)


def person(cx, cy, s):
    return union(circle(cx, cy - s * 0.18, s * 0.2),
                 subtract(circle(cx, cy + s * 0.42, s * 0.38), rounded_rect(cx - s, cy + s * 0.42, cx + s, cy + s, 0)))


def heart(w, h):
    return union(circle(w * 0.32, h * 0.38, w * 0.22), circle(w * 0.68, h * 0.38, w * 0.22),
                 polygon([(w * 0.12, h * 0.5), (w * 0.88, h * 0.5), (w * 0.5, h * 0.92)]))


def star(cx, cy, r):
    """Five points, drawn as the union of convex pieces (a pentagon and its five tips)."""
    import math
    outer = [(cx + r * math.cos(-math.pi / 2 + i * 2 * math.pi / 5), cy + r * math.sin(-math.pi / 2 + i * 2 * math.pi / 5))
             for i in range(5)]
    inner = [(cx + r * 0.42 * math.cos(-math.pi / 2 + math.pi / 5 + i * 2 * math.pi / 5),
              cy + r * 0.42 * math.sin(-math.pi / 2 + math.pi / 5 + i * 2 * math.pi / 5)) for i in range(5)]
    pieces = [polygon(inner)]
    for i in range(5):
        pieces.append(polygon([outer[i], inner[i], inner[i - 1]]))
    return union(*pieces)


def like(color):
    return lambda c, w, h: c.shape(heart(w, h), color)


def collect(color):
    return lambda c, w, h: c.shape(star(w / 2, h * 0.53, min(w, h) * 0.48), color)


def review(c, w, h):
    c.shape(outline(rounded_rect(w * 0.08, h * 0.12, w * 0.92, h * 0.72, h * 0.12), h * 0.1), GREY)
    c.shape(polygon([(w * 0.3, h * 0.68), (w * 0.55, h * 0.68), (w * 0.3, h * 0.92)]), GREY)


def belong_circle(c, w, h):
    c.shape(outline(circle(w / 2, h / 2, min(w, h) * 0.4), min(w, h) * 0.12), GREY)
    c.shape(circle(w / 2, h / 2, min(w, h) * 0.15), GREY)


def menu_button(c, w, h):
    for y in (0.32, 0.5, 0.68):
        c.shape(segment(w * 0.28, h * y, w * 0.72, h * y, h * 0.06), WHITE)


def menu_icon(i):
    def draw(c, w, h):
        if i == 0:
            c.shape(person(w * 0.38, h * 0.52, h * 0.7), GREY)
            c.shape(person(w * 0.68, h * 0.6, h * 0.5), MID)
        elif i == 1:
            review(c, w, h)
        elif i == 2:
            collect(GREY)(c, w, h)
        elif i == 3:
            c.shape(union(segment(w * 0.5, h * 0.15, w * 0.5, h * 0.85, w * 0.14),
                          segment(w * 0.15, h * 0.5, w * 0.85, h * 0.5, w * 0.14)), GREY)
        else:
            c.shape(outline(rounded_rect(w * 0.18, h * 0.1, w * 0.82, h * 0.9, w * 0.08), w * 0.08), GREY)
            for y in (0.35, 0.55, 0.75):
                c.shape(segment(w * 0.32, h * y, w * 0.68, h * y, w * 0.07), GREY)
    return draw


def menu_shadow(c, w, h):
    c.fill_rows(lambda y: (200, 200, 200))


def picture_placeholder(c, w, h):
    c.shape(rounded_rect(0, 0, w, h, 0), PALE)
    s = min(w, h)
    c.shape(polygon([(w / 2 - s * 0.3, h / 2 + s * 0.22), (w / 2 - s * 0.05, h / 2 - s * 0.12),
                     (w / 2 + s * 0.12, h / 2 + s * 0.1), (w / 2 + s * 0.2, h / 2),
                     (w / 2 + s * 0.34, h / 2 + s * 0.22)]), LIGHT)
    c.shape(circle(w / 2 + s * 0.18, h / 2 - s * 0.2, s * 0.07), LIGHT)


def head_default(c, w, h):
    c.shape(circle(w / 2, h / 2, w / 2), LIGHT)
    c.shape(person(w / 2, h * 0.55, h * 0.6), WHITE)


def score_bar(color):
    def draw(c, w, h):
        for i in range(5):
            c.shape(star(w * (0.1 + 0.2 * i), h / 2, h * 0.5), color)
    return draw


def circle_line(c, w, h):
    c.shape(segment(2, h / 2, w - 2, h / 2, 1.5), LIGHT)


def bbs_head(c, w, h):
    c.shape(circle(w / 2, h / 2, w / 2), LIGHT)
    c.shape(outline(rounded_rect(w * 0.28, h * 0.3, w * 0.72, h * 0.7, w * 0.05), w * 0.06), WHITE)
    c.shape(segment(w * 0.36, h * 0.45, w * 0.64, h * 0.45, w * 0.05), WHITE)
    c.shape(segment(w * 0.36, h * 0.57, w * 0.58, h * 0.57, w * 0.05), WHITE)


def service(i):
    def draw(c, w, h):
        s = min(w, h)
        if i == 1:
            c.shape(outline(rounded_rect(w * 0.15, h * 0.25, w * 0.85, h * 0.75, s * 0.06), s * 0.06), GREY)
            c.shape(polygon([(w * 0.43, h * 0.38), (w * 0.43, h * 0.62), (w * 0.62, h * 0.5)]), GREY)
        elif i == 2:
            c.shape(outline(rounded_rect(w * 0.22, h * 0.15, w * 0.78, h * 0.85, s * 0.05), s * 0.06), GREY)
            for y in (0.35, 0.5, 0.65):
                c.shape(segment(w * 0.33, h * y, w * 0.67, h * y, s * 0.05), GREY)
        elif i in (3, 5):
            c.shape(outline(rounded_rect(w * 0.18, h * 0.22, w * 0.82, h * 0.85, s * 0.05), s * 0.06), GREY)
            c.shape(segment(w * 0.18, h * 0.38, w * 0.82, h * 0.38, s * 0.06), GREY)
            c.shape(union(segment(w * 0.38, h * 0.58, w * 0.47, h * 0.7, s * 0.06),
                          segment(w * 0.47, h * 0.7, w * 0.65, h * 0.5, s * 0.06)), GREY)
        else:
            c.shape(person(w * 0.5, h * 0.52, h * 0.6), GREY)
            c.shape(union(segment(w * 0.68, h * 0.2, w * 0.68, h * 0.4, s * 0.05),
                          segment(w * 0.58, h * 0.3, w * 0.78, h * 0.3, s * 0.05)), GREY)
    return draw


def main():
    save("zazAzozuv_common_likeSign@2x.png", 13, 12, like(GREY))
    save("zazAzozuv_common_likeSign_selected@2x.png", 13, 12, like(RED))
    save("zazAzozuv_common_collectSign@2x.png", 15, 12, collect(GREY))
    save("zazAzozuv_common_collectSign_selected@2x.png", 15, 12, collect(GOLD))
    save("zazAzozuv_common_reviewSign@2x.png", 15, 12, review)
    save("zazAzozuv_common_belongCircleSign@2x.png", 12, 12, belong_circle)
    save("zazAzozuv_main_navigationBar_my@2x.png", 44, 44, menu_button)
    for i in range(5):
        save("zazAzozuv_main_my_%d@2x.png" % i, 20, 20, menu_icon(i))
    save("zazAzozuv_main_myTableViewShadow@2x.png", 10, 40, menu_shadow)
    save("zazAzozuv_common_image_default@2x.png", 160, 50, picture_placeholder)
    save("zazAzozuv_common_headPortrait_default_55@2x.png", 55, 55, head_default)
    save("zazAzozuv_main_expertScore_back@2x.png", 43, 7, score_bar(LIGHT))
    save("zazAzozuv_main_expertScore_fore@2x.png", 43, 7, score_bar(GOLD))
    save("zazAzozuv_main_myCircle_line@2x.png", 284, 20, circle_line)
    save("zazAzozuv_main_bbs_defalut_headimage@2x.png", 40, 40, bbs_head)
    for i in range(1, 7):
        save("zazAzozuv_addCircleSreve_%d@2x.png" % i, 60, 60, service(i))


if __name__ == "__main__":
    main()
