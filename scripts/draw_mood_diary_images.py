#!/usr/bin/env python3
"""Draws the flat pictures of the mood diary (moods, weathers, the choice cells, the list, the
calendar and the entry page) into resources/images (the @2x variants). Standard library only:
    python3 scripts/draw_mood_diary_images.py
"""

from flat_drawing import Canvas, circle, outline, polygon, rounded_rect, segment, subtract, union
from flat_text import draw_text

MID = (118, 118, 118)  # tinted with the theme colour by the screens
GREY = (160, 160, 160)
LIGHT = (204, 204, 204)
WHITE = (255, 255, 255)
DARK = (80, 80, 80)
ORANGE = (255, 160, 40)
RED = (240, 80, 60)

MOOD_COLOURS = [(255, 190, 40), (255, 170, 60), (250, 150, 80), (240, 200, 80), (200, 200, 90),
                (160, 190, 120), (130, 170, 190), (120, 140, 200), (140, 120, 190), (120, 120, 150)]


def scaled(sdf, k):
    """`sdf` drawn in a 100-unit box, at k pixels a unit."""
    return lambda x, y: sdf(x / k, y / k) * k


def draw(name, w, h, parts, unit=None):
    """Draws (sdf in 100 units, colour) parts on a w x h point picture."""
    c = Canvas(w * 2, h * 2)
    k = unit if unit else min(w, h) * 2 / 100.0
    ox = (w * 2 - 100 * k) / 2
    oy = (h * 2 - 100 * k) / 2
    for sdf, colour in parts:
        c.shape(lambda x, y, s=sdf: scaled(s, k)(x - ox, y - oy), colour)
    c.save(name + "@2x.png")


# ---- moods: a face whose mouth turns from a laugh (1) to a frown (10) ------------------------
def mouth(curve):
    points = []
    for i in range(9):
        t = i / 8.0
        x = 30 + 40 * t
        y = 66 + curve * 12 * (1 - (2 * t - 1) ** 2) - curve * 6
        points.append((x, y))
    return union(*[segment(a[0], a[1], b[0], b[1], 6) for a, b in zip(points, points[1:])])


def mood_parts(mood):
    curve = (5.5 - mood) / 4.5
    face = circle(50, 50, 46)
    eyes = union(circle(34, 40, 6), circle(66, 40, 6))
    return [(face, MOOD_COLOURS[mood - 1]), (union(eyes, mouth(curve)), DARK)]


# ---- weathers --------------------------------------------------------------------------------
def cloud(dx=0, dy=0):
    return union(circle(38 + dx, 52 + dy, 18), circle(58 + dx, 44 + dy, 22),
                 rounded_rect(20 + dx, 50 + dy, 82 + dx, 70 + dy, 10))


def sun(cx, cy, r):
    rays = [segment(cx, cy - r - 6, cx, cy - r - 14, 5), segment(cx, cy + r + 6, cx, cy + r + 14, 5),
            segment(cx - r - 6, cy, cx - r - 14, cy, 5), segment(cx + r + 6, cy, cx + r + 14, cy, 5)]
    return union(circle(cx, cy, r), *rays)


def drops(count, size):
    xs = [34, 50, 66, 42, 58][:count]
    return union(*[segment(x, 76, x - 4, 76 + size, 5) for x in xs])


CLOUD = (150, 170, 190)
RAIN = (60, 140, 230)
SNOW = (120, 190, 240)
BOLT = (255, 200, 0)


def weather_parts(weather):
    if weather == 1:
        return [(sun(50, 50, 22), ORANGE)]
    if weather == 2:
        return [(sun(36, 36, 16), ORANGE), (cloud(8, 6), CLOUD)]
    if weather == 3:
        return [(cloud(0, -4), CLOUD)]
    if weather == 4:
        return [(cloud(0, -12), CLOUD), (drops(3, 10), RAIN)]
    if weather == 5:
        return [(cloud(0, -12), (110, 130, 150)), (drops(5, 16), RAIN)]
    if weather == 6:
        bolt = union(polygon([(52, 62), (40, 84), (50, 84)]), polygon([(50, 80), (62, 80), (48, 98)]))
        return [(cloud(0, -12), (110, 130, 150)), (bolt, BOLT)]
    if weather == 7:
        lines = union(segment(18, 40, 82, 40, 6), segment(26, 54, 74, 54, 6), segment(18, 68, 82, 68, 6))
        return [(lines, CLOUD)]
    flakes = union(circle(34, 82, 5), circle(50, 90, 5), circle(66, 82, 5))
    return [(cloud(0, -12), CLOUD), (flakes, SNOW)]


