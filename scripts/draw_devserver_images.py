#!/usr/bin/env python3
"""Draws the pictures of the dev server's seeded content into devserver/content: the community
home's three banners (320 x 100 points) and the two articles' pictures (90 x 50 points), and a
picture for every item of the food and sport library (60 x 60 points, shown in a circle), all at
two pixels per point, as the app shows them. Standard library only. Run it again after changing
a picture or the seeded content that names it:
    python3 scripts/draw_devserver_images.py"""

import math
import os

import flat_drawing
from flat_drawing import (Canvas, above, below, circle, ellipse, polygon, ring, rotated, rounded_rect, segment,
                          subtract, union)
from flat_text import draw_text, draw_text_from

flat_drawing.OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "devserver", "content")

WHITE = (255, 255, 255)


def gradient(c, top, bottom):
    def color_at(y):
        t = y / max(1, c.h - 1)
        return tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
    c.fill_rows(color_at)


def scale_mark(c, cx, cy, s, color):
    """A flat body-fat scale seen from above: the plate, its display and two foot pads."""
    c.shape(rounded_rect(cx - s, cy - s, cx + s, cy + s, s * 0.25), color, 0.95)
    c.shape(rounded_rect(cx - s * 0.45, cy - s * 0.78, cx + s * 0.45, cy - s * 0.42, s * 0.08), (60, 60, 60), 0.8)
    for dx in (-0.45, 0.45):
        c.shape(rounded_rect(cx + s * (dx - 0.22), cy - s * 0.1, cx + s * (dx + 0.22), cy + s * 0.7, s * 0.12),
                (200, 200, 200), 0.9)


def calendar_mark(c, cx, cy, s, color):
    c.shape(rounded_rect(cx - s, cy - s * 0.8, cx + s, cy + s, s * 0.18), color, 0.95)
    c.shape(rounded_rect(cx - s, cy - s * 0.8, cx + s, cy - s * 0.35, s * 0.18), (255, 120, 120))
    for row in range(3):
        for col in range(4):
            x = cx - s * 0.7 + col * s * 0.47
            y = cy - s * 0.1 + row * s * 0.36
            c.shape(circle(x, y, s * 0.1), (150, 150, 150))


def people_mark(c, cx, cy, s, color):
    for dx, k in ((-0.55, 0.8), (0.55, 0.8), (0.0, 1.0)):
        x = cx + dx * s
        c.shape(circle(x, cy - s * 0.35 * k, s * 0.3 * k), color)
        c.shape(rounded_rect(x - s * 0.45 * k, cy + s * 0.05, x + s * 0.45 * k, cy + s * 0.95 * k, s * 0.4 * k), color)


def banner(name, top, bottom, title, subtitle, mark):
    c = Canvas(640, 200)
    gradient(c, top, bottom)
    c.shape(circle(560, 30, 120), WHITE, 0.12)
    c.shape(circle(600, 190, 70), WHITE, 0.10)
    mark(c, 520, 100, 55, WHITE)
    draw_text_from(c, title, 40, 92, 44, WHITE)
    draw_text_from(c, subtitle, 42, 140, 24, WHITE, 0.9)
    c.save(name)


def article(name, top, bottom, draw):
    c = Canvas(180, 100)
    gradient(c, top, bottom)
    draw(c)
    c.save(name)


def spring(c):
    c.shape(circle(130, 32, 18), (255, 230, 120))
    c.shape(polygon([(0, 100), (70, 45), (140, 100)]), (120, 190, 110))
    c.shape(polygon([(60, 100), (130, 55), (180, 85), (180, 100)]), (90, 165, 90))
    c.shape(union(segment(40, 80, 40, 60, 3), circle(40, 56, 7)), (250, 160, 190))


def bodyfat(c):
    c.shape(circle(90, 50, 36), WHITE, 0.95)
    c.shape(circle(90, 50, 24), (250, 140, 90))
    c.shape(polygon([(90, 50), (90, 14), (120, 26)]), (255, 210, 120))
    draw_text(c, "%", 90, 60, 26, WHITE)


# ---- The food and sport library (devserver/FoodLibraryCatalogue.cpp): one picture per item,
# "library-food-ID.png" for a food or dish, "library-sport-ID.png" for a sport. Each is a soft
# disc with the item drawn flat on it; items of one family share a drawing in their own colours.

PLATE = (250, 250, 250)
BOWL = (245, 245, 240)
BOWL_SHADE = (215, 215, 208)


def library_canvas(background):
    c = Canvas(120, 120)
    c.shape(circle(60, 60, 60), background)
    return c


