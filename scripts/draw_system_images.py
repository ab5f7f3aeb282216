#!/usr/bin/env python3
"""Draws the flat pictures of the system tab and its pages, and the share targets, into
resources/images (the @2x variants). Standard library only; run it again after a change:
    python3 scripts/draw_system_images.py
"""

import math

from flat_drawing import Canvas, above, below, circle, outline, ring, rounded_rect, segment, subtract, union
from flat_text import draw_text, draw_text_from

GREY = (153, 153, 153)
MID = (118, 118, 118)  # tinted with the theme colour by the screens
WHITE = (255, 255, 255)
LIGHT = (225, 225, 225)
TEXT = (80, 80, 80)
BLUE = (8, 152, 255)


def icon(name, sdf, colour=MID, size=44):
    c = Canvas(size, size)
    c.shape(sdf, colour)
    c.save(name + "@2x.png")


# ---- the menu's icons, 22 x 22 points -------------------------------------------------------
def palette():
    return subtract(union(circle(22, 22, 18)), union(circle(15, 15, 3.5), circle(26, 12, 3.5), circle(32, 22, 3.5),
                                                  circle(28, 32, 5)))


def speaker():
    body = union(rounded_rect(6, 16, 16, 28, 2), lambda x, y: max(x - 27, 16 - x, abs(y - 22) - (x - 12) * 0.9))
    waves = union(below(above(ring(24, 22, 10, 3), 40), 4), below(above(ring(24, 22, 16, 3), 40), 4))
    return union(body, lambda x, y: max(waves(x, y), 30 - x))


def heart():
    return union(circle(15, 17, 9), circle(29, 17, 9),
                 lambda x, y: max(abs(x - 22) + (y - 22) - 16, 8 - y, (y - 38)))


def sync():
    arcs = union(above(ring(22, 22, 14, 4), 22), below(ring(22, 22, 14, 4), 22))
    heads = union(segment(36, 22, 40, 16, 4), segment(36, 22, 31, 17, 4), segment(8, 22, 4, 28, 4),
                  segment(8, 22, 13, 27, 4))
    return union(lambda x, y: max(arcs(x, y), -(abs(x - 22) - 2)), heads)


def bubble():
    return union(rounded_rect(4, 6, 40, 32, 7), segment(12, 30, 9, 40, 5), segment(9, 40, 20, 31, 4))


def device():
    return union(outline(rounded_rect(6, 6, 38, 38, 7), 3.5), rounded_rect(15, 12, 29, 19, 2), segment(22, 26, 22, 31, 3))


def question():
    hook = below(above(ring(22, 16, 8, 4), 16), 0)
    hook = union(hook, lambda x, y: max(ring(22, 16, 8, 4)(x, y), 22 - x, 16 - y))
    return union(outline(circle(22, 22, 19), 3), hook, segment(24, 23, 22, 28, 4), circle(22, 33, 2.5))


def info():
    return union(outline(circle(22, 22, 19), 3), circle(22, 13, 2.8), rounded_rect(19.5, 18, 24.5, 33, 2))


def alarm():
    return union(outline(circle(22, 24, 15), 3.5), segment(22, 24, 22, 15, 3), segment(22, 24, 28, 28, 3),
                 segment(8, 10, 14, 5, 4), segment(36, 10, 30, 5, 4))


def lock():
    shackle = above(below(ring(22, 18, 8, 4), 0), 18)
    return union(shackle, subtract(rounded_rect(9, 18, 35, 40, 4), circle(22, 28, 3)))


def home():
    roof = lambda x, y: max(abs(x - 22) + (y - 22) - 0, 4 - y - 0, y - 22) - 0
    return union(lambda x, y: max(abs(x - 22) * 0.9 - (y - 4), y - 22), rounded_rect(10, 21, 34, 40, 2))


def bell():
    dome = lambda x, y: max(math.hypot(x - 22, y - 20) - 13, y - 30)
    return union(dome, rounded_rect(7, 28, 37, 33, 2), circle(22, 37, 4), rounded_rect(20, 3, 24, 9, 2))


