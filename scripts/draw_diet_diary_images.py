#!/usr/bin/env python3
"""Draws the flat pictures of the diet and sports diary (day bar, calorie bar, kind icons, record
panel, quick-add card, month calendar, food equivalents, manual records) into resources/images
(the @2x variants). A picture another area drew already is left as it is. Run it again after
changing a picture:
    python3 scripts/draw_diet_diary_images.py
Grey pictures are tinted with the theme colour by the screens."""

import os

from flat_drawing import OUT, Canvas, circle, ellipse, outline, polygon, ring, rounded_rect, segment, union

GREY = (128, 128, 128)
LIGHT = (205, 205, 205)
WHITE = (255, 255, 255)
GREEN = (99, 201, 23)
YELLOW = (255, 192, 40)
RED = (212, 41, 51)
BROWN = (170, 110, 60)
PINK = (255, 150, 170)


def save(c, name):
    if os.path.exists(os.path.join(OUT, name + "@2x.png")):
        return
    c.save(name + "@2x.png")


def chevron(w, h, colour, left, width=5):
    c = Canvas(w, h)
    x0, x1 = (w * 0.62, w * 0.38) if left else (w * 0.38, w * 0.62)
    c.shape(union(segment(x0, h * 0.22, x1, h * 0.5, width), segment(x1, h * 0.5, x0, h * 0.78, width)), colour)
    return c


def day_arrows():
    save(chevron(60, 60, GREY, True), "dietAndSports_main_lastDay")
    save(chevron(60, 60, LIGHT, True), "dietAndSports_main_lastDay_notFound")
    save(chevron(60, 60, GREY, False), "dietAndSports_main_nextDay")
    save(chevron(60, 60, LIGHT, False), "dietAndSports_main_nextDay_notFound")
    save(chevron(22, 40, GREY, False, 4), "dietAndSports_main_arrow")
    save(chevron(14, 22, GREY, False, 3), "dietAndSports_main_tableView_arrow")
    save(chevron(88, 88, GREY, True, 6), "moodDiary_calendar_lastMonth")
    save(chevron(88, 88, LIGHT, True, 6), "moodDiary_calendar_lastMonth_notFind")
    save(chevron(88, 88, GREY, False, 6), "moodDiary_calendar_nextMonth")
    save(chevron(88, 88, LIGHT, False, 6), "moodDiary_calendar_nextMonth_notFind")


def markers():
    for name, colour in (("Green", GREEN), ("Yellow", YELLOW), ("Red", RED)):
        c = Canvas(126, 66)
        c.shape(union(rounded_rect(2, 2, 124, 50, 12), polygon([(50, 48), (76, 48), (63, 64)])), colour)
        save(c, "dietAndSports_main_showValue" + name)
    for name, colour in (("red", RED), ("yellow", YELLOW), ("green", GREEN)):
        c = Canvas(36, 36)
        c.shape(circle(18, 18, 17), WHITE)
        c.shape(circle(18, 18, 13), colour)
        save(c, "dietAndSports_main_" + name + "Circle")


def kind_icons():
    def icon(name, *shapes):
        c = Canvas(58, 58)
        for s in shapes:
            c.shape(s, GREY)
        save(c, "dietAndSports_main_" + name)

    icon("breakfast", outline(rounded_rect(10, 18, 40, 50, 6), 4), ring(44, 32, 7, 4), segment(18, 6, 18, 13, 3),
         segment(28, 6, 28, 13, 3))
    icon("morningTea", outline(rounded_rect(14, 24, 38, 48, 5), 4), ring(42, 35, 6, 3), segment(8, 52, 50, 52, 3))
    icon("lunch", outline(ellipse(29, 34, 22, 14), 4), segment(7, 30, 51, 30, 4), segment(20, 8, 26, 22, 3))
    icon("afternoonTea", outline(polygon([(8, 46), (50, 46), (29, 12)]), 4), segment(14, 36, 44, 36, 3))
    icon("dinner", ring(29, 29, 16, 4), segment(8, 10, 8, 48, 3), segment(50, 10, 50, 48, 3))
    icon("supper", outline(circle(29, 29, 20), 4), circle(38, 22, 14))
    icon("aerobicExercise", circle(34, 10, 6), segment(32, 18, 26, 34, 5), segment(26, 34, 16, 50, 4),
         segment(26, 34, 38, 48, 4), segment(30, 24, 42, 28, 4), segment(30, 24, 18, 26, 4))
    icon("anaerobicExercise", segment(14, 29, 44, 29, 4), rounded_rect(6, 16, 14, 42, 2), rounded_rect(44, 16, 52, 42, 2))


