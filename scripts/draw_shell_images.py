#!/usr/bin/env python3
"""Draws the flat pictures of the tab dock, the passcode screens and the offline banner into
resources/images (the @2x variants). Standard library only: shapes are signed-distance fields,
anti-aliased over one pixel, composed with "over" and written as RGBA PNGs."""

import math
import os

from flat_drawing import OUT, Canvas, above, below, circle, outline, ring, rounded_rect, segment, subtract, union
from flat_text import draw_text

GREY = (153, 153, 153)
MID = (118, 118, 118)      # becomes the theme colour under the luminosity tint
WHITE = (255, 255, 255)
CAPTION = (110, 110, 110)


# Tab pictures, 50 x 50 pixels.
def scale_icon():
    return union(outline(rounded_rect(8, 8, 42, 42, 7), 3.5),
                 rounded_rect(17, 14, 33, 22, 2),
                 segment(25, 30, 25, 35, 3))


def chart_icon():
    return union(rounded_rect(9, 26, 16, 42, 2), rounded_rect(21.5, 16, 28.5, 42, 2),
                 rounded_rect(34, 8, 41, 42, 2))


def person(cx, top, scale=1.0):
    head = circle(cx, top + 7 * scale, 7 * scale)
    shoulders = above(subtract(circle(cx, top + 31 * scale, 14 * scale), circle(cx, top + 31 * scale, 0)),
                      top + 31 * scale)
    shoulders = below(shoulders, top + 18 * scale)
    return union(head, shoulders)


def community_icon():
    return union(person(18, 9, 0.85), person(33, 13, 0.85))


def gear_icon():
    teeth = [rounded_rect(22, 5, 28, 14, 1.5), rounded_rect(22, 36, 28, 45, 1.5),
             rounded_rect(5, 22, 14, 28, 1.5), rounded_rect(36, 22, 45, 28, 1.5)]
    diagonal = []
    for angle in (45, 135, 225, 315):
        a = math.radians(angle)
        ox, oy = 25 + 15.5 * math.cos(a), 25 + 15.5 * math.sin(a)
        diagonal.append(segment(25 + 11 * math.cos(a), 25 + 11 * math.sin(a), ox, oy, 6))
    return subtract(union(circle(25, 25, 13), *teeth, *diagonal), circle(25, 25, 5.5))


def my_icon():
    return person(25, 8, 1.2)


TABS = [("tabbar_detection", scale_icon), ("tabbar_server", chart_icon),
        ("tabbar_zazAzozuv", community_icon), ("tabbar_system", gear_icon), ("tabbar_my", my_icon)]


def draw_tabs():
    for name, icon in TABS:
        c = Canvas(50, 50)
        c.shape(icon(), GREY)
        c.save(name + "@2x.png")
        c = Canvas(50, 50)
        c.shape(icon(), MID)
        c.save(name + "_selected@2x.png")

    c = Canvas(4, 110, (250, 250, 250))
    c.shape(lambda x, y: y - 1.0, (214, 214, 214))
    c.save("tabbar_backGround@2x.png")


def draw_passcode():
    Canvas(122, 106, WHITE).save("vermlock_background@2x.png")

    c = Canvas(32, 32)
    c.shape(circle(16, 16, 11), (20, 20, 20))
    c.save("vermlock_marker@2x.png")

    c = Canvas(80, 52)
    c.shape(rounded_rect(0, 0, 80, 52, 26), (205, 52, 44))
    c.save("vermlock_failed_bg@2x.png")

    c = Canvas(186, 248)
    shackle = below(ring(93, 92, 50, 18), 0)
    shackle = above(shackle, 104)
    c.shape(shackle, MID)
    c.shape(rounded_rect(18, 104, 168, 244, 18), MID)
    c.erase(union(circle(93, 160, 16), rounded_rect(86, 166, 100, 204, 6)))
    c.save("passwordLock@2x.png")

    c = Canvas(554, 106)
    c.shape(outline(rounded_rect(2, 2, 552, 104, 14), 2), (210, 210, 210))
    c.shape(rounded_rect(32, 30, 62, 76, 5), (170, 170, 170))
    c.shape(below(above(ring(47, 30, 10, 4), 30), 0), (170, 170, 170))
    draw_text(c, "开启后，每次打开APP都要输入", 310, 48, 28, CAPTION)
    draw_text(c, "四位数字密码，保护您的数据", 310, 86, 28, CAPTION)
    c.save("passwordLock_description@2x.png")


def draw_start_page():
    for name, icon in (("setStart_detection", scale_icon), ("setStart_zazAzozuv", community_icon)):
        c = Canvas(50, 50)
        c.shape(icon(), MID)
        c.save(name + "@2x.png")
    c = Canvas(40, 30)
    c.shape(union(segment(5, 15, 15, 25, 4.5), segment(15, 25, 35, 5, 4.5)), MID)
    c.save("setStart_choose@2x.png")


def explanation_banner():
    """The banner a missing connection slides down under the bar: its card, 640 x 568."""
    w, h = 640, 568
    c = Canvas(w, h)
    c.shape(rounded_rect(0, 0, w, h + 40, 40), (250, 250, 250))
    c.shape(lambda x, y: abs(y - 1.0) - 1.0, (220, 220, 220))
    return c


def strike_out(c, x0, y0, x1, y1):
    """The red line across a sign, cut clear of it by a gap of the card's colour."""
    c.shape(segment(x0, y0, x1, y1, 16), (250, 250, 250))
    c.shape(segment(x0, y0, x1, y1, 8), (205, 52, 44))


def draw_offline_banner():
    c = explanation_banner()
    cx, cy = 320, 300
    for r in (150, 105, 60):
        arc = below(ring(cx, cy, r, 22), 0)
        arc = above(arc, cy - 10)
        wedge = lambda x, y, r=r: max(abs(x - cx) - (cy - y) * 1.05, -1e9)
        c.shape(lambda x, y, a=arc, wdg=wedge: max(a(x, y), wdg(x, y)), MID)
    c.shape(circle(cx, cy + 8, 20), MID)
    strike_out(c, cx - 140, cy - 150, cx + 140, cy + 40)
    draw_text(c, "网络未连接", 320, 418, 40, CAPTION)
    draw_text(c, "请检查手机的网络设置，连接后数据会自动上传", 320, 478, 26, CAPTION)
    c.save("detection_wifi_unlinked_explain@2x.png")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    draw_tabs()
    draw_passcode()
    draw_start_page()
    draw_offline_banner()