def draw_menu_icons():
    icon("system_individuation", palette(), (230, 120, 80))
    icon("system_voice", speaker())
    icon("system_healthKit", heart(), (255, 69, 90))
    icon("system_synchronoustoQQhealth", sync())
    icon("system_feedback", bubble())
    icon("system_mydevice", device())
    icon("system_introduce", question())
    icon("system_about", info())
    icon("system_remind", alarm())
    icon("system_password", lock())
    icon("system_setStartView", home())
    icon("system_receivePush", bell())
    icon("system_message", union(outline(rounded_rect(5, 10, 39, 34, 4), 3), segment(6, 12, 22, 24, 3),
                                 segment(38, 12, 22, 24, 3)), WHITE)


# ---- arrows and marks ----------------------------------------------------------------------
def draw_marks():
    c = Canvas(16, 26)
    c.shape(union(segment(3, 3, 13, 13, 3), segment(13, 13, 3, 23, 3)), (190, 190, 190))
    c.save("common_gray_arrow@2x.png")
    icon("common_gray_arrow_big", union(segment(15, 8, 28, 21, 3.5), segment(28, 21, 15, 34, 3.5)), (190, 190, 190), 42)
    icon("chooseNormalVoice_down", union(segment(9, 16, 21, 28, 3.5), segment(21, 28, 33, 16, 3.5)), (170, 170, 170), 42)
    icon("chooseNormalVoice_up", union(segment(9, 27, 21, 15, 3.5), segment(21, 15, 33, 27, 3.5)), (170, 170, 170), 42)
    icon("guide_packup", union(segment(8, 14, 18, 24, 3), segment(18, 24, 28, 14, 3)), GREY, 36)
    icon("guide_expand", union(segment(8, 22, 18, 12, 3), segment(18, 12, 28, 22, 3)), GREY, 36)


# ---- share targets, drawn in their own colours ----------------------------------------------
def draw_share_targets():
    c = Canvas(44, 44)
    c.shape(circle(22, 22, 20), (255, 140, 60))
    c.shape(union(circle(16, 18, 5), circle(28, 18, 5), circle(22, 28, 5)), WHITE)
    c.save("common_shareToCircle@2x.png")

    c = Canvas(44, 44)
    c.shape(circle(22, 22, 20), (230, 22, 45))
    c.shape(lambda x, y: math.hypot((x - 20) / 1.25, y - 25) - 8, WHITE)
    c.shape(circle(19, 26, 3.5), (40, 40, 40))
    c.shape(below(above(ring(30, 14, 6, 2.5), 14), 6), (255, 200, 0))
    c.save("common_shareToSinaWeiBo@2x.png")

    c = Canvas(44, 44)
    c.shape(circle(22, 22, 20), (80, 180, 60))
    for i, colour in enumerate([(255, 200, 40), (80, 150, 250), (250, 90, 90), (255, 255, 255)]):
        a = math.radians(90 * i + 20)
        c.shape(circle(22 + 7 * math.cos(a), 22 + 7 * math.sin(a), 6), colour, 0.9)
    c.save("common_shareToWeiXinFriends@2x.png")

    c = Canvas(44, 44)
    c.shape(circle(22, 22, 20), (80, 180, 60))
    c.shape(lambda x, y: math.hypot((x - 19) / 1.2, y - 19) - 8, WHITE)
    c.shape(lambda x, y: math.hypot((x - 27) / 1.2, y - 27) - 6.5, WHITE)
    c.shape(union(circle(16, 18, 1.5), circle(22, 18, 1.5)), (80, 180, 60))
    c.save("common_shareToWeiXin@2x.png")

    c = Canvas(44, 44)
    c.shape(circle(22, 22, 20), (18, 150, 230))
    c.shape(lambda x, y: math.hypot((x - 22) / 0.8, y - 23) - 11, (30, 30, 30))
    c.shape(lambda x, y: math.hypot((x - 22) / 0.7, y - 27) - 7, WHITE)
    c.shape(union(circle(19, 18, 1.8), circle(25, 18, 1.8)), WHITE)
    c.shape(rounded_rect(14, 31, 30, 34, 1.5), (230, 40, 40))
    c.save("common_shareToQQFriends@2x.png")


