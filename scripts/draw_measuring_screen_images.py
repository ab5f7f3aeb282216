#!/usr/bin/env python3
"""Draws the flat pictures of the measuring tab into resources/images (the @2x variants; sizes
below in points): the network and Bluetooth signs with their cross, the Bluetooth explanation,
the bound-scale strip's add slot, the baby's clothes, trousers and shoes, and the baby figure with
its two feet at both screen sizes, the bar's add item, the strip's help sign, the logo stamped
on a shared picture, the shortcut fan's button (with its flashing frames) and shortcuts, and the
arrows beside the three values. Standard library only.
    python3 scripts/draw_measuring_screen_images.py
The signs, the explanation, the add slot and the shortcuts are drawn in a mid grey: the screen tints them with
the theme colour."""

from flat_drawing import (Canvas, above, below, circle, ellipse, outline, polygon, ring, rounded_rect, segment,
                          union)
from draw_shell_images import explanation_banner, strike_out
from flat_text import draw_text

S = 2  # pixels per point
MID = (118, 118, 118)
LIGHT = (190, 190, 190)
CAPTION = (110, 110, 110)
RED = (205, 52, 44)
WHITE = (255, 255, 255)
# The colours of the three value columns the clothes stand over.
BLUE = (104, 196, 240)
YELLOW = (237, 200, 85)
PINK = (212, 103, 149)
SKIN = (255, 214, 186)
SKIN_SHADE = (240, 180, 150)


def wifi_arcs(c, cx, cy, radii, width):
    for r in radii:
        arc = above(ring(cx, cy, r, width), cy - 0.2 * r)
        c.shape(lambda x, y, a=arc: max(a(x, y), abs(x - cx) - (cy - y) * 1.05), MID)
    c.shape(circle(cx, cy - width * 0.2, width * 0.75), MID)


def network_sign():
    c = Canvas(24 * S, 17 * S)
    wifi_arcs(c, 12 * S, 15 * S, (11 * S, 7.5 * S, 4 * S), 2.2 * S)
    c.save("detection_noWIFI@2x.png")


def bluetooth_rune(c, cx, top, height, width, color):
    """The Bluetooth mark: a spine and two arrowheads."""
    h = height
    pts = [(cx - 0.3 * h, top + 0.27 * h), (cx + 0.28 * h, top + 0.72 * h), (cx, top + h), (cx, top),
           (cx + 0.28 * h, top + 0.28 * h), (cx - 0.3 * h, top + 0.73 * h)]
    shape = segment(*pts[0], *pts[1], width)
    for a, b in zip(pts[1:], pts[2:]):
        shape = union(shape, segment(*a, *b, width))
    c.shape(shape, color)


def bluetooth_sign():
    c = Canvas(15 * S, 22 * S)
    bluetooth_rune(c, 7.5 * S, 2 * S, 17 * S, 2 * S, MID)
    c.save("detection_noBLE@2x.png")


def cross():
    # Drawn over the tinted sign, so it keeps its own red on a white disc.
    c = Canvas(10 * S, 9 * S)
    c.shape(circle(5 * S, 4.5 * S, 4.4 * S), WHITE)
    c.shape(union(segment(3 * S, 2.5 * S, 7 * S, 6.5 * S, 1.4 * S), segment(7 * S, 2.5 * S, 3 * S, 6.5 * S, 1.4 * S)),
            RED)
    c.save("detection_cross@2x.png")


def bluetooth_explanation():
    # The same banner as the network's.
    c = explanation_banner()
    bluetooth_rune(c, 320, 110, 210, 22, MID)
    strike_out(c, 180, 130, 460, 320)
    draw_text(c, "蓝牙未开启", 320, 418, 40, CAPTION)
    draw_text(c, "请在手机设置中打开蓝牙后再上秤", 320, 478, 28, CAPTION)
    c.save("detection_ble_unlinked_explain@2x.png")


