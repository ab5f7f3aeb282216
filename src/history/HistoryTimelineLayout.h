#pragma once

#include <QRectF>
#include <QVector>

// Where the history timeline's views stand: one row 40 points high per listed day, the opened
// day expanded into one point per measurement with the selected point larger, and the days below
// it moved down past the points. Frames are in the timeline's scroll content.
struct HistoryTimelineLayout {
    int dayCount = 0;
    int opened = -1;    // the expanded day's row; -1 for none
    int entries = 0;    // measurements of the expanded day
    int selected = 0;   // the selected measurement of that day

    QRectF dayPoint(int row) const;
    QRectF dateLabel(int row) const;
    // Measurement point j of the opened day (point 0 is the day's own marker).
    QRectF entryPoint(int j) const;
    // The content height for a screen `screenHeight` points high: room for every row and point,
    // and always a little more than the view so that it can be dragged.
    double contentHeight(int screenHeight) const;
    // Where a timeline released at content offset `target` comes to rest: a date the top edge
    // would cut in two, right under the year label, comes whole into view or goes out of it,
    // whichever is nearer, within 0 to `maximum`.
    double restingOffset(double target, double maximum) const;
};