def panel_pieces():
    c = Canvas(380, 744)
    c.shape(rounded_rect(0, 0, 380, 744, 12), (238, 238, 238))
    c.shape(rounded_rect(4, 0, 380, 744, 10), WHITE)
    save(c, "dietAndSports_main_tableViewBackView")
    c = Canvas(48, 78)
    c.shape(rounded_rect(0, 0, 48, 78, 8), (245, 245, 245))
    c.shape(union(segment(18, 24, 30, 39, 4), segment(30, 39, 18, 54, 4)), GREY)
    save(c, "dietAndSports_main_back")
    c = Canvas(50, 70)
    c.shape(ring(25, 35, 17, 3), GREY)
    c.shape(union(segment(25, 25, 25, 45, 3), segment(15, 35, 35, 35, 3)), GREY)
    save(c, "dietAndSports_main_add")
    # The bin fills its picture: a post row scales it into a 16-point strip.
    c = Canvas(48, 52)
    c.shape(outline(rounded_rect(10, 12, 38, 50, 4), 4), WHITE)
    c.shape(union(segment(4, 8, 44, 8, 4), segment(18, 2, 30, 2, 4), segment(20, 20, 20, 40, 3),
                  segment(28, 20, 28, 40, 3)), WHITE)
    save(c, "dietAndSports_main_quickAddDelete")
    c = Canvas(220, 10)
    c.shape(rounded_rect(0, 6, 220, 9, 1), LIGHT)
    save(c, "common_showView_searchBox")
    c = Canvas(48, 48)
    c.shape(ring(24, 24, 18, 3), GREY)
    c.shape(union(segment(24, 14, 24, 34, 3), segment(14, 24, 34, 24, 3)), GREY)
    save(c, "dietAndSport_common_addOneRecord")


def calendar_pieces():
    c = Canvas(44, 44)
    c.shape(outline(rounded_rect(6, 10, 38, 38, 4), 3), WHITE)
    c.shape(union(segment(6, 18, 38, 18, 3), segment(15, 5, 15, 12, 3), segment(29, 5, 29, 12, 3)), WHITE)
    save(c, "moodDiary_calendar")
    c = Canvas(44, 44)
    for y in (12, 22, 32):
        c.shape(union(segment(16, y, 38, y, 3), circle(9, y, 2.5)), WHITE)
    save(c, "moodDiary_list")
    c = Canvas(40, 34)
    c.shape(union(segment(8, 18, 16, 27, 5), segment(16, 27, 32, 7, 5)), GREEN)
    save(c, "fitnessMethod_calendar_oneDayPlanDone")
    c = Canvas(40, 34)
    c.shape(union(segment(10, 6, 30, 28, 5), segment(30, 6, 10, 28, 5)), RED)
    save(c, "fitnessMethod_calendar_oneDayPlanNotDone")


def foods():
    c = Canvas(60, 56)
    c.shape(circle(30, 28, 14), PINK)
    c.shape(union(polygon([(16, 28), (4, 18), (4, 38)]), polygon([(44, 28), (56, 18), (56, 38)])), PINK)
    save(c, "fitnessMethod_food_sweet")
    c = Canvas(60, 56)
    c.shape(polygon([(18, 24), (42, 24), (30, 54)]), BROWN)
    c.shape(circle(30, 20, 12), PINK)
    save(c, "fitnessMethod_food_icecream")
    c = Canvas(60, 56)
    c.shape(ellipse(26, 24, 18, 15), BROWN)
    c.shape(union(segment(36, 34, 50, 48, 6), circle(52, 50, 4)), (240, 230, 210))
    save(c, "fitnessMethod_food_chicken")
    c = Canvas(60, 56)
    c.shape(rounded_rect(8, 26, 52, 52, 4), PINK)
    c.shape(rounded_rect(8, 20, 52, 28, 3), WHITE)
    c.shape(circle(30, 14, 5), RED)
    save(c, "fitnessMethod_food_cake")


if __name__ == "__main__":
    day_arrows()
    markers()
    kind_icons()
    panel_pieces()
    calendar_pieces()
    foods()
