#!/usr/bin/env python3
"""Draws the flat pictures of the bind-a-scale, help, my-device and add-a-device pages into
resources/images (the @2x variants; sizes below in points). Standard library only: shapes are
signed-distance fields, anti-aliased over one pixel, each drawn inside its bounding box; the help
pages' words are filled from the system's WenQuanYi font (flat_text).
Run it again after changing a picture:
    python3 scripts/draw_device_images.py
Pictures the pages tint are drawn in greys: the scale sign on the bind page keeps its shading
under the theme colour, the my-device scale icon and the Bluetooth icon keep their brightness."""

import math

from flat_drawing import Canvas as FlatCanvas, circle, outline, rounded_rect, segment, subtract, union
from flat_text import draw_text

BLUE = (8, 152, 255)
DARK = (64, 64, 64)
NIGHT = (26, 26, 26)
GREY = (150, 150, 150)
MID = (128, 128, 128)      # becomes the theme colour itself under the overlay tint
PALE = (240, 240, 240)
WHITE = (255, 255, 255)
GREEN = (76, 190, 100)
CAPTION = (110, 110, 110)


class Canvas(FlatCanvas):
    """The shared canvas with the box before the alpha, as the drawings below pass them."""

    def shape(self, sdf, color, box=None, alpha=1.0):
        super().shape(sdf, color, alpha=alpha, box=box)


def polyline(points, width):
    parts = [segment(a[0], a[1], b[0], b[1], width) for a, b in zip(points, points[1:])]
    return union(*parts)


def arc(cx, cy, r, width, start, end):
    """A ring piece between two angles (degrees, clockwise from the right, y down)."""
    ring = outline(circle(cx, cy, r + width / 2), width)
    mid = math.radians((start + end) / 2)
    half = math.radians((end - start) / 2)

    def sdf(x, y):
        angle = math.atan2(y - cy, x - cx)
        off = abs((angle - mid + math.pi) % (2 * math.pi) - math.pi)
        return ring(x, y) if off <= half else max(ring(x, y), 1.0)
    return sdf


def box_around(cx, cy, half_w, half_h=None):
    half_h = half_w if half_h is None else half_h
    return (cx - half_w, cy - half_h, cx + half_w, cy + half_h)


# Glyphs, each drawn into a canvas around its centre with size s (pixels).
def bluetooth_rune(cx, cy, s, width):
    h = s / 2
    q = s / 4
    return polyline([(cx - q, cy - q), (cx + q, cy + q), (cx, cy + h), (cx, cy - h), (cx + q, cy - q),
                     (cx - q, cy + q)], width)


def draw_scale(c, cx, cy, s, body, display, lit=None):
    """A bathroom scale from above, s wide."""
    h = s / 2
    c.shape(rounded_rect(cx - h, cy - h, cx + h, cy + h, s * 0.16), body, box_around(cx, cy, h))
    c.shape(rounded_rect(cx - s * 0.22, cy - s * 0.36, cx + s * 0.22, cy - s * 0.16, s * 0.05), display,
            box_around(cx, cy - s * 0.26, s * 0.22, s * 0.1))
    if lit:
        for dx in (-0.09, 0.0, 0.09):
            c.shape(rounded_rect(cx + s * (dx - 0.03), cy - s * 0.32, cx + s * (dx + 0.03), cy - s * 0.2, s * 0.01),
                    lit, box_around(cx + s * dx, cy - s * 0.26, s * 0.03, s * 0.06))
    for dx in (-0.24, 0.24):
        c.shape(rounded_rect(cx + s * dx - s * 0.12, cy + s * 0.02, cx + s * dx + s * 0.12, cy + s * 0.36, s * 0.06),
                display, box_around(cx + s * dx, cy + s * 0.19, s * 0.12, s * 0.17))


def draw_phone(c, cx, cy, w, h, screen):
    c.shape(rounded_rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, w * 0.12), DARK, box_around(cx, cy, w / 2, h / 2))
    c.shape(rounded_rect(cx - w / 2 + 14, cy - h / 2 + 50, cx + w / 2 - 14, cy + h / 2 - 60, 6), screen,
            box_around(cx, cy - 5, w / 2 - 14, h / 2 - 55))
    c.shape(circle(cx, cy + h / 2 - 30, 14), GREY, box_around(cx, cy + h / 2 - 30, 14))


def draw_halos(c, cx, cy, radii, alpha):
    for r, a in zip(radii, alpha):
        c.shape(circle(cx, cy, r), BLUE, box_around(cx, cy, r), a)


def draw_check(c, cx, cy, r):
    c.shape(circle(cx, cy, r), GREEN, box_around(cx, cy, r))
    c.shape(polyline([(cx - r * 0.45, cy + r * 0.02), (cx - r * 0.1, cy + r * 0.38), (cx + r * 0.5, cy - r * 0.35)],
                     r * 0.2), WHITE, box_around(cx, cy, r))


