#!/usr/bin/env python3
"""Draws the flat pictures of the 21-day plan pages (calendar cells and marks, day-view badges,
food pictures and section icons, the phase report's badge, bars, chart cards and points) into
resources/images (the @2x variants). Run it again after changing a picture:
    python3 scripts/draw_plan_images.py"""

from flat_drawing import Canvas, circle, ellipse, outline, polygon, ring, rounded_rect, segment, union
from flat_text import draw_text

WHITE = (255, 255, 255)
PINK = (255, 80, 155)
ROSE = (255, 80, 115)
PAST = (255, 226, 236)
FUTURE = (244, 244, 244)
GREEN = (98, 201, 22)
RED = (236, 35, 36)
GREY = (170, 170, 170)
BLUE = (8, 152, 255)
LIME = (197, 233, 50)
ORANGE = (255, 120, 92)
SKY = (0, 143, 248)
RUST = (186, 59, 0)
TEAL = (122, 219, 214)
BROWN = (150, 90, 50)
YELLOW = (250, 200, 60)


def save(c, name):
    c.save(name + "@2x.png")


def cell(name, fill):
    c = Canvas(90, 76)
    c.shape(rounded_rect(0, 0, 90, 76, 10), fill)
    save(c, name)


def tick(name, color, done):
    c = Canvas(40, 34)
    if done:
        c.shape(union(segment(8, 18, 17, 27, 5), segment(17, 27, 33, 7, 5)), color)
    else:
        c.shape(union(segment(10, 6, 30, 28, 5), segment(30, 6, 10, 28, 5)), color)
    save(c, name)


def sign(name, fill):
    c = Canvas(42, 36)
    c.shape(rounded_rect(0, 0, 42, 36, 6), fill)
    save(c, name)


def badge(name, color, words):
    """The day view's state badge: a pill of the state's colour that names the state."""
    c = Canvas(150, 32)
    c.shape(rounded_rect(0, 0, 150, 32, 16), color)
    draw_text(c, words, 75, 23, 20, WHITE)
    save(c, name)


def sweet():
    c = Canvas(56, 56)
    c.shape(polygon([(6, 20), (16, 28), (6, 36)]), ROSE)
    c.shape(polygon([(50, 20), (40, 28), (50, 36)]), ROSE)
    c.shape(ellipse(28, 28, 14, 11), PINK)
    c.shape(segment(22, 22, 34, 34, 3), WHITE)
    save(c, "fitnessMethod_food_sweet")


def icecream():
    c = Canvas(56, 56)
    c.shape(polygon([(16, 26), (40, 26), (28, 54)]), YELLOW)
    c.shape(circle(28, 20, 13), (255, 170, 200))
    c.shape(circle(22, 16, 3), WHITE)
    save(c, "fitnessMethod_food_icecream")


def chicken():
    c = Canvas(56, 56)
    c.shape(ellipse(24, 24, 17, 14), (215, 140, 60))
    c.shape(segment(34, 34, 48, 48, 6), (245, 230, 210))
    c.shape(circle(49, 49, 5), (245, 230, 210))
    save(c, "fitnessMethod_food_chicken")


def cake():
    c = Canvas(56, 56)
    c.shape(rounded_rect(8, 26, 48, 50, 4), (250, 220, 170))
    c.shape(rounded_rect(8, 22, 48, 30, 4), PINK)
    c.shape(segment(28, 8, 28, 20, 3), ROSE)
    c.shape(circle(28, 7, 3), YELLOW)
    save(c, "fitnessMethod_food_cake")


def section_icon(number, draw):
    c = Canvas(52, 52)
    c.shape(circle(26, 26, 24), WHITE)
    draw(c)
    save(c, "fitnessMethod_showFitnessMethod_%d" % number)


def plan_badge():
    c = Canvas(160, 160)
    c.shape(circle(80, 80, 78), (255, 236, 226))
    c.shape(outline(circle(80, 80, 72), 4), ORANGE)
    save(c, "fitnessMethod_planBackView")


def long_box():
    c = Canvas(510, 36)
    c.shape(outline(rounded_rect(1, 1, 509, 35, 17), 2), (235, 235, 235))
    save(c, "fitnessMethod_longBox")


