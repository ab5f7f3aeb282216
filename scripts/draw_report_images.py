#!/usr/bin/env python3
"""Draws the flat pictures of the analysis report and the deep assessment into resources/images (the @2x variants; sizes
below in points): row icons, reminder pills, section marks and header, the expand arrows, the
explanation panel's background and its grade bars, the service tab's tiles. Standard library only.
    python3 scripts/draw_report_images.py
Row icons are drawn in a mid grey: the page tints them with the theme colour by luminosity."""

from flat_drawing import Canvas, circle, ring, rounded_rect, segment, union
from flat_text import draw_text
import indicator_icons

S = 2  # pixels per point
WHITE = (255, 255, 255)
MID = (128, 128, 128)
LIGHT_BLUE = (90, 180, 240)
PURPLE = (151, 88, 160)
GREEN = (89, 184, 23)
YELLOW = (255, 192, 40)
ORANGE = (255, 163, 61)
RED = (235, 70, 60)


def chevron(name, up):
    c = Canvas(22 * S, 22 * S)
    y0, y1 = (14, 8) if up else (8, 14)
    c.shape(union(segment(6 * S, y0 * S, 11 * S, y1 * S, 2 * S), segment(11 * S, y1 * S, 16 * S, y0 * S, 2 * S)),
            (170, 170, 170))
    c.save(name)


def pill(name, text, color):
    c = Canvas(61 * S, 17 * S)
    c.shape(rounded_rect(0, 0, 61 * S, 17 * S, 8.5 * S), color)
    draw_text(c, text, 30.5 * S, 12.5 * S, 11 * S, WHITE)
    c.save(name)


def mark(name, color, sign):
    c = Canvas(23 * S, 23 * S)
    c.shape(circle(11.5 * S, 11.5 * S, 9 * S), color)
    draw_text(c, sign, 11.5 * S, 16 * S, 12 * S, WHITE)
    c.save(name)


def bar(name, colors, width):
    c = Canvas(width * S, 20 * S)
    step = width / len(colors)
    for i, color in enumerate(colors):
        left, right = i * step * S, (i + 1) * step * S
        c.shape(rounded_rect(left, 6 * S, right, 14 * S, 0), color)
    c.save(name)


def icon(name, pictogram):
    c = Canvas(26 * S, 26 * S)
    c.shape(ring(13 * S, 13 * S, 11.5 * S, 1.5 * S), MID)
    pictogram(c, 13 * S, 13 * S, 8.6 * S, MID)
    c.save(name)


def grade_mark(name, color):
    # A drop pointing down at the bar.
    c = Canvas(8 * S, 11 * S)
    c.shape(union(circle(4 * S, 4 * S, 3.8 * S), segment(4 * S, 4 * S, 4 * S, 10.5 * S, 1.6 * S)), color)
    c.save(name)


def figure(c, cx, top, height, width, color):
    """A standing person: head, body of the given width, legs."""
    head = height * 0.16
    c.shape(circle(cx, top + head, head), color)
    body_top, body_bottom = top + head * 2.3, top + height * 0.66
    c.shape(rounded_rect(cx - width / 2, body_top, cx + width / 2, body_bottom, width * 0.3), color)
    leg = max(width * 0.18, 1.5 * S)
    for side in (-1, 1):
        x = cx + side * width * 0.22
        c.shape(segment(x, body_bottom - leg, x, top + height - leg / 2, leg), color)


# Body types by name: how wide the figure is and whether it looks muscular.
BODY_FIGURES = [("leanType", 0.34, False), ("lackMovementType", 0.44, False), ("lnvisibleObesity", 0.52, False),
                ("leanMuscleType", 0.40, True), ("standardType", 0.46, False), ("obesityType", 0.70, False),
                ("smallObesityType", 0.60, False), ("standardTypeMuscle", 0.52, True), ("veryMuscular", 0.62, True)]
# The deep assessment's grid, cell by cell: which figure each cell shows.
GRID_FIGURES = ["lnvisibleObesity", "smallObesityType", "obesityType", "leanMuscleType", "standardType",
                "veryMuscular", "leanType", "standardTypeMuscle", "lackMovementType"]