# ---- pages -----------------------------------------------------------------------------------
def draw_pages():
    # The reminder page's alarm clock, shaded so the luminosity tint keeps its depth.
    c = Canvas(240, 250)
    c.shape(segment(60, 40, 95, 15, 18), (90, 90, 90))
    c.shape(segment(180, 40, 145, 15, 18), (90, 90, 90))
    c.shape(segment(70, 215, 52, 240, 12), (90, 90, 90))
    c.shape(segment(170, 215, 188, 240, 12), (90, 90, 90))
    c.shape(circle(120, 135, 95), (100, 100, 100))
    c.shape(circle(120, 135, 80), (235, 235, 235))
    c.shape(segment(120, 135, 120, 80, 10), (80, 80, 80))
    c.shape(segment(120, 135, 158, 155, 8), (80, 80, 80))
    c.shape(circle(120, 135, 9), (80, 80, 80))
    c.save("remind_remindIcon@2x.png")

    # The QQ Health page's logo.
    c = Canvas(126, 146)
    c.shape(lambda x, y: math.hypot((x - 63) / 0.82, y - 80) - 60, (30, 30, 30))
    c.shape(lambda x, y: math.hypot((x - 63) / 0.72, y - 95) - 42, WHITE)
    c.shape(union(circle(50, 52, 9), circle(76, 52, 9)), WHITE)
    c.shape(union(circle(52, 54, 4), circle(74, 54, 4)), (30, 30, 30))
    c.shape(lambda x, y: math.hypot((x - 63) / 1.8, y - 68) - 6, (255, 190, 30))
    c.shape(rounded_rect(28, 100, 98, 112, 5), (230, 40, 40))
    c.save("qqLogin_synchronous_QQLogin@2x.png")

    c = Canvas(384, 76)
    c.shape(rounded_rect(0, 0, 384, 76, 12), BLUE)
    draw_text(c, "发送", 192, 50, 32, WHITE)
    c.save("system_feedback_send@2x.png")

    c = Canvas(452, 66)
    draw_text(c, "Copyright © Telvoria. All Rights Reserved.", 226, 30, 22, (150, 150, 150))
    draw_text(c, "Telvoria 版权所有", 226, 58, 22, (150, 150, 150))
    c.save("about_copyright@2x.png")

    for name, w, h in (("about_about-568h", 540, 410), ("about_about", 555, 315)):
        c = Canvas(w, h)
        c.shape(rounded_rect(0, 0, w, h, 20), (240, 246, 252))
        c.shape(rounded_rect(w * 0.08, h * 0.18, w * 0.34, h * 0.82, 24), BLUE)
        c.shape(rounded_rect(w * 0.12, h * 0.26, w * 0.30, h * 0.42, 8), WHITE)
        size = 26 if h > 350 else 24
        draw_text(c, "测得准 · 看得懂", w * 0.66, h * 0.38, size, TEXT)
        draw_text(c, "全家共用的智能人体秤", w * 0.66, h * 0.55, size * 0.85, (120, 120, 120))
        draw_text(c, "十项身体数据 一站掌握", w * 0.66, h * 0.70, size * 0.85, (120, 120, 120))
        c.save(name + "@2x.png")

    # The HealthKit explanation: three steps on one long picture.
    c = Canvas(640, 1620, WHITE)
    draw_text(c, "在「健康」中允许 Telvoria 写入数据", 320, 90, 34, TEXT)
    # Each step shows the rows the user meets there; the row to tap is in blue.
    steps = [("1. 打开「健康」App，选择「来源」", ["健康数据", "来源", "医疗急救卡", "今天"], 1),
             ("2. 在来源列表中点选 Telvoria", ["App", "Telvoria", "运动记录", "睡眠"], 1),
             ("3. 打开体重、体脂率等数据的开关", ["体重", "体脂率", "身体质量指数", "去脂体重"], None)]
    for i, (step, rows, chosen) in enumerate(steps):
        top = 160 + i * 480
        c.shape(rounded_rect(40, top, 600, top + 420, 28), (244, 244, 248))
        draw_text(c, step, 320, top + 70, 30, TEXT)
        for r, row in enumerate(rows):
            y = top + 120 + r * 70
            c.shape(rounded_rect(80, y, 560, y + 54, 12), WHITE)
            colour = BLUE if r == chosen else TEXT
            draw_text_from(c, row, 100, y + 37, 26, colour)
            if chosen is not None:
                c.shape(union(segment(530, y + 18, 540, y + 27, 3), segment(540, y + 27, 530, y + 36, 3)),
                        (199, 199, 204))
            else:
                c.shape(rounded_rect(470, y + 10, 540, y + 44, 17), (76, 217, 100))
                c.shape(circle(523, y + 27, 14), WHITE)
        c.shape(heart_at(320, top + 395, 1.0), (255, 69, 90))
    c.save("system_healthKit_explain@2x.png")

    # The baby mode's explanation.
    c = Canvas(640, 2164, WHITE)
    draw_text(c, "宝宝模式怎么称", 320, 110, 40, TEXT)
    notes = ["1. 大人先单独站上秤，等数值稳定", "2. 大人抱起宝宝再次站上秤", "3. 两次体重之差就是宝宝的体重",
             "4. 宝宝模式只记录体重，不测体脂"]
    scenes = [adult_on_scale, adult_with_baby_on_scale, weight_difference, baby_weight_only]
    for i, note in enumerate(notes):
        top = 200 + i * 480
        c.shape(rounded_rect(40, top, 600, top + 420, 28), (246, 244, 250))
        scenes[i](c, 320, top)
        draw_text(c, note, 320, top + 330, 30, TEXT)
    c.save("userInfo_babyPattern_explain@2x.png")