# ---- The bind page ----
def search_sign():
    """The middle of the search: 113 x 113 points, a white disc with the Bluetooth rune."""
    c = Canvas(226, 226)
    c.shape(circle(113, 113, 110), WHITE, (0, 0, 226, 226))
    c.shape(outline(circle(113, 113, 96), 4), (200, 228, 255), (0, 0, 226, 226))
    c.shape(circle(113, 113, 62), BLUE, box_around(113, 113, 62))
    c.shape(bluetooth_rune(113, 113, 72, 9), WHITE, box_around(113, 113, 42))
    c.save("bindDevice_searchSign@2x.png")


def device_sign():
    """A found scale: 30 x 22 points, in greys so the theme colour can shade it."""
    c = Canvas(60, 44)
    c.shape(rounded_rect(8, 1, 52, 43, 9), (225, 225, 225), (0, 0, 60, 44))
    c.shape(rounded_rect(20, 6, 40, 15, 3), MID, (16, 2, 44, 19))
    c.shape(rounded_rect(13, 23, 26, 38, 4), (175, 175, 175), (10, 20, 29, 41))
    c.shape(rounded_rect(34, 23, 47, 38, 4), (175, 175, 175), (31, 20, 50, 41))
    c.save("bindDevice_deviceSign@2x.png")


# ---- The help pages ----
STEPS = [
    ("第一步：打开体重秤", "轻踩秤面，屏幕亮起即已开机"),
    ("第二步：打开手机蓝牙", "在手机的设置中打开蓝牙"),
    ("第三步：打开绑定设备页面", "页面会自动搜索附近的体重秤"),
    ("第四步：点击搜索到的体重秤", "体重秤出现在页面上时，点击它"),
    ("第五步：绑定成功", "站上体重秤，测量数据自动保存"),
]


def explain_page(index, points_high):
    W, H = 640, points_high * 2
    c = Canvas(W, H, PALE)
    # A band along the top, under the page's white back arrow.
    c.shape(lambda x, y: y - 128, BLUE, (0, 0, W, 128))
    cy = H * 0.46
    if index == 0:
        # Switch the scale on: its display lights up.
        draw_scale(c, W / 2, cy, 380, WHITE, (90, 90, 90), BLUE)
        for angle in (-50, -90, -130):
            a = math.radians(angle)
            x0, y0 = W / 2 + math.cos(a) * 215, cy + math.sin(a) * 215
            x1, y1 = W / 2 + math.cos(a) * 250, cy + math.sin(a) * 250
            c.shape(segment(x0, y0, x1, y1, 10), BLUE, (min(x0, x1) - 6, min(y0, y1) - 6, max(x0, x1) + 6, max(y0, y1) + 6))
    elif index == 1:
        # Switch Bluetooth on.
        draw_phone(c, W / 2, cy, 300, 540, WHITE)
        c.shape(circle(W / 2, cy - 60, 90), BLUE, box_around(W / 2, cy - 60, 90))
        c.shape(bluetooth_rune(W / 2, cy - 60, 100, 12), WHITE, box_around(W / 2, cy - 60, 60))
        c.shape(rounded_rect(W / 2 - 60, cy + 80, W / 2 + 60, cy + 140, 30), GREEN, box_around(W / 2, cy + 110, 60, 30))
        c.shape(circle(W / 2 + 30, cy + 110, 25), WHITE, box_around(W / 2 + 30, cy + 110, 25))
    elif index in (2, 3):
        # Open the bind page; the scales it finds come up around the middle.
        draw_phone(c, W / 2, cy, 300, 540, NIGHT)
        draw_halos(c, W / 2, cy - 20, (100, 75, 50), (0.18, 0.28, 0.4))
        c.shape(circle(W / 2, cy - 20, 32), WHITE, box_around(W / 2, cy - 20, 32))
        c.shape(bluetooth_rune(W / 2, cy - 20, 34, 5), BLUE, box_around(W / 2, cy - 20, 22))
        if index == 3:
            draw_scale(c, W / 2 + 78, cy + 60, 54, (225, 225, 225), (120, 120, 120))
            # A finger's touch on the scale.
            for r, a in ((60, 0.25), (44, 0.35)):
                c.shape(outline(circle(W / 2 + 78, cy + 60, r), 6), BLUE, box_around(W / 2 + 78, cy + 60, r), a)
            c.shape(circle(W / 2 + 100, cy + 92, 22), (255, 214, 170), box_around(W / 2 + 100, cy + 92, 22))
        else:
            for r in (140, 175):
                c.shape(arc(W / 2, cy - 20, r, 8, -60, 60), BLUE, box_around(W / 2, cy - 20, r + 8), 0.6)
    else:
        # Bound: scale and phone belong together.
        draw_scale(c, W / 2 - 140, cy + 40, 200, WHITE, (90, 90, 90), BLUE)
        draw_phone(c, W / 2 + 140, cy + 20, 160, 290, WHITE)
        for i in range(5):
            x = W / 2 - 30 + i * 15
            c.shape(circle(x, cy + 30, 5), BLUE, box_around(x, cy + 30, 6))
        draw_check(c, W / 2, cy - 160, 70)
    # The step in words, above the page indicator.
    title, detail = STEPS[index]
    draw_text(c, title, W / 2, H * 0.79, 36, DARK)
    draw_text(c, detail, W / 2, H * 0.79 + 50, 28, CAPTION)
    suffix = "-568h@2x.png" if points_high == 568 else "@2x.png"
    c.save("bindDevice_explain_%d%s" % (index, suffix))