def chart_card(name, color):
    c = Canvas(272, 122)
    c.shape(rounded_rect(0, 0, 272, 122, 10), color)
    save(c, name)


def chart_point(name, fill):
    c = Canvas(60, 60)
    c.shape(circle(30, 30, 8), WHITE)
    c.shape(circle(30, 30, 6), fill)
    save(c, name)


def standard_display():
    c = Canvas(80, 96)
    for row, color in enumerate((LIME, ORANGE, SKY, RUST)):
        c.shape(rounded_rect(6, 8 + row * 22, 22, 22 + row * 22, 3), color)
        c.shape(segment(30, 15 + row * 22, 72, 15 + row * 22, 3), GREY)
    save(c, "fitnessMethod_standardDisplay")


def coordinate():
    c = Canvas(280, 210)
    c.shape(segment(20, 6, 20, 200, 2), GREY)
    c.shape(segment(20, 200, 274, 200, 2), GREY)
    c.shape(polygon([(14, 14), (20, 2), (26, 14)]), GREY)
    c.shape(polygon([(266, 194), (278, 200), (266, 206)]), GREY)
    save(c, "fitnessMethod_coordinate")


def histogram(name, color):
    c = Canvas(30, 40)
    c.shape(rounded_rect(0, 0, 30, 40, 6), color)
    save(c, name)


def arrow_button(name, left):
    c = Canvas(70, 70)
    c.shape(circle(35, 35, 33), (0, 0, 0), alpha=0.25)
    if left:
        c.shape(union(segment(40, 20, 26, 35, 5), segment(26, 35, 40, 50, 5)), WHITE)
    else:
        c.shape(union(segment(30, 20, 44, 35, 5), segment(44, 35, 30, 50, 5)), WHITE)
    save(c, name)


if __name__ == "__main__":
    cell("fitnessMethod_calendar_hasPassedDay", PAST)
    cell("fitnessMethod_calendar_notPassedDay", FUTURE)
    tick("fitnessMethod_calendar_oneDayPlanDone", GREEN, True)
    tick("fitnessMethod_calendar_oneDayPlanNotDone", RED, False)
    sign("fitnessMethod_calendar_hasPassedSign", PAST)
    sign("fitnessMethod_calendar_notPassedSign", FUTURE)
    badge("fitnessMethod_plansToComplete", GREEN, "达成计划")
    badge("fitnessMethod_planFinished", RED, "热量超标")
    badge("fitnessMethod_inThePlanned", BLUE, "今日进行中")
    badge("fitnessMethod_notInThePlanned", GREY, "暂无记录")
    sweet()
    icecream()
    chicken()
    cake()
    section_icon(1, lambda c: c.shape(outline(rounded_rect(14, 14, 38, 38, 4), 3), BLUE))
    section_icon(2, lambda c: c.shape(union(segment(18, 12, 18, 40, 3), segment(32, 12, 32, 40, 3)), GREEN))
    section_icon(3, lambda c: c.shape(ring(26, 26, 10, 3), ORANGE))
    plan_badge()
    long_box()
    chart_card("fitnessMethod_phaseAnalysis_weightLineChartBack", TEAL)
    chart_card("fitnessMethod_phaseAnalysis_fatRateLineChartBack", ORANGE)
    chart_point("fitnessMethod_phaseAnalysis_chartPoint", (200, 200, 200))
    chart_point("fitnessMethod_phaseAnalysis_chartPoint_selected", (255, 60, 60))
    standard_display()
    coordinate()
    histogram("fitnessMethod_phaseAnalysis_expectIntakeHistogram", LIME)
    histogram("fitnessMethod_phaseAnalysis_actualIntakeHistogram", ORANGE)
    histogram("fitnessMethod_phaseAnalysis_expectConsumeHistogram", SKY)
    histogram("fitnessMethod_phaseAnalysis_actualConsumeHistogram", RUST)
    arrow_button("fitnessMethod_theLeftButton", True)
    arrow_button("fitnessMethod_theRightButton", False)