def bowl(c, content, dots=None, dot_colour=None):
    """A bowl seen from the side, heaped with `content`, sprinkled with `dots`."""
    c.shape(ellipse(60, 58, 40, 14), content)
    for x, y in dots or []:
        c.shape(circle(x, y, 3.2), dot_colour)
    c.shape(below(ellipse(60, 58, 42, 40), 58), BOWL)
    c.shape(rounded_rect(44, 92, 76, 98, 3), BOWL_SHADE)
    c.shape(below(ring(60, 58, 41, 2), 58), BOWL_SHADE)


def rice_dots(count, seed):
    spots = []
    for i in range(count):
        a = (i * 2.399 + seed) % 6.283
        r = 8 + (i * 7 % 26)
        spots.append((60 + r * math.cos(a), 56 + r * 0.35 * math.sin(a)))
    return spots


def noodles(c, broth, strand):
    c.shape(ellipse(60, 58, 40, 14), broth)
    for k in range(4):
        y = 52 + k * 3
        c.shape(union(*(segment(24 + i * 12, y + (3 if i % 2 else 0), 36 + i * 12, y + (0 if i % 2 else 3), 2.5)
                        for i in range(6))), strand)
    c.shape(below(ellipse(60, 58, 42, 40), 58), BOWL)
    c.shape(rounded_rect(44, 92, 76, 98, 3), BOWL_SHADE)


def dome(c, colour, pleats=0, swirl=False):
    """A steamed bun: a dome on a small plate, with pleats on top or a swirl."""
    c.shape(ellipse(60, 88, 44, 9), PLATE)
    c.shape(above(ellipse(60, 84, 36, 34), 84), colour)
    c.shape(rounded_rect(24, 80, 96, 88, 4), colour)
    if pleats:
        for i in range(pleats):
            a = math.pi * (0.25 + 0.5 * i / max(1, pleats - 1))
            c.shape(segment(60, 52, 60 - 16 * math.cos(a), 52 + 10 * math.sin(a), 2), (225, 215, 195))
    if swirl:
        c.shape(ring(60, 68, 10, 3), (225, 210, 180))
        c.shape(ring(60, 68, 19, 3), (225, 210, 180))


def tuber(c, skin, flesh=None, angle=-20, length=40, width=22):
    shape = rotated(ellipse(60, 60, length, width), 60, 60, angle)
    c.shape(shape, skin)
    if flesh:
        c.shape(rotated(ellipse(88, 60, 9, width * 0.8), 60, 60, angle), flesh)
    for dx in (-18, 0, 16):
        c.shape(rotated(circle(60 + dx, 54, 2), 60, 60, angle), (0, 0, 0), 0.15)


def flat_round(c, colour, rim, marks):
    c.shape(circle(60, 60, 40), rim)
    c.shape(circle(60, 60, 35), colour)
    for x, y in marks:
        c.shape(circle(x, y, 3), rim)


def sticks(c, colour, count, angle):
    for i in range(count):
        c.shape(rotated(rounded_rect(26, 44 + i * 14, 94, 56 + i * 14, 6), 60, 60, angle), colour)


def slices(c, colour, edge):
    for i in range(3):
        c.shape(rounded_rect(28 + i * 8, 34 + i * 14, 78 + i * 8, 56 + i * 14, 5), edge)
        c.shape(rounded_rect(30 + i * 8, 36 + i * 14, 76 + i * 8, 54 + i * 14, 4), colour)


def corn(c):
    c.shape(rotated(ellipse(60, 60, 16, 40), 60, 60, 25), (250, 205, 60))
    for i in range(-3, 4):
        for j in (-1, 0, 1):
            c.shape(rotated(circle(60 + j * 8, 60 + i * 10, 3), 60, 60, 25), (240, 180, 30))
    c.shape(rotated(polygon([(60, 102), (42, 70), (52, 66)]), 60, 60, 25), (110, 170, 80))
    c.shape(rotated(polygon([(60, 102), (78, 70), (68, 66)]), 60, 60, 25), (90, 150, 70))


def bread(c):
    c.shape(rounded_rect(22, 50, 98, 92, 10), (200, 150, 90))
    c.shape(above(ellipse(60, 54, 38, 22), 56), (200, 150, 90))
    c.shape(rounded_rect(28, 56, 92, 86, 8), (235, 205, 150))
    for x, y in ((44, 66), (60, 74), (76, 64), (52, 80), (70, 82)):
        c.shape(circle(x, y, 2), (170, 120, 70))


def dumplings(c):
    c.shape(ellipse(60, 86, 46, 10), PLATE)
    for cx, cy in ((42, 70), (78, 70), (60, 56)):
        c.shape(above(ellipse(cx, cy + 10, 20, 16), cy + 10), (245, 240, 225))
        c.shape(ellipse(cx, cy + 10, 20, 4), (230, 222, 200))
        for k in range(3):
            c.shape(segment(cx - 8 + k * 8, cy - 4, cx - 6 + k * 8, cy + 2, 1.6), (215, 205, 180))


