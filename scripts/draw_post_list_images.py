#!/usr/bin/env python3
"""Draws the flat pictures of the post lists into resources/images (the @2x variants, sizes below
in points): the essence, hot and pinned signs, the picture marks, the author sign, the board's
publish button and the pressed look of a name. Standard library only:
    python3 scripts/draw_post_list_images.py"""

from flat_drawing import Canvas, circle, outline, polygon, rounded_rect, segment, subtract, union

GREY = (128, 128, 128)
ORANGE = (255, 153, 51)
RED = (240, 80, 70)
BLUE = (70, 150, 230)
GREEN = (90, 180, 110)
WHITE = (255, 255, 255)
PRESSED = (225, 225, 225)


def save(name, w, h, draw, scale=2):
    c = Canvas(w * scale, h * scale)
    draw(c, w * scale, h * scale)
    c.save(name)


def badge(color, mark):
    def draw(c, w, h):
        c.shape(rounded_rect(0, 0, w, h, h * 0.2), color)
        c.shape(mark(w, h), WHITE)
    return draw


def diamond(w, h):
    return polygon([(w * 0.5, h * 0.18), (w * 0.8, h * 0.5), (w * 0.5, h * 0.82), (w * 0.2, h * 0.5)])


def flame(w, h):
    return union(circle(w * 0.5, h * 0.6, w * 0.22),
                 polygon([(w * 0.28, h * 0.6), (w * 0.5, h * 0.15), (w * 0.72, h * 0.6)]))


def up_arrow(w, h):
    return union(polygon([(w * 0.5, h * 0.18), (w * 0.68, h * 0.48), (w * 0.32, h * 0.48)]),
                 rounded_rect(w * 0.44, h * 0.45, w * 0.56, h * 0.82, 0))


def picture(color):
    def draw(c, w, h):
        c.shape(outline(rounded_rect(w * 0.08, h * 0.15, w * 0.92, h * 0.85, h * 0.08), h * 0.09), color)
        c.shape(polygon([(w * 0.2, h * 0.75), (w * 0.42, h * 0.45), (w * 0.6, h * 0.75)]), color)
        c.shape(circle(w * 0.68, h * 0.38, h * 0.1), color)
    return draw


def picture_badge(c, w, h):
    c.shape(rounded_rect(0, 0, w, h, h * 0.2), GREEN)
    picture(WHITE)(c, w, h)


def person(c, w, h):
    c.shape(union(circle(w * 0.5, h * 0.32, w * 0.2),
                  subtract(circle(w * 0.5, h * 0.95, w * 0.4), rounded_rect(0, h * 0.95, w, h, 0))), GREY)


def pencil(c, w, h):
    c.shape(segment(w * 0.28, h * 0.72, w * 0.72, h * 0.28, w * 0.1), WHITE)
    c.shape(polygon([(w * 0.2, h * 0.8), (w * 0.24, h * 0.66), (w * 0.34, h * 0.76)]), WHITE)
    c.shape(segment(w * 0.2, h * 0.86, w * 0.8, h * 0.86, w * 0.05), WHITE)


def pressed(c, w, h):
    c.shape(rounded_rect(0, 0, w, h, h * 0.2), PRESSED)


def main():
    save("zazAzozuv_common_essence@2x.png", 15, 15, badge(ORANGE, diamond))
    save("zazAzozuv_common_hot@2x.png", 15, 15, badge(RED, flame))
    save("zazAzozuv_common_top@2x.png", 30, 15, badge(BLUE, up_arrow))
    save("zazAzozuv_common_chooseImage@2x.png", 10, 10, picture(GREY))
    save("zazAzozuv_common_image@2x.png", 15, 15, picture_badge)
    save("common_user_sign@2x.png", 12, 12, person)
    save("zazAzozuv_common_bbs_publish@2x.png", 22, 22, pencil)
    save("common_shareBackView@2x.png", 20, 20, pressed)


if __name__ == "__main__":
    main()
