#!/usr/bin/env python3
"""Draws the flat pictures of the analysis report and the deep assessment into resources/images (the @2x variants; sizes
below in points): row icons, reminder pills, section marks and header, the expand arrows, the
explanation panel's background and its grade bars, the service tab's tiles. Standard library only.
    python3 scripts/draw_report_images.py
Row icons are drawn in a mid grey: the page tints them with the theme colour by luminosity."""

from flat_drawing import Canvas, circle, ring, rounded_rect, segment, union
from flat_text import draw_text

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


def icon(name, letter):
    c = Canvas(26 * S, 26 * S)
    c.shape(ring(13 * S, 13 * S, 11.5 * S, 1.5 * S), MID)
    draw_text(c, letter, 13 * S, 18 * S, 13 * S, MID)
    c.save(name)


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
    for key, letter in [("weight", "W"), ("BMI", "B"), ("fatRate", "F"), ("skeletalMuscle", "S"),
                        ("visceralFatLevel", "V"), ("basalMetabolicRate", "M"), ("waterContent", "H"),
                        ("boneMass", "G"), ("bodyAge", "A"), ("subcutaneousFatRate", "P"), ("waistHipRatio", "R"),
                        ("protein", "N"), ("muscleMass", "U"), ("toFatWeight", "L"), ("bodyType", "T")]:
        icon("analysisReport_%s@2x.png" % key, letter)
    c = Canvas(75 * S, 40 * S)
    c.shape(rounded_rect(0, 0, 75 * S, 40 * S, 6 * S), MID)
    c.save("deepinReport_weight_btn_bg@2x.png")
    c = Canvas(100 * S, 100 * S)
    c.shape(ring(50 * S, 50 * S, 45 * S, 6 * S), MID)
    c.shape(circle(50 * S, 50 * S, 38 * S), MID, alpha=0.15)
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


if __name__ == "__main__":
    main()
