#!/usr/bin/env python3
"""Draws the flat pictures of the 21-day plan's start page, base-measurement chooser and day
editor (row icons, the start button, the chooser's frame and marks, the meal wheel with its
pointer, the exercise switches and the record table's head) into resources/images (the @2x
variants). Run it again after changing a picture:
    python3 scripts/draw_plan_editor_images.py"""

import math

from flat_drawing import Canvas, circle, outline, polygon, ring, rounded_rect, segment, union

WHITE = (255, 255, 255)
INK = (60, 60, 60)
PINK = (255, 80, 155)
ROSE = (255, 102, 102)
PALE = (236, 236, 236)
MEAL_COLOURS = [(255, 214, 170), (255, 236, 178), (214, 240, 190), (190, 226, 246), (220, 206, 246), (250, 200, 214)]


def save(c, name):
    c.save(name + "@2x.png")


def row_icon(name, draw):
    c = Canvas(60, 60)
    c.shape(outline(circle(30, 30, 26), 4), INK)
    draw(c)
    save(c, name)


def start_button():
    c = Canvas(200, 200)
    c.shape(circle(100, 100, 96), ROSE)
    c.shape(ring(100, 100, 80, 6), WHITE)
    c.shape(polygon([(82, 62), (82, 138), (142, 100)]), WHITE)
    save(c, "fitnessMethod_startThePlan")


def chooser_frame():
    c = Canvas(560, 560)
    c.shape(rounded_rect(0, 0, 560, 560, 10), WHITE)
    c.shape(rounded_rect(0, 0, 560, 60, 10), INK)
    c.shape(rounded_rect(0, 40, 560, 60, 0), INK)
    save(c, "fitnessMethod_chooseMeasurementData_chooseDataTableViewBack")


def selected_circle():
    c = Canvas(46, 46)
    c.shape(circle(23, 23, 21), ROSE)
    c.shape(union(segment(13, 24, 20, 31, 4), segment(20, 31, 33, 15, 4)), WHITE)
    save(c, "fitnessMethod_chooseMeasurementData_selectedCircle")


def report_icon():
    c = Canvas(60, 60)
    c.shape(outline(rounded_rect(14, 8, 46, 52, 4), 4), INK)
    for y in (20, 30, 40):
        c.shape(segment(21, y, 39, y, 3), INK)
    save(c, "fitnessMethod_chooseMeasurementData_checkAnalysisReport")


def pointer():
    c = Canvas(60, 60)
    c.shape(circle(30, 36, 16), ROSE)
    c.shape(polygon([(30, 2), (18, 28), (42, 28)]), ROSE)
    c.shape(circle(30, 36, 7), WHITE)
    save(c, "fitnessMethod_pointingToTheIcon")


def sport_highlight():
    c = Canvas(120, 150)
    c.shape(rounded_rect(0, 0, 120, 150, 16), (255, 226, 236))
    save(c, "fitnessMethod_sportBackgroundPic")


def aerobic():
    c = Canvas(100, 100)
    c.shape(circle(50, 50, 46), (120, 200, 240))
    c.shape(circle(56, 22, 8), WHITE)
    c.shape(union(segment(52, 34, 44, 58, 7), segment(44, 58, 58, 78, 7), segment(44, 58, 30, 76, 7),
                  segment(50, 42, 66, 52, 6), segment(50, 42, 34, 46, 6)), WHITE)
    save(c, "fitnessMethod_aerobicExercise")


def anaerobic():
    c = Canvas(100, 100)
    c.shape(circle(50, 50, 46), (250, 160, 120))
    c.shape(segment(24, 50, 76, 50, 6), WHITE)
    for x in (26, 74):
        c.shape(rounded_rect(x - 7, 34, x + 7, 66, 3), WHITE)
    save(c, "fitnessMethod_anaerobicExercise")


def wheel():
    size = 400
    centre = size / 2
    radius = 196
    c = Canvas(size, size)
    for meal, colour in enumerate(MEAL_COLOURS):
        # Meal i centred i sixths of a turn clockwise from the top.
        middle = -90 + meal * 60
        points = [(centre, centre)]
        for step in range(13):
            angle = math.radians(middle - 30 + step * 5)
            points.append((centre + radius * math.cos(angle), centre + radius * math.sin(angle)))
        # Convex slices: each sixth is split in two halves.
        c.shape(polygon(points[:8]), colour)
        c.shape(polygon([points[0]] + points[7:]), colour)
    c.shape(outline(circle(centre, centre, radius), 4), WHITE)
    for meal in range(6):
        angle = math.radians(-60 + meal * 60)
        c.shape(segment(centre, centre, centre + radius * math.cos(angle), centre + radius * math.sin(angle), 4), WHITE)
    c.shape(circle(centre, centre, 46), WHITE)
    save(c, "fitnessMethod_rotaryTable")


def table_head():
    c = Canvas(560, 60)
    c.shape(rounded_rect(0, 0, 560, 60, 8), INK)
    save(c, "fitnessMethod_dietandsportTableHeadBackgroundPic")


if __name__ == "__main__":
    row_icon("fitnessMethod_chooseUserPlan", lambda c: c.shape(union(segment(20, 24, 40, 24, 4), segment(20, 36, 40, 36, 4)), INK))
    row_icon("fitnessMethod_chooseWorkPlan", lambda c: c.shape(outline(rounded_rect(18, 22, 42, 42, 3), 4), INK))
    row_icon("fitnessMethod_chooseDataPlan", lambda c: c.shape(union(segment(20, 40, 20, 30, 4), segment(30, 40, 30, 20, 4),
                                                                        segment(40, 40, 40, 26, 4)), INK))
    start_button()
    chooser_frame()
    selected_circle()
    report_icon()
    pointer()
    sport_highlight()
    aerobic()
    anaerobic()
    wheel()
    table_head()