def apple(c):
    c.shape(union(circle(48, 66, 26), circle(72, 66, 26)), (225, 50, 50))
    c.shape(segment(60, 40, 63, 28, 4), (120, 80, 40))
    c.shape(rotated(ellipse(74, 32, 12, 6), 74, 32, -25), (90, 170, 70))
    c.shape(circle(46, 56, 6), (255, 255, 255), 0.35)


def banana(c):
    crescent = subtract(circle(60, 46, 38), circle(52, 32, 36))
    c.shape(crescent, (250, 215, 60))
    c.shape(segment(94, 42, 100, 34, 5), (120, 100, 50))
    c.shape(circle(26, 52, 3), (120, 100, 50))


def durian(c):
    for i in range(16):
        a = i * math.pi / 8
        c.shape(polygon([(60 + 30 * math.cos(a - 0.2), 62 + 26 * math.sin(a - 0.2)),
                         (60 + 42 * math.cos(a), 62 + 37 * math.sin(a)),
                         (60 + 30 * math.cos(a + 0.2), 62 + 26 * math.sin(a + 0.2))]), (120, 150, 50))
    c.shape(ellipse(60, 62, 33, 29), (160, 180, 70))
    c.shape(segment(60, 34, 60, 20, 5), (110, 90, 50))


def watermelon(c):
    c.shape(below(circle(60, 44, 46), 44), (60, 150, 60))
    c.shape(below(circle(60, 44, 40), 44), (240, 240, 210))
    c.shape(below(circle(60, 44, 36), 44), (235, 70, 80))
    for x, y in ((44, 56), (60, 62), (76, 56), (52, 70), (68, 70)):
        c.shape(ellipse(x, y, 2, 3.5), (40, 30, 30))


def grapes(c):
    c.shape(segment(60, 22, 64, 34, 4), (110, 90, 50))
    c.shape(rotated(ellipse(76, 28, 11, 5), 76, 28, -20), (100, 170, 70))
    for row, count in enumerate((4, 3, 2, 1)):
        for i in range(count):
            x = 60 + (i - (count - 1) / 2) * 15
            c.shape(circle(x, 44 + row * 14, 8), (130, 70, 160))
            c.shape(circle(x - 3, 41 + row * 14, 2.5), (255, 255, 255), 0.35)


def dish_plate(c, pieces):
    c.shape(circle(60, 60, 46), PLATE)
    c.shape(ring(60, 60, 38, 2), (230, 230, 230))
    for shape, colour in pieces:
        c.shape(shape, colour)


def tomato_eggs(c):
    pieces = []
    for x, y, r in ((46, 52, 11), (70, 48, 9), (60, 70, 12), (78, 68, 8)):
        pieces.append((ellipse(x, y, r, r * 0.8), (250, 215, 70)))
    for x, y in ((56, 46), (40, 66), (74, 58), (64, 80), (84, 52)):
        pieces.append((polygon([(x - 8, y - 4), (x + 7, y - 6), (x + 6, y + 6), (x - 6, y + 5)]), (225, 60, 45)))
    pieces.append((segment(48, 40, 52, 44, 2.5), (90, 170, 70)))
    dish_plate(c, pieces)


def kung_pao(c):
    pieces = []
    for x, y in ((44, 50), (64, 44), (78, 58), (52, 68), (70, 74), (40, 64)):
        pieces.append((rounded_rect(x - 6, y - 6, x + 6, y + 6, 2), (185, 110, 60)))
    for x, y in ((56, 56), (60, 82), (82, 46), (36, 78)):
        pieces.append((ellipse(x, y, 4, 3), (235, 205, 150)))
    for x, y, a in ((48, 82, 30), (74, 38, -20), (86, 72, 60)):
        pieces.append((rotated(ellipse(x, y, 9, 3), x, y, a), (200, 30, 30)))
    dish_plate(c, pieces)


def figure(c, colour, head, body, arms, legs):
    c.shape(circle(*head, 8), colour)
    for a, b in [body] + arms + legs:
        c.shape(segment(a[0], a[1], b[0], b[1], 6), colour)


def jogging(c):
    figure(c, WHITE, (66, 28), ((62, 40), (56, 66)),
           [((62, 44), (48, 54)), ((48, 54), (40, 46)), ((62, 44), (74, 56)), ((74, 56), (84, 50))],
           [((56, 66), (44, 80)), ((44, 80), (36, 96)), ((56, 66), (70, 80)), ((70, 80), (84, 86))])


def walking(c):
    figure(c, WHITE, (60, 26), ((60, 38), (60, 66)),
           [((60, 42), (50, 60)), ((60, 42), (70, 60))],
           [((60, 66), (50, 96)), ((60, 66), (72, 96))])
    c.shape(segment(24, 100, 96, 100, 3), WHITE, 0.6)


