#!/usr/bin/env python3
"""Draws the flat pictures of the trend charts and the history screen into resources/images (the
@2x variants; sizes below in points): the three chart panels, the chart point and its selected
form, the history background (also at single size), the timeline points and the selected-point markers of every theme,
and the refresh item. Standard library only.
    python3 scripts/draw_chart_history_images.py
Timeline points are drawn in a mid grey: the screen tints them with the theme colour."""

from flat_drawing import Canvas, circle, ring, rounded_rect, segment, union
import indicator_icons

S = 2  # pixels per point
WHITE = (255, 255, 255)
MID = (128, 128, 128)
THEMES = {
    "skyBlue.png": (8, 152, 255),
    "seaBlue.png": (0, 107, 175),
    "charmingRed.png": (209, 70, 131),
    "energeticOrange.png": (238, 91, 69),
    "emeraldGreen.png": (32, 165, 88),
    "violet.png": (155, 83, 156),
}


def panel(name, color):
    c = Canvas(300 * S, 175 * S)
    c.shape(rounded_rect(0, 0, 300 * S, 175 * S, 8 * S), color)
    # The plotting band's upper and lower ends, faint.
    for y in (44, 142):
        c.shape(segment(10 * S, y * S, 290 * S, y * S, 0.5 * S), WHITE, alpha=0.35)
    c.save(name)


def chart_points():
    c = Canvas(12 * S, 12 * S)
    c.shape(circle(6 * S, 6 * S, 4 * S), WHITE)
    c.save("chart_point@2x.png")
    c = Canvas(16 * S, 16 * S)
    c.shape(circle(8 * S, 8 * S, 7 * S), WHITE)
    c.shape(circle(8 * S, 8 * S, 3.5 * S), (255, 170, 40))
    c.save("chart_selectedpoint@2x.png")


def history_pictures():
    c = Canvas(320 * S, 504 * S, fill=(247, 247, 249))
    c.save("history_BackView@2x.png")
    # At single size too, for screens of one pixel per point: a quarter of the pixels to decode
    # when the history opens.
    Canvas(320, 504, fill=(247, 247, 249)).save("history_BackView.png", opaque=True)
    # The timeline line stands at x 93 of the screen, so at 73 to 77 of a point button at x 20.
    c = Canvas(150 * S, 30 * S)
    c.shape(circle(75 * S, 15 * S, 6 * S), MID)
    c.save("history_defaultpoint@2x.png")
    c = Canvas(150 * S, 30 * S)
    c.shape(circle(75 * S, 15 * S, 4 * S), MID)
    c.save("history_expandpoint@2x.png")
    for theme, color in THEMES.items():
        c = Canvas(150 * S, 40 * S)
        c.shape(rounded_rect(62 * S, 8 * S, 148 * S, 32 * S, 12 * S), color, alpha=0.18)
        c.shape(circle(75 * S, 20 * S, 10 * S), color)
        c.shape(ring(75 * S, 20 * S, 5 * S, 2 * S), WHITE)
        c.save("history_selectedpoint_%s" % theme.replace(".png", "@2x.png"))
    c = Canvas(22 * S, 22 * S)
    c.shape(ring(11 * S, 11 * S, 7 * S, 2 * S), WHITE)
    c.erase(rounded_rect(11 * S, 0, 22 * S, 11 * S, 0))
    c.shape(union(segment(11 * S, 4 * S, 16 * S, 2 * S, 2 * S), segment(11 * S, 4 * S, 14 * S, 8.5 * S, 2 * S)), WHITE)
    c.save("history_clickTheRefresh@2x.png")


def row_icons():
    for name, pictogram in indicator_icons.HISTORY.items():
        c = Canvas(20 * S, 20 * S)
        c.shape(ring(10 * S, 10 * S, 9 * S, 1.2 * S), MID)
        pictogram(c, 10 * S, 10 * S, 6.6 * S, MID)
        c.save("history_%s@2x.png" % name)


def panel_buttons():
    blue = THEMES["skyBlue.png"]
    c = Canvas(35 * S, 35 * S)
    c.shape(circle(17.5 * S, 17.5 * S, 16 * S), blue)
    c.shape(rounded_rect(11 * S, 9 * S, 24 * S, 26 * S, 1.5 * S), WHITE)
    for y in (14, 18, 22):
        c.shape(segment(14 * S, y * S, 21 * S, y * S, 1.2 * S), blue)
    c.save("history_checkAnalysisReportNew@2x.png")
    c = Canvas(35 * S, 35 * S)
    c.shape(circle(17.5 * S, 17.5 * S, 16 * S), (235, 70, 60))
    c.shape(rounded_rect(12 * S, 13 * S, 23 * S, 26 * S, 1.5 * S), WHITE)
    c.shape(segment(10 * S, 11 * S, 25 * S, 11 * S, 1.6 * S), WHITE)
    c.shape(segment(15.5 * S, 8.5 * S, 19.5 * S, 8.5 * S, 1.6 * S), WHITE)
    c.save("history_deleteNew@2x.png")


def main():
    panel("chart_weightBackView@2x.png", (104, 196, 240))
    panel("chart_BMIBackView@2x.png", (110, 190, 120))
    panel("chart_fatRateBackView@2x.png", (212, 103, 149))
    chart_points()
    history_pictures()
    row_icons()
    panel_buttons()


if __name__ == "__main__":
    main()