def body_figure(name, width_share, muscular, w, h, color):
    c = Canvas(w * S, h * S)
    figure(c, w * S / 2, 1 * S, (h - 2) * S, w * S * width_share, color)
    if muscular:
        c.erase(segment(w * S * 0.3, h * S * 0.42, w * S * 0.7, h * S * 0.42, 0.8 * S))
    return c


def main():
    chevron("analysisReport_expand@2x.png", up=False)
    chevron("analysisReport_packup@2x.png", up=True)
    for name, text, color in [("standard", "标准", GREEN), ("partialLow", "偏低", LIGHT_BLUE),
                              ("partialHigh", "偏高", ORANGE), ("seriousShortAge", "严重不足", PURPLE),
                              ("seriousExceedStandard", "严重超标", RED), ("partialLean", "偏瘦", LIGHT_BLUE),
                              ("partialFat", "偏胖", ORANGE), ("obesity", "肥胖", RED),
                              ("unstandard", "不达标", ORANGE)]:
        pill("analysisReport_remindIcon_%s@2x.png" % name, text, color)
    mark("analysisReport_advancedMark@2x.png", RED, "V")
    mark("analysisReport_unStandardMark@2x.png", ORANGE, "!")
    mark("analysisReport_standardMark@2x.png", GREEN, "✓")
    header = Canvas(320 * S, 26 * S, fill=(238, 238, 238))
    header.save("analysisReport_header@2x.png")
    back = Canvas(320 * S, 100 * S, fill=(243, 243, 243))
    back.save("analysisReport_expandBackView@2x.png")
    bar("analysisReport_gradeWeight@2x.png", [PURPLE, LIGHT_BLUE, GREEN, YELLOW, RED], 250)
    bar("analysisReport_gradeThree@2x.png", [LIGHT_BLUE, GREEN, ORANGE], 150)
    bar("analysisReport_gradeFatRate@2x.png", [LIGHT_BLUE, GREEN, YELLOW, RED], 200)
    bar("analysisReport_gradeVisceralFat@2x.png", [GREEN, YELLOW, RED], 150)
    bar("analysisReport_gradeTwo@2x.png", [ORANGE, GREEN], 100)
    bar("analysisReport_gradeTwoWHR@2x.png", [GREEN, ORANGE], 100)
    for key, pictogram in indicator_icons.REPORT.items():
        icon("analysisReport_%s@2x.png" % key, pictogram)
    c = Canvas(75 * S, 40 * S)
    c.shape(rounded_rect(0, 0, 75 * S, 40 * S, 6 * S), MID)
    c.save("deepinReport_weight_btn_bg@2x.png")
    c = Canvas(100 * S, 100 * S)
    # A thin rim, so that a six-character verdict fits inside it.
    c.shape(ring(50 * S, 50 * S, 47.5 * S, 3 * S), MID)
    c.shape(circle(50 * S, 50 * S, 45 * S), MID, alpha=0.15)
    c.save("deepinReport_muscle_status_bg@2x.png")
    # The service tab's buttons: a coloured tile with the service's first character.
    for name, sign, color in [("analysisReport", "析", (8, 152, 255)), ("chart", "势", (89, 184, 23)),
                              ("history", "史", (255, 163, 61)), ("fitnessMethod", "21", (235, 70, 60)),
                              ("moodDiary", "心", (151, 88, 160)), ("dietAndSport", "食", (36, 176, 201)),
                              ("setGoal", "标", (232, 190, 60))]:
        c = Canvas(80 * S, 80 * S)
        c.shape(rounded_rect(4 * S, 4 * S, 76 * S, 76 * S, 16 * S), color)
        draw_text(c, sign, 40 * S, 52 * S, 34 * S, WHITE)
        c.save("Analysis_%s@2x.png" % name)
    c = Canvas(15 * S, 15 * S)
    c.shape(circle(7.5 * S, 7.5 * S, 7 * S), MID)
    draw_text(c, "!", 7.5 * S, 12 * S, 11 * S, WHITE)
    c.save("analysisReport_exclamationMark@2x.png")
    for word, color in [("lightBlue", LIGHT_BLUE), ("purple", PURPLE), ("green", GREEN), ("yellow", YELLOW),
                        ("red", RED)]:
        grade_mark("analysisReport_gradeMark_%s@2x.png" % word, color)
    for name, width_share, muscular in BODY_FIGURES:
        body_figure(name, width_share, muscular, 26, 54, (90, 90, 90)).save("analysisReport_%s@2x.png" % name)
    shares = {name: (width_share, muscular) for name, width_share, muscular in BODY_FIGURES}
    for i, name in enumerate(GRID_FIGURES):
        width_share, muscular = shares[name]
        body_figure(name, width_share, muscular, 30, 44, (180, 180, 180)).save("deepinReport_figure_level_%d@2x.png" % i)
    # Deep assessment: status discs (tinted per verdict), level rows, the fat scale and its pointer.
    c = Canvas(40 * S, 40 * S)
    c.shape(circle(20 * S, 20 * S, 19 * S), PURPLE)
    c.save("deepinReport_nutrition_level@2x.png")
    c = Canvas(40 * S, 40 * S)
    c.shape(ring(20 * S, 20 * S, 18.5 * S, 1.5 * S), (204, 204, 204))
    c.save("deepinReport_nutrition_level_normal@2x.png")
    c = Canvas(140 * S, 8 * S)
    for i, color in enumerate([PURPLE, GREEN, ORANGE]):
        c.shape(rounded_rect(i * 46.67 * S, 1 * S, (i + 1) * 46.67 * S, 7 * S, 0), color)
    c.save("deepinReport_fat_level@2x.png")
    c = Canvas(12 * S, 15 * S)
    c.shape(union(segment(6 * S, 13.5 * S, 1.5 * S, 4 * S, 2.5 * S), segment(6 * S, 13.5 * S, 10.5 * S, 4 * S, 2.5 * S),
                  segment(1.5 * S, 3 * S, 10.5 * S, 3 * S, 2.5 * S)), MID)
    c.save("deepinReport_fat_indicator@2x.png")
    # Waist-hip shapes: pear (wide hips), balanced, apple (wide waist).
    for i, (waist, hip) in enumerate([(6, 12), (7, 9), (12, 8)]):
        c = Canvas(30 * S, 30 * S)
        c.shape(circle(15 * S, 6 * S, 4 * S), (90, 90, 90))
        c.shape(union(rounded_rect((15 - waist) * S, 11 * S, (15 + waist) * S, 19 * S, 3 * S),
                      rounded_rect((15 - hip) * S, 18 * S, (15 + hip) * S, 28 * S, 4 * S)), (90, 90, 90))
        c.save("deepinReport_fat_hip_level_%d@2x.png" % i)
    for level, (word, color) in enumerate([("优", GREEN), ("良", (36, 176, 201)), ("中", ORANGE), ("差", RED)]):
        c = Canvas(100 * S, 100 * S)
        # Drawn towards the right: the score's last characters reach into the picture's left part.
        c.shape(ring(64 * S, 50 * S, 34 * S, 4 * S), color)
        c.shape(circle(64 * S, 50 * S, 27 * S), color)
        draw_text(c, word, 64 * S, 61 * S, 30 * S, WHITE)
        c.save("deepinReport_health_assessment_level_%d@2x.png" % level)
    # The logo stamped on shared reports, and the bar's share button.
    c = Canvas(110 * S, 25 * S)
    c.shape(rounded_rect(0, 0, 110 * S, 25 * S, 12.5 * S), (255, 255, 255), alpha=0.85)
    draw_text(c, "Quenvar 轻维", 55 * S, 18 * S, 14 * S, (8, 152, 255))
    c.save("common_shareLog@2x.png")
    c = Canvas(22 * S, 22 * S)
    c.shape(union(circle(16 * S, 5 * S, 3 * S), circle(6 * S, 11 * S, 3 * S), circle(16 * S, 17 * S, 3 * S),
                  segment(6 * S, 11 * S, 16 * S, 5 * S, 1.5 * S), segment(6 * S, 11 * S, 16 * S, 17 * S, 1.5 * S)), WHITE)
    c.save("navigationBar_share@2x.png")


if __name__ == "__main__":
    main()
