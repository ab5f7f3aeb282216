"""Pictograms of the body indicators, shared by the history rows and the report rows: each draws
one indicator into a circle of radius r around (cx, cy) on a flat_drawing canvas."""

from flat_drawing import (above, circle, ellipse, outline, polygon, ring, rounded_rect, segment,
                          subtract, union)


def _at(cx, cy, r):
    """Maps unit coordinates (about -1 to 1) to canvas pixels."""
    return lambda x, y: (cx + x * r, cy + y * r)


def _drop(p, r, x, y, size):
    """A drop with its point up, centred on (x, y) of unit size `size`."""
    bx, by = p(x, y + 0.25 * size)
    tip = p(x, y - 0.75 * size)
    left, right = p(x - 0.43 * size, y + 0.05 * size), p(x + 0.43 * size, y + 0.05 * size)
    return union(circle(bx, by, 0.5 * size * r), polygon([tip, right, left]))


def weight(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    x0, y0 = p(-0.62, -0.55)
    x1, y1 = p(0.62, 0.6)
    c.shape(outline(rounded_rect(x0, y0, x1, y1, 0.22 * r), 0.16 * r), color)
    dx, dy = p(0, -0.05)
    c.shape(above(ring(dx, dy, 0.3 * r, 0.12 * r), dy), color)
    c.shape(segment(dx, dy, *p(0.16, -0.25), 0.12 * r), color)


def bmi(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    c.shape(circle(*p(-0.2, -0.55), 0.17 * r), color)
    c.shape(rounded_rect(*p(-0.42, -0.32), *p(0.02, 0.2), 0.12 * r), color)
    for x in (-0.31, -0.09):
        c.shape(segment(*p(x, 0.1), *p(x, 0.62), 0.13 * r), color)
    c.shape(segment(*p(0.42, -0.7), *p(0.42, 0.62), 0.1 * r), color)
    for i, y in enumerate((-0.55, -0.3, -0.05, 0.2, 0.45)):
        c.shape(segment(*p(0.42, y), *p(0.58 if i % 2 == 0 else 0.52, y), 0.08 * r), color)


def fat(c, cx, cy, r, color):
    c.shape(_drop(_at(cx, cy, r), r, 0, 0.05, 1.1), color)


def water(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    drop = _drop(p, r, 0, 0.05, 1.1)
    c.shape(outline(drop, 0.14 * r), color)
    c.shape(segment(*p(-0.28, 0.3), *p(0.28, 0.3), 0.1 * r), color)


def subcutaneous_fat(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    c.shape(_drop(p, r, 0, -0.25, 0.7), color)
    for y in (0.35, 0.6):
        c.shape(segment(*p(-0.6, y), *p(0.6, y), 0.12 * r), color)


def visceral_fat(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    c.shape(outline(rounded_rect(*p(-0.5, -0.62), *p(0.5, 0.62), 0.4 * r), 0.13 * r), color)
    c.shape(_drop(p, r, 0, 0.05, 0.6), color)


def basal_metabolism(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    flame = union(circle(*p(0, 0.25), 0.4 * r), polygon([p(0.12, -0.7), p(0.38, 0.05), p(-0.38, 0.05)]),
                  polygon([p(-0.35, -0.3), p(-0.12, 0.1), p(-0.42, 0.15)]))
    c.shape(subtract(flame, circle(*p(0.02, 0.38), 0.17 * r)), color)


def bone(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    shape = segment(*p(-0.38, 0.38), *p(0.38, -0.38), 0.24 * r)
    for (ex, ey), (ox, oy) in [((-0.38, 0.38), (-0.13, -0.13)), ((0.38, -0.38), (0.13, 0.13))]:
        for side in (-1, 1):
            shape = union(shape, circle(*p(ex + side * 0.14 + ox * 0.3, ey + side * 0.14 + oy * 0.3 - side * 0.0), 0.17 * r))
    c.shape(shape, color)


def skeletal_muscle(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    arm = union(segment(*p(-0.6, 0.35), *p(0.1, 0.35), 0.3 * r), segment(*p(0.1, 0.35), *p(0.3, -0.3), 0.26 * r),
                ellipse(*p(-0.2, 0.15), 0.32 * r, 0.24 * r), circle(*p(0.32, -0.45), 0.18 * r))
    c.shape(arm, color)


def muscle_mass(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    c.shape(segment(*p(-0.6, 0), *p(0.6, 0), 0.14 * r), color)
    for side in (-1, 1):
        c.shape(rounded_rect(*p(side * 0.42 - 0.09, -0.42), *p(side * 0.42 + 0.09, 0.42), 0.06 * r), color)
        c.shape(rounded_rect(*p(side * 0.62 - 0.07, -0.28), *p(side * 0.62 + 0.07, 0.28), 0.05 * r), color)


def body_age(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    c.shape(ring(cx, cy, 0.58 * r, 0.14 * r), color)
    c.shape(union(segment(cx, cy, *p(0, -0.36), 0.12 * r), segment(cx, cy, *p(0.26, 0.1), 0.12 * r)), color)


def waist_hip(c, cx, cy, r, color):
    """A torso narrow at the waist, the tape round it."""
    p = _at(cx, cy, r)
    top = polygon([p(-0.42, -0.62), p(0.42, -0.62), p(0.2, 0.02), p(-0.2, 0.02)])
    bottom = polygon([p(-0.2, -0.02), p(0.2, -0.02), p(0.52, 0.62), p(-0.52, 0.62)])
    c.shape(union(top, bottom), color)
    c.erase(rounded_rect(*p(-0.7, -0.12), *p(0.7, 0.1), 0))
    c.shape(segment(*p(-0.48, -0.01), *p(0.48, -0.01), 0.1 * r), color)


def body_type(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    c.shape(circle(*p(0, -0.55), 0.17 * r), color)
    c.shape(rounded_rect(*p(-0.3, -0.33), *p(0.3, 0.2), 0.14 * r), color)
    for x in (-0.13, 0.13):
        c.shape(segment(*p(x, 0.1), *p(x, 0.65), 0.14 * r), color)
    for side in (-1, 1):
        c.shape(segment(*p(side * 0.38, -0.25), *p(side * 0.5, 0.15), 0.12 * r), color)


def lean_mass(c, cx, cy, r, color):
    p = _at(cx, cy, r)
    c.shape(circle(*p(0, 0.2), 0.45 * r), color)
    hx, hy = p(0, -0.3)
    c.shape(above(ring(hx, hy, 0.3 * r, 0.13 * r), hy + 0.05 * r), color)
    c.shape(segment(*p(-0.3, -0.28), *p(-0.3, -0.05), 0.13 * r), color)
    c.shape(segment(*p(0.3, -0.28), *p(0.3, -0.05), 0.13 * r), color)


def protein(c, cx, cy, r, color):
    """An egg, narrower at the top."""
    p = _at(cx, cy, r)
    egg = union(ellipse(*p(0, 0.14), 0.44 * r, 0.46 * r), ellipse(*p(0, -0.08), 0.36 * r, 0.54 * r))
    c.shape(egg, color)


# Indicator names in the history's spelling and the report's, with their pictogram.
HISTORY = {
    "weight": weight, "BMI": bmi, "bodyfat": fat, "basalmetabolism": basal_metabolism,
    "subcutaneousfat": subcutaneous_fat, "visceralfat": visceral_fat, "bodymoisture": water, "bonemass": bone,
    "skeletalMuscle": skeletal_muscle, "bodyage": body_age, "waistHipRatio": waist_hip, "musclemass": muscle_mass,
    "bodyType": body_type, "toFatWeight": lean_mass, "protein": protein,
}
REPORT = {
    "weight": weight, "BMI": bmi, "fatRate": fat, "skeletalMuscle": skeletal_muscle, "visceralFatLevel": visceral_fat,
    "basalMetabolicRate": basal_metabolism, "waterContent": water, "boneMass": bone, "bodyAge": body_age,
    "subcutaneousFatRate": subcutaneous_fat, "waistHipRatio": waist_hip, "protein": protein,
    "muscleMass": muscle_mass, "toFatWeight": lean_mass, "bodyType": body_type,
}
