#pragma once

#include "community/rules/Circle.h"

#include <QImage>
#include <QList>

// What the circle's publish screen is opened with when a picture is shared into a circle.
struct CirclePost {
    Circle circle;            // the first stored circle
    QList<Circle> allCircles;
    QList<QImage> selectedPhotos;
    int releaseTopicFrom = 1;  // opened by sharing
};
