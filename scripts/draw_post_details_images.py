#!/usr/bin/env python3
"""Draws the flat pictures of a post's details, its comment bar and the publish screen into
resources/images (the @2x variants, sizes below in points). Standard library only:
    python3 scripts/draw_post_details_images.py
Icons the screens tint with the theme colour are drawn in greys."""

from flat_drawing import Canvas, circle, outline, polygon, rounded_rect, segment, union

GREY = (128, 128, 128)
LIGHT = (210, 210, 210)
WHITE = (255, 255, 255)
RED = (240, 80, 60)


def save(name, w, h, draw, scale=2):
    c = Canvas(w * scale, h * scale)
    draw(c, w * scale, h * scale)
    c.save(name)


def chevron(down):
    def draw(c, w, h):
        top, bottom = (h * 0.35, h * 0.65) if down else (h * 0.65, h * 0.35)
        c.shape(segment(w * 0.2, top, w * 0.5, bottom, h * 0.12), GREY)
        c.shape(segment(w * 0.5, bottom, w * 0.8, top, h * 0.12), GREY)
    return draw


def picture_button(c, w, h):
    c.shape(outline(rounded_rect(w * 0.08, h * 0.18, w * 0.92, h * 0.82, h * 0.1), h * 0.08), GREY)
    c.shape(polygon([(w * 0.18, h * 0.72), (w * 0.42, h * 0.4), (w * 0.6, h * 0.62), (w * 0.7, h * 0.5),
                     (w * 0.84, h * 0.72)]), GREY)
    c.shape(circle(w * 0.7, h * 0.34, h * 0.08), GREY)


def smile(c, w, h):
    c.shape(outline(circle(w / 2, h / 2, w * 0.42), w * 0.08), GREY)
    c.shape(circle(w * 0.36, h * 0.4, w * 0.06), GREY)
    c.shape(circle(w * 0.64, h * 0.4, w * 0.06), GREY)
    c.shape(segment(w * 0.32, h * 0.62, w * 0.5, h * 0.72, w * 0.07), GREY)
    c.shape(segment(w * 0.5, h * 0.72, w * 0.68, h * 0.62, w * 0.07), GREY)


def picture_frame(c, w, h):
    c.shape(rounded_rect(0, 0, w, h * 0.94, w * 0.06), WHITE)
    c.shape(outline(rounded_rect(w * 0.01, h * 0.01, w * 0.99, h * 0.93, w * 0.06), w * 0.02), LIGHT)
    c.shape(polygon([(w * 0.42, h * 0.93), (w * 0.58, h * 0.93), (w * 0.5, h)]), LIGHT)


def remove(c, w, h):
    c.shape(circle(w / 2, h / 2, w * 0.46), RED)
    c.shape(segment(w * 0.32, h * 0.32, w * 0.68, h * 0.68, w * 0.1), WHITE)
    c.shape(segment(w * 0.68, h * 0.32, w * 0.32, h * 0.68, w * 0.1), WHITE)


def add_tile(c, w, h):
    c.shape(outline(rounded_rect(w * 0.02, h * 0.02, w * 0.98, h * 0.98, w * 0.04), w * 0.015), LIGHT)
    c.shape(segment(w * 0.5, h * 0.3, w * 0.5, h * 0.7, w * 0.03), LIGHT)
    c.shape(segment(w * 0.3, h * 0.5, w * 0.7, h * 0.5, w * 0.03), LIGHT)


def remind(c, w, h):
    c.shape(outline(circle(w / 2, h / 2, w * 0.42), w * 0.1), GREY)
    c.shape(segment(w * 0.5, h * 0.26, w * 0.5, h * 0.56, w * 0.1), GREY)
    c.shape(circle(w * 0.5, h * 0.72, w * 0.07), GREY)


def main():
    save("postsDetails_expand@2x.png", 14, 14, chevron(True))
    save("postsDetails_packup@2x.png", 14, 14, chevron(False))
    save("zazAzozuv_common_commentBar_chooseImage@2x.png", 22, 22, picture_button)
    save("zazAzozuv_common_chooseExpression@2x.png", 22, 22, smile)
    save("zazAzozuv_common_commentBar_showImage@2x.png", 80, 85, picture_frame)
    save("zazAzozuv_common_removeImage@2x.png", 20, 20, remove)
    save("zazAzozuv_common_addImages@2x.png", 90, 90, add_tile)
    save("zazAzozuv_common_remindWhoSee@2x.png", 14, 14, remind)


if __name__ == "__main__":
    main()
