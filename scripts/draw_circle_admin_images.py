#!/usr/bin/env python3
"""Draws the flat pictures of the circle manager's pages, the member groups, the create-a-circle
page and the compare game into resources/images (the @2x variants, sizes below in points).
Standard library only. Run it again after changing a picture:
    python3 scripts/draw_circle_admin_images.py
Icons the pages tint with the theme colour are drawn in greys."""

from draw_community_images import person, save
from flat_drawing import circle, outline, polygon, ring, rounded_rect, segment, subtract, union

GREY = (128, 128, 128)
MID = (170, 170, 170)
LIGHT = (223, 223, 223)
WHITE = (255, 255, 255)
BLUE = (70, 140, 230)
PINK = (235, 110, 150)
GOLD = (245, 190, 40)
SILVER = (180, 185, 195)
BRONZE = (200, 130, 70)
GREEN = (90, 190, 110)


def top_circle(c, w, h):
    c.shape(ring(w * 0.38, h * 0.5, w * 0.22, w * 0.06), GREY)
    c.shape(ring(w * 0.62, h * 0.5, w * 0.22, w * 0.06), GREY)


def top_members(c, w, h):
    c.shape(person(w * 0.38, h * 0.5, w * 0.55), GREY)
    c.shape(person(w * 0.66, h * 0.52, w * 0.45), MID)


def top_service(c, w, h):
    c.shape(outline(rounded_rect(w * 0.2, h * 0.3, w * 0.8, h * 0.78, w * 0.06), w * 0.06), GREY)
    c.shape(outline(rounded_rect(w * 0.38, h * 0.18, w * 0.62, h * 0.32, w * 0.04), w * 0.05), GREY)
    c.shape(segment(w * 0.2, h * 0.5, w * 0.8, h * 0.5, w * 0.05), GREY)


def arrow_down(c, w, h):
    c.shape(polygon([(w * 0.2, h * 0.32), (w * 0.8, h * 0.32), (w * 0.5, h * 0.72)]), GREY)


def arrow_right(c, w, h):
    c.shape(polygon([(w * 0.32, h * 0.2), (w * 0.72, h * 0.5), (w * 0.32, h * 0.8)]), GREY)


def talk_button(c, w, h):
    c.shape(rounded_rect(0, 0, w, h, h * 0.2), GREEN)


def head_default(c, w, h):
    c.shape(circle(w / 2, h / 2, w / 2), LIGHT)
    c.shape(person(w / 2, h * 0.56, w * 0.8), WHITE)


def menu_icon(kind):
    def draw(c, w, h):
        if kind == "action":
            c.shape(person(w / 2, h * 0.55, w * 0.8), WHITE)
        elif kind == "check":
            c.shape(union(segment(w * 0.2, h * 0.8, w * 0.2, h * 0.5, w * 0.1), segment(w * 0.5, h * 0.8, w * 0.5, h * 0.25, w * 0.1),
                          segment(w * 0.8, h * 0.8, w * 0.8, h * 0.4, w * 0.1)), WHITE)
        elif kind == "reload":
            c.shape(subtract(ring(w / 2, h / 2, w * 0.32, w * 0.1), rounded_rect(w * 0.5, 0, w, h * 0.45, 0)), WHITE)
            c.shape(polygon([(w * 0.55, h * 0.05), (w * 0.85, h * 0.18), (w * 0.55, h * 0.35)]), WHITE)
        elif kind == "search":
            c.shape(ring(w * 0.42, h * 0.42, w * 0.26, w * 0.09), WHITE)
            c.shape(segment(w * 0.62, h * 0.62, w * 0.88, h * 0.88, w * 0.12), WHITE)
        else:
            c.shape(polygon([(w * 0.5, h * 0.12), (w * 0.9, h * 0.5), (w * 0.1, h * 0.5)]), WHITE)
            c.shape(rounded_rect(w * 0.22, h * 0.48, w * 0.78, h * 0.88, 0), WHITE)
    return draw


def line(c, w, h):
    c.shape(rounded_rect(0, 0, w, h, 0), LIGHT)



def gender_knob(colour, male):
    def draw(c, w, h):
        c.shape(circle(w / 2, h / 2, w * 0.48), colour)
        if male:
            c.shape(ring(w * 0.44, h * 0.56, w * 0.18, w * 0.07), WHITE)
            c.shape(union(segment(w * 0.56, h * 0.44, w * 0.74, h * 0.26, w * 0.07),
                          segment(w * 0.62, h * 0.26, w * 0.74, h * 0.26, w * 0.07),
                          segment(w * 0.74, h * 0.26, w * 0.74, h * 0.38, w * 0.07)), WHITE)
        else:
            c.shape(ring(w * 0.5, h * 0.4, w * 0.18, w * 0.07), WHITE)
            c.shape(union(segment(w * 0.5, h * 0.58, w * 0.5, h * 0.84, w * 0.07),
                          segment(w * 0.38, h * 0.72, w * 0.62, h * 0.72, w * 0.07)), WHITE)
    return draw


def medal(colour):
    def draw(c, w, h):
        c.shape(polygon([(w * 0.28, 0), (w * 0.45, 0), (w * 0.55, h * 0.4), (w * 0.4, h * 0.45)]), (220, 70, 70))
        c.shape(polygon([(w * 0.72, 0), (w * 0.55, 0), (w * 0.45, h * 0.4), (w * 0.6, h * 0.45)]), (60, 110, 200))
        c.shape(circle(w / 2, h * 0.66, w * 0.32), colour)
        c.shape(ring(w / 2, h * 0.66, w * 0.22, w * 0.04), WHITE)
    return draw


def main():
    save("zazazozuv_circleLogin_circle@2x.png", 40, 40, top_circle)
    save("zazazozuv_circleLogin_members@2x.png", 40, 40, top_members)
    save("zazazozuv_circleLogin_service@2x.png", 40, 40, top_service)
    save("zazAzozuv_manager_buddy_header_arrow_down@2x.png", 15, 15, arrow_down)
    save("zazAzozuv_manager_buddy_header_arrow_right@2x.png", 15, 15, arrow_right)
    save("register_getIdentifyCode@2x.png", 50, 25, talk_button)
    save("zazAzozuv_common_headPortrait_default_65@2x.png", 65, 65, head_default)
    for kind, name in (("action", "action_icon"), ("check", "check_icon"), ("reload", "reload"),
                       ("search", "search_icon"), ("home", "home_icon")):
        save(name + "@2x.png", 16, 16, menu_icon(kind))
    save("line@2x.png", 320, 1, line)
    save("zazazozuv_genderSwtichMale@2x.png", 26, 26, gender_knob(BLUE, True))
    save("zazazozuv_genderSwtichFemale@2x.png", 26, 26, gender_knob(PINK, False))
    for place, colour in ((1, GOLD), (2, SILVER), (3, BRONZE)):
        save("zazazozuv_rank_medal_%d@2x.png" % place, 26, 26, medal(colour))


if __name__ == "__main__":
    main()