SKIN = (250, 200, 170)
CLOTHES = (120, 170, 230)
SCALE = (190, 190, 200)


def scale_under(c, cx, top, reading=None):
    c.shape(rounded_rect(cx - 120, top + 230, cx + 120, top + 270, 16), SCALE)
    if reading:
        c.shape(rounded_rect(cx - 50, top + 236, cx + 50, top + 264, 6), (70, 80, 90))
        draw_text(c, reading, cx, top + 259, 22, (140, 230, 170))


def adult(c, cx, top):
    c.shape(circle(cx, top + 70, 28), SKIN)
    c.shape(rounded_rect(cx - 38, top + 104, cx + 38, top + 190, 24), CLOTHES)
    for x in (cx - 18, cx + 18):
        c.shape(segment(x, top + 180, x, top + 226, 18), (90, 110, 150))


def adult_on_scale(c, cx, top):
    adult(c, cx, top)
    scale_under(c, cx, top, "65.0")


def adult_with_baby_on_scale(c, cx, top):
    adult(c, cx, top)
    c.shape(circle(cx + 46, top + 118, 18), SKIN)
    c.shape(rounded_rect(cx + 24, top + 134, cx + 70, top + 176, 16), (250, 170, 190))
    c.shape(segment(cx + 30, top + 150, cx + 62, top + 150, 10), CLOTHES)
    scale_under(c, cx, top, "72.4")


def weight_difference(c, cx, top):
    draw_text(c, "72.4 − 65.0", cx, top + 150, 48, TEXT)
    c.shape(segment(cx - 150, top + 180, cx + 150, top + 180, 4), (200, 200, 205))
    draw_text(c, "= 7.4 kg", cx, top + 250, 54, BLUE)


def baby_weight_only(c, cx, top):
    c.shape(circle(cx - 90, top + 110, 34), SKIN)
    c.shape(rounded_rect(cx - 135, top + 150, cx - 45, top + 230, 30), (250, 170, 190))
    draw_text(c, "体重 7.4kg", cx + 70, top + 140, 34, BLUE)
    draw_text(c, "体脂率", cx + 70, top + 215, 34, (170, 170, 170))
    c.shape(segment(cx + 10, top + 214, cx + 130, top + 184, 5), (220, 80, 80))


def heart_at(cx, cy, s):
    return union(circle(cx - 7 * s, cy - 4 * s, 8 * s), circle(cx + 7 * s, cy - 4 * s, 8 * s),
                 lambda x, y: max(abs(x - cx) + (y - cy) - 12 * s, cy - 6 * s - y))


def main():
    draw_menu_icons()
    draw_marks()
    draw_share_targets()
    draw_pages()


if __name__ == "__main__":
    main()