# ---- The my-device page ----
def scale_icon():
    """110 x 110 points (the list shows it at 50): mid greys keep their brightness under the tint."""
    c = Canvas(220, 220)
    draw_scale(c, 110, 110, 200, (150, 150, 150), (235, 235, 235), (110, 110, 110))
    c.save("myDevice_scaleIcon@2x.png")


def edit_sign():
    """A pen, 14 x 14 points."""
    c = Canvas(28, 28)
    c.shape(segment(7, 21, 21, 7, 6), GREY, (0, 0, 28, 28))
    c.shape(polyline([(3, 25), (5, 18), (10, 23), (3, 25)], 2), GREY, (0, 14, 14, 28))
    c.save("myDevice_editSign@2x.png")


def delete_sign():
    """Unbind: 25 x 25 points, a grey disc with a cross."""
    c = Canvas(50, 50)
    c.shape(circle(25, 25, 16), (190, 190, 190), (0, 0, 50, 50))
    c.shape(union(segment(19, 19, 31, 31, 4), segment(31, 19, 19, 31, 4)), WHITE, (10, 10, 40, 40))
    c.save("myDevice_delete@2x.png")


def arrow():
    """The add row's chevron, 8 x 13 points."""
    c = Canvas(16, 26)
    c.shape(polyline([(4, 3), (12, 13), (4, 23)], 3), (190, 190, 190), (0, 0, 16, 26))
    c.save("myDevice_arrow@2x.png")


# ---- The add-a-device page ----
def ble_icon():
    """30 x 30 points: the Bluetooth rune on a disc."""
    c = Canvas(60, 60)
    c.shape(circle(30, 30, 29), MID, (0, 0, 60, 60))
    c.shape(bluetooth_rune(30, 30, 34, 5), WHITE, (0, 0, 60, 60))
    c.save("newDevice_bleIcon@2x.png")


def new_device_explain():
    """320 x 185 points: a phone beside a scale, waves between them."""
    c = Canvas(640, 370)
    draw_phone(c, 200, 185, 150, 280, WHITE)
    draw_scale(c, 450, 200, 190, WHITE, (90, 90, 90), BLUE)
    for r in (40, 70, 100):
        c.shape(arc(230, 185, r, 8, -35, 35), BLUE, box_around(230, 185, r + 8), 0.7)
    c.save("newDevice_explain@2x.png")


def binding_button():
    """192 x 37 points: a blue button with a link sign."""
    c = Canvas(384, 74)
    c.shape(rounded_rect(0, 0, 384, 74, 37), BLUE, (0, 0, 384, 74))
    c.shape(outline(rounded_rect(146, 25, 196, 49, 12), 6), WHITE, (140, 20, 200, 54))
    c.shape(outline(rounded_rect(188, 25, 238, 49, 12), 6), WHITE, (184, 20, 244, 54))
    c.save("newDevice_binding@2x.png")


def no_scale_sign():
    """285 x 52 points: a bubble pointing down at the bind button, a scale with no answer yet."""
    c = Canvas(570, 104)
    c.shape(union(rounded_rect(0, 0, 570, 88, 20), polyline([(265, 84), (285, 102), (305, 84)], 4)),
            (60, 60, 60), (0, 0, 570, 104), 0.85)
    draw_scale(c, 200, 44, 56, WHITE, (90, 90, 90))
    for i in range(3):
        c.shape(circle(270 + i * 40, 44, 9), WHITE, box_around(270 + i * 40, 44, 10))
    c.save("newDevice_sign@2x.png")


def main():
    search_sign()
    device_sign()
    for index in range(5):
        explain_page(index, 480)
        explain_page(index, 568)
    scale_icon()
    edit_sign()
    delete_sign()
    arrow()
    ble_icon()
    new_device_explain()
    binding_button()
    no_scale_sign()


if __name__ == "__main__":
    main()