def scan_device():
    # The add slot beside the bound scales' icons: a scale with a plus.
    c = Canvas(110 * S // 2, 110 * S // 2)
    c.shape(outline(rounded_rect(14, 18, 96, 100, 16), 6), LIGHT)
    c.shape(rounded_rect(36, 30, 74, 46, 5), LIGHT)
    c.shape(circle(82, 30, 22), WHITE)
    c.shape(circle(82, 30, 19), MID)
    c.shape(union(segment(72, 30, 92, 30, 5), segment(82, 20, 82, 40, 5)), WHITE)
    c.save("detection_scanDevice@2x.png")


def clothes():
    # 60 x 36 points: the buttons over the value columns and the editor's rows share them.
    w, h = 60 * S, 36 * S
    c = Canvas(w, h)
    body = polygon([(44, 16), (76, 16), (78, 68), (42, 68)])
    sleeves = union(polygon([(44, 16), (30, 22), (22, 42), (34, 47), (44, 32)]),
                    polygon([(76, 16), (90, 22), (98, 42), (86, 47), (76, 32)]))
    c.shape(union(body, sleeves), BLUE)
    c.erase(ellipse(60, 15, 8, 6))
    c.shape(segment(60, 26, 60, 62, 1.6), WHITE, alpha=0.7)
    for y in (34, 46, 58):
        c.shape(circle(64, y, 1.8), WHITE)
    c.save("detection_baby_clothes@2x.png")

    c = Canvas(w, h)
    c.shape(rounded_rect(40, 8, 80, 20, 3), YELLOW)
    c.shape(polygon([(40, 16), (61, 16), (56, 68), (40, 68)]), YELLOW)
    c.shape(polygon([(59, 16), (80, 16), (80, 68), (64, 68)]), YELLOW)
    c.shape(segment(42, 14, 78, 14, 1.4), WHITE, alpha=0.7)
    c.save("detection_baby_trousers@2x.png")

    c = Canvas(w, h)
    for x0 in (24, 64):
        c.shape(union(rounded_rect(x0 + 4, 20, x0 + 18, 52, 6), ellipse(x0 + 18, 54, 16, 10)), PINK)
        c.shape(rounded_rect(x0 + 2, 60, x0 + 36, 66, 3), (180, 80, 120))
        c.shape(segment(x0 + 8, 34, x0 + 16, 34, 2), WHITE, alpha=0.8)
    c.save("detection_baby_shoes@2x.png")


def baby(suffix, w, h, foot_w, foot_h):
    """The baby figure (head and body, legs left to its feet) and its two feet, which the screen
    places at the bottom of the figure and swings while the baby is weighed."""
    W, H = w * S, h * S
    c = Canvas(W, H)
    cx = W / 2
    head_r = W * 0.34
    head_y = head_r + 2
    c.shape(circle(cx, head_y, head_r), SKIN)
    c.shape(circle(cx - head_r * 0.98, head_y + 2, head_r * 0.22), SKIN_SHADE)
    c.shape(circle(cx + head_r * 0.98, head_y + 2, head_r * 0.22), SKIN_SHADE)
    c.shape(circle(cx - head_r * 0.36, head_y, head_r * 0.09), (70, 60, 60))
    c.shape(circle(cx + head_r * 0.36, head_y, head_r * 0.09), (70, 60, 60))
    c.shape(below(ring(cx, head_y + head_r * 0.2, head_r * 0.3, head_r * 0.07), head_y + head_r * 0.3),
            (200, 90, 90))
    c.shape(circle(cx, head_y - head_r * 0.92, head_r * 0.16), (120, 90, 70))
    body_top = head_y + head_r * 0.9
    body_bottom = H * 0.62
    c.shape(rounded_rect(cx - W * 0.34, body_top, cx + W * 0.34, body_bottom, W * 0.2), BLUE)
    for side in (-1, 1):
        c.shape(segment(cx + side * W * 0.3, body_top + 8, cx + side * W * 0.46, body_top + H * 0.16, W * 0.13),
                SKIN)
    c.shape(circle(cx, body_top + (body_bottom - body_top) * 0.45, W * 0.05), WHITE)
    c.save("detection_baby_body%s@2x.png" % suffix)
    # Each foot hangs from its top centre: a leg and a sole turned outwards.
    for name, turn in (("leftFoot", 1), ("rightFoot", -1)):
        fw, fh = foot_w * S, foot_h * S
        f = Canvas(fw, fh)
        fx = fw / 2
        # A short chubby leg: the frame is longer than the leg so the swing stays under the body.
        f.shape(rounded_rect(fx - fw * 0.2, 0, fx + fw * 0.2, fh * 0.4, fw * 0.18), BLUE)
        f.shape(ellipse(fx + turn * fw * 0.1, fh * 0.45, fw * 0.26, fh * 0.09), SKIN)
        f.save("detection_baby_%s%s@2x.png" % (name, suffix))


def add_device():
    # The bar's item: white on the theme-coloured bar.
    c = Canvas(20 * S, 20 * S)
    c.shape(ring(10 * S, 10 * S, 8.6 * S, 1.6 * S), WHITE)
    c.shape(union(segment(10 * S, 5.5 * S, 10 * S, 14.5 * S, 1.8 * S), segment(5.5 * S, 10 * S, 14.5 * S, 10 * S, 1.8 * S)),
            WHITE)
    c.save("detection_addDevice@2x.png")


def question_mark():
    # Beside the strip's "帮助"; the strip tints it with the theme's gradient.
    c = Canvas(16 * S, 16 * S)
    c.shape(circle(8 * S, 8 * S, 7.6 * S), MID)
    draw_text(c, "?", 8 * S, 12.4 * S, 12 * S, WHITE)
    c.save("common_questionMark@2x.png")


def share_logo():
    # Stamped at the top right of a shared picture of the measuring screen, over the theme colour.
    w, h = 151, 29
    c = Canvas(w, h)
    c.shape(outline(rounded_rect(1, 3, 27, 27, 6), 2.4), WHITE)
    c.shape(rounded_rect(8, 8, 20, 13, 2), WHITE)
    draw_text(c, "智能人体秤", 90, 23, 22, WHITE)
    c.save("common_shareLog_white@2x.png")


def shortcut(name, draw):
    # The fan of shortcuts: white pictograms on a grey disc the screen tints with the theme.
    c = Canvas(30 * S, 30 * S)
    c.shape(circle(15 * S, 15 * S, 14.5 * S), MID)
    draw(c, 15 * S, 15 * S, S)
    c.save("detection_shortCut_%s@2x.png" % name)


def share_glyph(c, cx, cy, s):
    dots = [(cx + 5 * s, cy - 6 * s), (cx - 6 * s, cy), (cx + 5 * s, cy + 6 * s)]
    c.shape(union(segment(*dots[0], *dots[1], 1.6 * s), segment(*dots[1], *dots[2], 1.6 * s)), WHITE)
    for x, y in dots:
        c.shape(circle(x, y, 2.6 * s), WHITE)


def plan_glyph(c, cx, cy, s):
    c.shape(outline(rounded_rect(cx - 8 * s, cy - 7 * s, cx + 8 * s, cy + 8 * s, 2 * s), 1.4 * s), WHITE)
    c.shape(rounded_rect(cx - 8 * s, cy - 7 * s, cx + 8 * s, cy - 3 * s, 1.5 * s), WHITE)
    for x in (cx - 4 * s, cx + 4 * s):
        c.shape(segment(x, cy - 10 * s, x, cy - 6 * s, 1.6 * s), WHITE)
    draw_text(c, "21", cx, cy + 6 * s, 8.5 * s, WHITE)


def diet_glyph(c, cx, cy, s):
    c.shape(below(circle(cx - 1 * s, cy - 1 * s, 8 * s), cy - 1 * s), WHITE)
    c.shape(rounded_rect(cx - 5 * s, cy + 6 * s, cx + 3 * s, cy + 8 * s, 1 * s), WHITE)
    c.shape(segment(cx + 2 * s, cy - 4 * s, cx + 8 * s, cy - 10 * s, 1.4 * s), WHITE)


def entry_glyph(c, cx, cy, s):
    c.shape(segment(cx - 6 * s, cy + 6 * s, cx + 6 * s, cy - 6 * s, 3.4 * s), WHITE)
    c.shape(polygon([(cx - 8.5 * s, cy + 8.5 * s), (cx - 7.4 * s, cy + 3.6 * s), (cx - 3.6 * s, cy + 7.4 * s)]), WHITE)
    c.shape(segment(cx - 1 * s, cy + 9 * s, cx + 8 * s, cy + 9 * s, 1.2 * s), WHITE)


def shortcut_logo():
    # The fan's own button, 39 x 36 points, and the frames it flashes through: a ring that
    # swells out of the disc and fades.
    frames = ["", "01", "02", "03", "04", "2"]
    for i, suffix in enumerate(frames):
        c = Canvas(39 * S, 36 * S)
        cx, cy = 19.5 * S, 18 * S
        if i:
            c.shape(ring(cx, cy, (12 + 1.2 * i) * S, 1.6 * S), MID, alpha=1.0 - 0.15 * i)
        c.shape(circle(cx, cy, 11.5 * S), MID)
        bolt = polygon([(cx + 2 * S, cy - 8 * S), (cx - 5 * S, cy + 1.5 * S), (cx - 0.5 * S, cy + 1.5 * S)])
        bolt = union(bolt, polygon([(cx + 0.5 * S, cy - 1.5 * S), (cx + 5 * S, cy - 1.5 * S), (cx - 2 * S, cy + 8 * S)]))
        c.shape(bolt, WHITE)
        c.save("detection_shortCut_logo%s@2x.png" % suffix)


def value_arrows():
    # Beside each value's name: whether it rose or fell since the last reading, in its colour.
    for name, color in (("weight", BLUE), ("water", YELLOW), ("fatRate", PINK)):
        for way, tip, base in (("up", 1.5, 8.5), ("down", 8.5, 1.5)):
            c = Canvas(10 * S, 10 * S)
            c.shape(polygon([(5 * S, tip * S), (9 * S, base * S), (1 * S, base * S)]), color)
            c.save("detection_Circle_%s_%s@2x.png" % (name, way))


def main():
    value_arrows()
    for name, draw in (("share", share_glyph), ("fitnessMethod", plan_glyph), ("dietAndSport", diet_glyph),
                       ("manualEntry", entry_glyph)):
        shortcut(name, draw)
    shortcut_logo()
    add_device()
    question_mark()
    share_logo()
    network_sign()
    bluetooth_sign()
    cross()
    bluetooth_explanation()
    scan_device()
    clothes()
    baby("", 54, 84, 30, 65)
    baby("-568h", 62, 108, 38, 78)


if __name__ == "__main__":
    main()
