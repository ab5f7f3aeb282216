#pragma once

#include "history/HistoryIndicatorValues.h"

#include <QList>

// Where the history panel's indicator rows stand for the scale that took the measurement, and
// which rows the person's age band dims. The waist-hip row hangs under body age, the last row of
// every layout, and is not placed here.
namespace HistoryRowLayout {

using Row = HistoryIndicatorValues::Row;

// The rows the scale type produces, top to bottom; the others move out of sight.
QList<Row> rowsForScaleType(int scaleType);
// The panel's scrollable height.
double contentHeight(int scaleType, bool fourInchScreen);
// Row n (1 for the top row) with the screen's pitch reduction (6 on small screens, 0 on 4-inch).
inline double rowY(int n, int meet) { return (n + 1) * (40.0 - meet); }

enum class AgeAction { Nothing, Dim, Restore };
// A non-baby of 3 or younger is judged as an adult, as the panel's levels do.
AgeAction ageAction(Row row, HistoryIndicatorValues::AgeBand band);

} // namespace HistoryRowLayout