# ---- small icons ----------------------------------------------------------------------------
def link(joined):
    if joined:
        return union(outline(rounded_rect(14, 36, 58, 64, 14), 8), outline(rounded_rect(42, 36, 86, 64, 14), 8))
    return union(outline(rounded_rect(6, 36, 46, 64, 14), 8), outline(rounded_rect(54, 36, 94, 64, 14), 8))


def upload_glyph(filled):
    body = union(circle(36, 52, 18), circle(58, 42, 24), rounded_rect(16, 48, 84, 74, 12))
    arrow = union(segment(50, 70, 50, 44, 7), segment(50, 42, 40, 52, 7), segment(50, 42, 60, 52, 7))
    return subtract(body, arrow) if filled else union(outline(body, 6), arrow)


def trash():
    return union(rounded_rect(26, 32, 74, 88, 6), segment(18, 24, 82, 24, 7), rounded_rect(40, 12, 60, 24, 3))


def trash_cut():
    return subtract(trash(), union(rounded_rect(36, 40, 42, 80, 2), rounded_rect(47, 40, 53, 80, 2), rounded_rect(58, 40, 64, 80, 2)))


def pencil():
    return union(segment(26, 74, 72, 28, 14), polygon([(18, 84), (22, 66), (34, 78)]))


def calendar_glyph():
    page = outline(rounded_rect(14, 20, 86, 86, 8), 7)
    return union(page, rounded_rect(14, 20, 86, 38, 6), segment(32, 10, 32, 26, 7), segment(68, 10, 68, 26, 7),
                 rounded_rect(28, 50, 40, 60, 2), rounded_rect(46, 50, 58, 60, 2), rounded_rect(64, 50, 76, 60, 2),
                 rounded_rect(28, 66, 40, 76, 2), rounded_rect(46, 66, 58, 76, 2))


def list_glyph():
    return union(*[union(circle(20, y, 6), segment(34, y, 84, y, 8)) for y in (26, 50, 74)])


def chevron(left):
    if left:
        return union(segment(62, 22, 36, 50, 9), segment(36, 50, 62, 78, 9))
    return union(segment(38, 22, 64, 50, 9), segment(64, 50, 38, 78, 9))


def keyboard_down():
    keys = union(*[rounded_rect(18 + 14 * i, 18, 28 + 14 * i, 28, 2) for i in range(5)],
                 *[rounded_rect(18 + 14 * i, 34, 28 + 14 * i, 44, 2) for i in range(5)], rounded_rect(30, 50, 70, 58, 2))
    return union(outline(rounded_rect(8, 8, 92, 66, 8), 5), keys, segment(38, 76, 50, 88, 6), segment(50, 88, 62, 76, 6))


def exclamation():
    return subtract(circle(50, 50, 46), union(rounded_rect(44, 20, 56, 62, 5), circle(50, 76, 7)))


def bubble(w, h, text, size, point_right):
    c = Canvas(w * 2, h * 2)
    tail_x = w * 2 - 18 if point_right else 18
    c.shape(union(rounded_rect(0, 8, w * 2, h * 2, 10), polygon([(tail_x - 8, 10), (tail_x + 8, 10), (tail_x, 0)])), (60, 60, 60))
    draw_text(c, text, w, h + 8 + size * 0.35, size, WHITE)
    return c


def guide(name, text_lines, cell_left):
    c = Canvas(640, 400)
    c.shape(outline(rounded_rect(cell_left * 2 + 4, 24, cell_left * 2 + 156, 134, 16), 4), WHITE)
    c.shape(union(segment(cell_left * 2 + 80, 150, cell_left * 2 + 80, 220, 5),
                  segment(cell_left * 2 + 80, 146, cell_left * 2 + 64, 166, 5),
                  segment(cell_left * 2 + 80, 146, cell_left * 2 + 96, 166, 5)), WHITE)
    for i, line in enumerate(text_lines):
        draw_text(c, line, 320, 280 + 48 * i, 32, WHITE)
    c.save(name + "@2x.png")