def push_up(c):
    c.shape(circle(28, 52, 8), WHITE)
    c.shape(segment(36, 58, 96, 74, 6), WHITE)
    c.shape(segment(40, 60, 40, 84, 5), WHITE)
    c.shape(segment(96, 74, 100, 84, 5), WHITE)
    c.shape(segment(18, 86, 104, 86, 3), WHITE, 0.6)


def dumbbell(c):
    c.shape(rotated(union(rounded_rect(24, 40, 40, 80, 4), rounded_rect(80, 40, 96, 80, 4),
                          rounded_rect(38, 56, 82, 64, 3)), 60, 60, -30), WHITE)


def food(number, background, draw, *arguments):
    c = library_canvas(background)
    draw(c, *arguments)
    c.save("library-food-%d.png" % number)


def sport(number, background, draw):
    c = library_canvas(background)
    draw(c)
    c.save("library-sport-%d.png" % number)


def library():
    fruit = (255, 236, 225)
    food(101, fruit, apple)
    food(102, (255, 246, 215), banana)
    food(103, (240, 246, 215), durian)
    food(104, (225, 245, 225), watermelon)
    food(105, (240, 230, 248), grapes)
    staple = (250, 240, 222)
    food(201, staple, bowl, (252, 252, 248), rice_dots(14, 0.3), (235, 235, 228))
    food(202, (238, 238, 232), dome, (250, 248, 240))
    food(203, (248, 236, 215), noodles, (235, 200, 140), (250, 235, 190))
    food(204, (252, 242, 210), bowl, (245, 210, 110), rice_dots(10, 1.1), (230, 185, 80))
    food(205, (235, 245, 220), corn)
    food(206, (250, 228, 222), tuber, (180, 70, 80), (250, 190, 90))
    food(207, (245, 238, 225), bowl, (225, 205, 160), rice_dots(16, 2.0), (200, 175, 120))
    food(208, (245, 232, 212), bread)
    food(209, (252, 236, 205), sticks, (225, 160, 60), 2, -15)
    food(210, (240, 236, 228), dome, (248, 244, 232), 7)
    food(211, (235, 240, 245), dumplings)
    food(212, (250, 238, 215), flat_round, (235, 195, 120), (210, 160, 90), [(48, 50), (70, 56), (56, 72), (74, 74)])
    food(213, (240, 240, 236), dome, (250, 246, 238), 0, True)
    food(214, (245, 240, 240), slices, (250, 250, 245), (220, 215, 205))
    food(215, (238, 242, 246), noodles, (220, 225, 225), (252, 252, 252))
    food(216, (245, 238, 220), tuber, (200, 160, 90), (250, 235, 170), 10, 36, 26)
    food(217, (242, 240, 230), tuber, (215, 200, 170), (250, 248, 240), -35, 46, 14)
    food(218, (238, 232, 240), tuber, (150, 130, 140), (230, 225, 235), 15, 34, 28)
    food(219, (238, 230, 220), noodles, (170, 130, 95), (150, 110, 80))
    food(220, (242, 234, 220), bowl, (215, 185, 140), rice_dots(14, 2.7), (180, 140, 95))
    food(221, (238, 228, 242), bowl, (150, 80, 130), rice_dots(14, 3.4), (120, 55, 100))
    food(222, (232, 228, 236), bowl, (90, 60, 90), rice_dots(10, 4.1), (60, 40, 60))
    food(223, (230, 244, 228), bowl, (170, 205, 120), rice_dots(12, 4.8), (110, 160, 80))
    food(224, (252, 236, 215), bowl, (245, 165, 60), rice_dots(8, 5.5), (230, 130, 40))
    food(225, (245, 232, 225), bowl, (200, 140, 110), rice_dots(16, 6.0), (160, 60, 60))
    dish = (245, 238, 230)
    food(301, dish, tomato_eggs)
    food(302, dish, kung_pao)
    sport(401, (120, 190, 240), jogging)
    sport(402, (120, 205, 160), walking)
    sport(403, (240, 150, 110), push_up)
    sport(404, (160, 140, 220), dumbbell)


def main():
    os.makedirs(flat_drawing.OUT, exist_ok=True)
    banner("community-banner-1.png", (255, 120, 140), (250, 80, 110), "体脂秤新品上市", "八项身体数据，一站看清", scale_mark)
    banner("community-banner-2.png", (90, 180, 250), (40, 130, 230), "21天健康计划", "吃动平衡，每天打卡", calendar_mark)
    banner("community-banner-3.png", (120, 200, 140), (60, 160, 100), "加入健康圈子", "和朋友一起坚持", people_mark)
    article("community-article-1.png", (190, 230, 250), (150, 210, 240), spring)
    article("community-article-2.png", (255, 200, 170), (250, 170, 130), bodyfat)
    library()


if __name__ == "__main__":
    main()
