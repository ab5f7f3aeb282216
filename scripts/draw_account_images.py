#!/usr/bin/env python3
"""Draws the flat pictures of the sign-in and credentials screens into resources/images (the @2x
variants, sizes below in points). Standard library only: shapes are signed-distance fields,
anti-aliased over one pixel. Run it again after changing a picture:
    python3 scripts/draw_account_images.py
Box pictures are drawn in greys: the screens tint them with the theme colour."""

from flat_drawing import Canvas, above, circle, outline, rounded_rect, segment, subtract, union

BLUE = (8, 152, 255)
GREY = (150, 150, 150)
LIGHT = (210, 210, 210)
WHITE = (255, 255, 255)
GREEN = (76, 190, 100)
RED = (235, 80, 80)
SOFT_BLUE = (150, 180, 225)


# Glyphs inside a square of side s whose top left is (ox, oy).
def person(ox, oy, s):
    head = circle(ox + s / 2, oy + s * 0.32, s * 0.17)
    body = above(circle(ox + s / 2, oy + s * 0.95, s * 0.36), oy + s * 0.82)
    return union(head, body)


def lock(ox, oy, s):
    body = rounded_rect(ox + s * 0.22, oy + s * 0.45, ox + s * 0.78, oy + s * 0.85, s * 0.06)
    shackle = above(outline(circle(ox + s / 2, oy + s * 0.45, s * 0.2), s * 0.08), oy + s * 0.45)
    keyhole = circle(ox + s / 2, oy + s * 0.63, s * 0.05)
    return subtract(union(body, shackle), keyhole)


def phone(ox, oy, s):
    body = outline(rounded_rect(ox + s * 0.32, oy + s * 0.18, ox + s * 0.68, oy + s * 0.82, s * 0.06), s * 0.06)
    button = circle(ox + s / 2, oy + s * 0.73, s * 0.035)
    return union(body, button)


def key(ox, oy, s):
    bow = outline(circle(ox + s * 0.35, oy + s * 0.5, s * 0.14), s * 0.07)
    blade = segment(ox + s * 0.49, oy + s * 0.5, ox + s * 0.8, oy + s * 0.5, s * 0.07)
    tooth = segment(ox + s * 0.72, oy + s * 0.5, ox + s * 0.72, oy + s * 0.62, s * 0.07)
    return union(bow, blade, tooth)


def field_box(name, w, h, glyph, glyph_width, frame=GREY, alpha=1.0):
    """A rounded frame of w x h points with a glyph in its left part."""
    c = Canvas(w * 2, h * 2)
    c.shape(outline(rounded_rect(1, 1, w * 2 - 1, h * 2 - 1, 12), 2), frame, alpha)
    if glyph:
        s = min(glyph_width, h) * 2
        c.shape(glyph((glyph_width * 2 - s) / 2, (h * 2 - s) / 2, s), frame, alpha, (0, 0, glyph_width * 2, h * 2))
        c.shape(segment(glyph_width * 2, 16, glyph_width * 2, h * 2 - 16, 2), frame, alpha * 0.6)
    c.save(name)


def background(name, h):
    top, bottom = (232, 244, 255), (255, 255, 255)
    c = Canvas(640, h * 2)
    c.fill_rows(lambda y: tuple(round(t + (b - t) * y / (h * 2)) for t, b in zip(top, bottom)))
    for cx, cy, r, a in ((560, 140, 180, 0.18), (60, h * 2 - 120, 220, 0.12), (420, h * 2 - 40, 120, 0.10)):
        c.shape(circle(cx, cy, r), WHITE, a, (cx - r, cy - r, cx + r, cy + r))
    c.save(name)


def logo():
    """A bathroom scale seen from above: 100 x 66 points."""
    c = Canvas(200, 132)
    # Display and feet are holes, so the picture keeps its shape when tinted flat.
    holes = union(rounded_rect(70, 24, 130, 52, 8), circle(70, 100, 9), circle(130, 100, 9))
    c.shape(subtract(rounded_rect(44, 6, 156, 126, 24), holes), BLUE)
    c.shape(segment(100, 30, 112, 44, 4), BLUE, 1.0, (96, 26, 116, 48))
    c.save("common_logo@2x.png")


def qq_sign():
    """A small penguin, 20 x 20 points, white."""
    c = Canvas(40, 40)
    c.shape(union(circle(20, 13, 8), rounded_rect(10, 14, 30, 36, 9)), WHITE)
    c.shape(circle(17, 12, 1.6), (255, 102, 102))
    c.shape(circle(23, 12, 1.6), (255, 102, 102))
    c.save("common_QQLoginSign@2x.png")


