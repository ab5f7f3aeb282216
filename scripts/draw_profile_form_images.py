#!/usr/bin/env python3
"""Draws the flat pictures of the manual-entry and visitor forms and of the page on estimated
values into resources/images (the @2x variants). Run it again after changing a picture:
    python3 scripts/draw_profile_form_images.py
Row icons, the check box, its tick and the confirm button are drawn in grey: the forms tint them
with the theme colour (the confirm button's title is the button's own)."""

from flat_drawing import Canvas, circle, outline, ring, rounded_rect, segment, subtract, union
from flat_text import draw_text

GREY = (128, 128, 128)
LIGHT = (200, 200, 200)
WHITE = (255, 255, 255)
DARK = (60, 60, 60)
BLUE = (8, 152, 255)
PINK = (255, 93, 105)
ORANGE = (250, 150, 40)


def icon(name, draw):
    c = Canvas(48, 48)
    draw(c)
    c.save(name + "@2x.png")


def birthday(c):
    c.shape(outline(rounded_rect(8, 20, 40, 42, 4), 3), GREY)
    c.shape(segment(8, 30, 40, 30, 3), GREY)
    for x in (16, 24, 32):
        c.shape(segment(x, 12, x, 19, 3), GREY)


def height(c):
    c.shape(outline(rounded_rect(16, 4, 32, 44, 3), 3), GREY)
    for i, y in enumerate(range(10, 42, 6)):
        c.shape(segment(16, y, 22 if i % 2 else 26, y, 2), GREY)


def waist_hip(c):
    c.shape(ring(24, 24, 16, 3), GREY)
    c.shape(segment(8, 24, 40, 24, 3), GREY)
    c.shape(segment(24, 8, 24, 40, 2), GREY)


def weight(c):
    c.shape(outline(rounded_rect(6, 10, 42, 42, 6), 3), GREY)
    c.shape(outline(circle(24, 22, 7), 3), GREY)
    c.shape(segment(24, 22, 28, 17, 2), GREY)


def sign(name, color, size):
    c = Canvas(size, size)
    c.shape(circle(size / 2, size / 2, size / 2 - 1), color)
    draw_text(c, "!" if color == ORANGE else "?", size / 2, size * 0.76, size * 0.7, WHITE)
    c.save(name + "@2x.png")


def gender(name, color, skirt):
    c = Canvas(100, 100)
    c.shape(circle(50, 50, 48), color)
    c.shape(circle(50, 32, 13), WHITE)
    body = rounded_rect(34, 48, 66, 82, 8)
    if skirt:
        body = union(body, subtract(circle(50, 100, 30), rounded_rect(0, 0, 100, 70, 0)))
    c.shape(body, WHITE)
    c.save(name + "@2x.png")


def selected_pattern(name, color):
    c = Canvas(80, 64)
    c.shape(rounded_rect(0, 0, 80, 64, 10), color, alpha=0.35)
    c.save(name + "@2x.png")


def check_box():
    c = Canvas(40, 40)
    c.shape(outline(rounded_rect(3, 3, 37, 37, 6), 3), GREY)
    c.save("register_bg_check@2x.png")
    t = Canvas(40, 40)
    t.shape(union(segment(10, 20, 17, 28, 4), segment(17, 28, 31, 11, 4)), GREY)
    t.save("register_check@2x.png")


def confirm_button():
    c = Canvas(480, 80)
    c.shape(rounded_rect(0, 0, 480, 80, 40), GREY)
    c.save("register_conform@2x.png")


def overlay_button(name, text, color):
    c = Canvas(220, 80)
    c.shape(rounded_rect(0, 0, 220, 80, 12), color)
    draw_text(c, text, 110, 54, 36, WHITE)
    c.save(name + "@2x.png")


def logo():
    c = Canvas(138, 138)
    c.shape(rounded_rect(0, 0, 138, 138, 30), BLUE)
    c.shape(rounded_rect(28, 34, 110, 112, 14), WHITE)
    c.shape(outline(circle(69, 60, 16), 5), BLUE)
    c.shape(segment(69, 60, 79, 50, 5), BLUE)
    c.save("about_logo@2x.png")


def explain_picture():
    c = Canvas(640, 452, fill=(236, 244, 252))
    # A weight-only scale and an impedance scale side by side.
    for x0, electrodes in ((60, False), (350, True)):
        c.shape(rounded_rect(x0, 150, x0 + 230, 380, 30), WHITE)
        c.shape(outline(rounded_rect(x0, 150, x0 + 230, 380, 30), 4), LIGHT)
        c.shape(rounded_rect(x0 + 65, 185, x0 + 165, 225, 8), DARK)
        if electrodes:
            for ex in (x0 + 30, x0 + 140):
                c.shape(rounded_rect(ex, 250, ex + 60, 360, 20), (190, 200, 210))
    draw_text(c, "估算", 175, 110, 40, GREY)
    draw_text(c, "准确", 465, 110, 40, BLUE)
    c.save("healthyScalesIndexExplain@2x.png")


def shop(name, color, text):
    c = Canvas(120, 120)
    c.shape(rounded_rect(0, 0, 120, 120, 24), color)
    draw_text(c, text, 60, 76, 44, WHITE)
    c.save(name + "@2x.png")


if __name__ == "__main__":
    icon("register_birthday", birthday)
    icon("register_shengao", height)
    icon("register_waistHipRatio", waist_hip)
    icon("register_weight", weight)
    sign("common_explainSign", (150, 150, 150), 40)
    sign("detection_exclamationMark", ORANGE, 32)
    gender("userInfo_gender_male", (90, 170, 240), False)
    gender("userInfo_gender_female", (245, 130, 160), True)
    selected_pattern("register_male_selected", (90, 170, 240))
    selected_pattern("register_female_selected", (245, 130, 160))
    check_box()
    confirm_button()
    overlay_button("common_cancle", "取消", PINK)
    overlay_button("common_sure", "确定", BLUE)
    logo()
    explain_picture()
    shop("healthyScales_jingDong", (225, 37, 27), "京东")
    shop("healthyScales_1HaoDian", (200, 20, 60), "1号店")
    shop("healthyScales_taoBao", (255, 80, 0), "淘宝")