def main():
    for mood in range(1, 11):
        draw("moodDiary_moodType_%d" % mood, 36, 36, mood_parts(mood))
        draw("moodDiary_smallMoodType_%d" % mood, 26, 26, mood_parts(mood))
        draw("moodDiary_calendar_moodType_%d" % mood, 15, 15, mood_parts(mood))
    for weather in range(1, 9):
        draw("moodDiary_weatherType_%d" % weather, 44, 36, weather_parts(weather), unit=0.72)
        draw("moodDiary_smallWeatherType_%d" % weather, 30, 22, weather_parts(weather), unit=0.44)
        draw("moodDiary_calendar_weatherType_%d" % weather, 22, 15, weather_parts(weather), unit=0.3)

    draw("moodDiary_unRelated", 30, 30, [(link(False), GREY)])
    draw("moodDiary_related", 30, 30, [(link(True), MID)])
    draw("moodDiary_unUpload", 30, 30, [(upload_glyph(False), GREY)])
    draw("moodDiary_upload", 30, 30, [(upload_glyph(True), MID)])
    draw("moodDiary_delete", 28, 28, [(trash_cut(), MID)])
    draw("moodDiary_edit", 22, 22, [(pencil(), WHITE)])
    draw("moodDiary_calendar", 22, 22, [(calendar_glyph(), WHITE)])
    draw("moodDiary_list", 22, 22, [(list_glyph(), WHITE)])
    draw("moodDiary_smallWriteDiary", 22, 22, [(pencil(), WHITE), (segment(50, 88, 86, 88, 6), WHITE)])
    draw("moodDiary_dismissKeyBoard", 26, 22, [(keyboard_down(), GREY)])
    draw("moodDiary_startEditLogo", 60, 60, [(union(outline(rounded_rect(14, 8, 74, 92, 6), 5),
                                                    segment(26, 30, 62, 30, 5), segment(26, 46, 62, 46, 5),
                                                    segment(26, 62, 48, 62, 5), segment(58, 84, 92, 50, 10)), LIGHT)])
    draw("moodDiary_exclamationMark", 18, 18, [(exclamation(), RED)])
    draw("moodDiary_saveTheLocal", 16, 16, [(link(True), MID)])
    draw("moodDiary_calendar_relateMeasurementDataSign", 15, 15, [(link(True), MID)])
    draw("moodDiary_calendar_lastMonth", 22, 22, [(chevron(True), MID)])
    draw("moodDiary_calendar_nextMonth", 22, 22, [(chevron(False), MID)])
    draw("moodDiary_calendar_lastMonth_notFind", 22, 22, [(chevron(True), LIGHT)])
    draw("moodDiary_calendar_nextMonth_notFind", 22, 22, [(chevron(False), LIGHT)])

    date = Canvas(90, 90)
    date.shape(rounded_rect(4, 10, 86, 86, 10), (70, 70, 70))
    date.shape(rounded_rect(4, 10, 86, 40, 10), (200, 200, 200))
    # The binder rings sit near the corners, clear of the month written across the top.
    date.shape(union(segment(12, 4, 12, 18, 6), segment(78, 4, 78, 18, 6)), (70, 70, 70))
    date.save("moodDiary_dateIcon@2x.png")

    head = Canvas(640, 60)
    head.shape(union(rounded_rect(0, 0, 640, 60, 0)), (90, 90, 90))
    head.shape(polygon([(300, 60), (340, 60), (320, 44)]), (242, 242, 242))
    head.save("moodDiary_moodOrWeatherBackViewHead@2x.png")

    check = Canvas(640, 144)
    check.shape(outline(rounded_rect(40, 24, 600, 120, 16), 3), MID)
    check.shape(union(rounded_rect(80, 84, 92, 100, 2), rounded_rect(100, 68, 112, 100, 2), rounded_rect(120, 52, 132, 100, 2)), MID)
    draw_text(check, "查看关联的测量数据", 350, 86, 30, MID)
    check.save("moodDiary_checkMeasurementData@2x.png")

    bubble(78, 33, "未上传", 24, True).save("moodDiary_DataNotUpload@2x.png")
    bubble(63, 25, "未上传", 20, True).save("moodDiary_calendar_noUploadExplain@2x.png")
    guide("moodDiary_relateData_guide", ["点这里关联最后一次测量数据"], 160)
    guide("moodDiary_uploadData_guide", ["点这里保存时上传日记到云端"], 240)


if __name__ == "__main__":
    main()
