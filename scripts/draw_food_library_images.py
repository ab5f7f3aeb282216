#!/usr/bin/env python3
"""Draws the flat pictures of the food and sport library (lights, collect stars, the details
arrows, search icons, the no-picture and category pictures and the food grade explanation) into
resources/images (the @2x variants). Run it again after changing a picture:
    python3 scripts/draw_food_library_images.py"""

from flat_drawing import Canvas, circle, outline, polygon, rounded_rect, segment, union
from flat_text import draw_text, draw_text_from

GREY = (150, 150, 150)
LIGHT = (215, 215, 215)
WHITE = (255, 255, 255)
DARK = (70, 70, 70)
GREEN = (60, 180, 90)
YELLOW = (245, 190, 40)
RED = (230, 60, 60)
ORANGE = (255, 150, 60)


def save(c, name):
    c.save(name + "@2x.png")


def light(name, colour):
    c = Canvas(40, 40)
    c.shape(circle(20, 20, 18), colour)
    c.shape(circle(14, 14, 5), WHITE, alpha=0.45)
    save(c, name)


def star_points(cx, cy, outer, inner):
    import math
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def star(cx, cy, outer, inner):
    """A five-pointed star as the union of its convex pieces: the inner pentagon and five tips."""
    points = star_points(cx, cy, outer, inner)
    core = polygon([points[i] for i in range(1, 10, 2)])
    tips = [polygon([points[(i - 1) % 10], points[i], points[(i + 1) % 10]]) for i in range(0, 10, 2)]
    return union(core, *tips)


def collect(name, filled):
    c = Canvas(60, 50)
    if filled:
        c.shape(star(30, 26, 22, 9), ORANGE)
    else:
        c.shape(star(30, 26, 22, 9), GREY)
        c.erase(star(30, 27, 16, 6.5))
    save(c, name)


def details_arrow(name, up):
    c = Canvas(30, 16)
    if up:
        c.shape(union(segment(4, 12, 15, 4, 3), segment(15, 4, 26, 12, 3)), WHITE)
    else:
        c.shape(union(segment(4, 4, 15, 12, 3), segment(15, 12, 26, 4, 3)), WHITE)
    save(c, name)


def search_icon():
    c = Canvas(30, 30)
    c.shape(outline(circle(12, 12, 9), 3), GREY)
    c.shape(segment(19, 19, 27, 27, 3.5), GREY)
    save(c, "common_searchIcon")


def long_search_box():
    c = Canvas(420, 16)
    c.shape(segment(2, 14, 418, 14, 2), LIGHT)
    c.shape(segment(2, 6, 2, 14, 2), LIGHT)
    c.shape(segment(418, 6, 418, 14, 2), LIGHT)
    save(c, "common_longSearchBox")


def round_picture(name, draw):
    c = Canvas(120, 120)
    c.shape(circle(60, 60, 58), (235, 235, 235))
    draw(c)
    save(c, name)


def no_picture(c):
    c.shape(outline(rounded_rect(32, 38, 88, 82, 6), 4), GREY)
    c.shape(circle(48, 52, 6), GREY)
    c.shape(polygon([(36, 78), (56, 58), (70, 72), (78, 64), (86, 78)]), GREY)


def downloading(c):
    for i, x in enumerate((40, 60, 80)):
        c.shape(circle(x, 60, 7), GREY, alpha=0.4 + 0.3 * i)


def food_default(c):
    c.shape(circle(60, 66, 26), RED)
    c.shape(segment(60, 40, 64, 28, 4), DARK)
    c.shape(polygon([(64, 34), (80, 26), (74, 40)]), GREEN)


def dish_default(c):
    c.shape(rounded_rect(26, 62, 94, 72, 5), GREY)
    c.shape(polygon([(30, 62), (90, 62), (82, 84), (38, 84)]), (200, 200, 200))
    c.shape(circle(50, 56, 8), ORANGE)
    c.shape(circle(66, 54, 9), GREEN)


def sport_default(c):
    c.shape(circle(66, 32, 8), DARK)
    c.shape(segment(62, 42, 54, 68, 7), (40, 120, 220))
    c.shape(segment(54, 68, 40, 90, 6), DARK)
    c.shape(segment(54, 68, 72, 88, 6), DARK)
    c.shape(segment(60, 48, 80, 58, 5), (40, 120, 220))
    c.shape(segment(60, 48, 40, 52, 5), (40, 120, 220))


def category_arrow():
    c = Canvas(20, 30)
    c.shape(union(segment(5, 5, 15, 15, 3), segment(15, 15, 5, 25, 3)), DARK)
    save(c, "dietAndSports_category_arrow")


def grade_explain():
    w, h = 640, 1008
    c = Canvas(w, h, fill=(255, 255, 255))
    draw_text(c, "塑身食物等级", w / 2, 96, 44, DARK)
    rows = [
        (GREEN, "绿灯食物", "热量低、营养均衡，", "塑身期间可放心食用"),
        (YELLOW, "黄灯食物", "热量适中，", "塑身期间请适量食用"),
        (RED, "红灯食物", "热量高或油脂多，", "塑身期间尽量少吃"),
    ]
    for i, (colour, title, first, second) in enumerate(rows):
        top = 180 + i * 260
        c.shape(rounded_rect(40, top, 600, top + 220, 24), (246, 246, 246))
        c.shape(circle(130, top + 110, 56), colour)
        c.shape(circle(112, top + 92, 14), WHITE, alpha=0.45)
        draw_text_from(c, title, 220, top + 80, 40, DARK)
        draw_text_from(c, first, 220, top + 140, 30, GREY)
        draw_text_from(c, second, 220, top + 184, 30, GREY)
    save(c, "dietAndSports_details_foodGradeExplain2")


if __name__ == "__main__":
    light("dietAndSport_common_greenLight", GREEN)
    light("dietAndSport_common_yellowLight", YELLOW)
    light("dietAndSport_common_redLight", RED)
    collect("dietAndSports_details_hasCollection", True)
    collect("dietAndSports_details_noCollection", False)
    details_arrow("dietAndSports_details_checkDetailsUp", True)
    details_arrow("dietAndSports_details_checkDetailsDown", False)
    search_icon()
    long_search_box()
    round_picture("dietAndSport_common_noPicture", no_picture)
    round_picture("dietAndSport_common_download_default", downloading)
    round_picture("dietAndSport_common_food_default", food_default)
    round_picture("dietAndSport_common_dish_default", dish_default)
    round_picture("dietAndSport_common_sport_default", sport_default)
    category_arrow()
    grade_explain()
