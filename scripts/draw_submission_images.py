#!/usr/bin/env python3
"""Draws the flat pictures of the food and sport submission forms into resources/images (the @2x
variants): the required mark, the picture placeholder and the three heat-grade lights. Run it
again after changing a picture:
    python3 scripts/draw_submission_images.py"""

from flat_drawing import Canvas, circle, outline, ring, rounded_rect, segment, union

RED = (255, 102, 102)
GREY = (170, 170, 170)
LIGHT = (225, 225, 225)
WHITE = (255, 255, 255)
LIGHTS = {"green": (99, 201, 23), "yellow": (255, 192, 40), "red": (212, 41, 51)}


def required():
    c = Canvas(16, 16)
    for a, b in (((8, 2), (8, 14)), ((3, 5), (13, 11)), ((3, 11), (13, 5))):
        c.shape(segment(a[0], a[1], b[0], b[1], 2.4), RED)
    c.save("dietAndSport_common_required@2x.png")


def upload_image():
    c = Canvas(160, 160)
    c.shape(circle(80, 80, 79), LIGHT)
    c.shape(outline(rounded_rect(42, 56, 118, 110, 8), 5), GREY)
    c.shape(rounded_rect(62, 46, 98, 60, 4), GREY)
    c.shape(ring(80, 83, 15, 5), GREY)
    c.shape(union(segment(80, 122, 80, 138, 5), segment(72, 130, 88, 130, 5)), GREY)
    c.save("dietAndSport_common_uploadImage@2x.png")


def light(name, color):
    c = Canvas(44, 44)
    c.shape(circle(22, 22, 20), color)
    c.shape(circle(16, 15, 5), WHITE)
    c.save("dietAndSport_common_%sLight@2x.png" % name)


if __name__ == "__main__":
    required()
    upload_image()
    for name, color in LIGHTS.items():
        light(name, color)