def verdict(name, color, right):
    c = Canvas(44, 44)
    c.shape(circle(22, 22, 21), color)
    if right:
        mark = union(segment(12, 23, 19, 30, 4.5), segment(19, 30, 32, 15, 4.5))
    else:
        mark = union(segment(14, 14, 30, 30, 4.5), segment(30, 14, 14, 30, 4.5))
    c.shape(mark, WHITE)
    c.save(name)


def inform_button():
    """The confirm button's face, 149 x 43 points; the screens write the title on it."""
    c = Canvas(298, 86)
    c.shape(rounded_rect(0, 0, 298, 86, 16), (120, 120, 120))
    c.shape(rounded_rect(4, 4, 294, 40, 14), WHITE, 0.18, (0, 0, 298, 44))
    c.save("register_inform_button@2x.png")


def member_description():
    """The explanation above the family-member form: two people and a phone, 320 x 145 points."""
    c = Canvas(640, 290)
    c.shape(rounded_rect(20, 20, 620, 270, 24), (240, 246, 255))
    c.shape(person(110, 60, 170), (150, 190, 235), 1.0, (110, 60, 280, 230))
    c.shape(person(230, 100, 130), (120, 170, 230), 1.0, (230, 100, 360, 230))
    c.shape(segment(390, 145, 450, 145, 6), (120, 170, 230), 1.0, (380, 135, 460, 155))
    c.shape(segment(430, 125, 450, 145, 6), (120, 170, 230), 1.0, (420, 115, 460, 155))
    c.shape(segment(430, 165, 450, 145, 6), (120, 170, 230), 1.0, (420, 135, 460, 175))
    c.shape(phone(460, 60, 170), (120, 170, 230), 1.0, (460, 60, 630, 230))
    c.save("my_BRegister_description@2x.png")


def gender_figure(name, w, color, skirt):
    """A standing figure of w x 58 points beside the sex labels of the QQ user's form."""
    c = Canvas(w * 2, 116)
    cx = w
    c.shape(circle(cx, 18, 12), color)
    if skirt:
        body = union(rounded_rect(cx - 10, 34, cx + 10, 62, 6), rounded_rect(cx - 20, 52, cx + 20, 78, 8))
    else:
        body = rounded_rect(cx - 16, 34, cx + 16, 78, 8)
    legs = union(segment(cx - 7, 76, cx - 7, 110, 8), segment(cx + 7, 76, cx + 7, 110, 8))
    arms = union(segment(cx - 19, 40, cx - 27, 70, 7), segment(cx + 19, 40, cx + 27, 70, 7))
    c.shape(union(body, legs, arms), color)
    c.save(name)


def option_explain():
    """The explanation bubble of the QQ user's optional section, 277 x 94 points, pointing up at
    the explanation sign near its right end."""
    c = Canvas(554, 188)
    tip = 518
    pointer = union(*(segment(tip - k, 2 + k, tip + k, 2 + k, 1.5) for k in range(1, 18)))
    c.shape(union(rounded_rect(0, 16, 554, 188, 16), pointer), (90, 100, 115), 0.92)
    c.save("qqLogin_fillInImformation_optionExplain@2x.png")


def main():
    background("choice_background@2x.png", 480)
    background("choice_background-568h@2x.png", 568)
    logo()
    qq_sign()
    field_box("choice_account@2x.png", 240, 40, person, 40, SOFT_BLUE)
    field_box("choice_pwd@2x.png", 240, 40, lock, 40, SOFT_BLUE)
    field_box("register_account@2x.png", 274, 44, phone, 44)
    field_box("register_identifyCode@2x.png", 99, 44, None, 0)
    field_box("register_pwd@2x.png", 274, 44, lock, 40)
    field_box("register_username@2x.png", 274, 44, person, 40)
    field_box("my_modifypassword_old@2x.png", 274, 44, key, 40)
    field_box("my_modifypassword_new@2x.png", 273, 44, lock, 40)
    inform_button()
    verdict("common_identifyCodeVerifyCorrect@2x.png", GREEN, True)
    verdict("common_identifyCodeVerifyWrong@2x.png", RED, False)
    member_description()
    gender_figure("register_gender_male@2x.png", 36, BLUE, False)
    gender_figure("register_gender_female@2x.png", 39, (255, 102, 102), True)
    option_explain()


if __name__ == "__main__":
    main()
