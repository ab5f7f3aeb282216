#pragma once

#include <QPointF>
#include <QString>
#include <QVariantMap>

// Geometry and titles of the bound-scale strip: a grid of four slots to a row, the bound scales
// first and the add slot after them.
struct BoundScaleStripLayout
{
    static constexpr int slotsPerRow = 4;
    static constexpr double slotWidth = 80;
    static constexpr double slotHeight = 63;
    static constexpr int firstScaleTag = 40;

    // Panel height for n bound scales: 200, then a row of 70 per four slots beyond three.
    static double height(int boundScales);
    // Top left of slot i in the panel.
    static QPointF slotOrigin(int index);
    // The name the user gave the scale, else its model name.
    static QString title(const QVariantMap& entry);
    // The list entry a scale button stands for; -1 for other tags.
    static int entryIndexForTag(int tag, int boundScales);
};
