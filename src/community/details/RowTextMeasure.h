#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

// The height the detail rows' text labels take for a text: one off-screen label, set up as the
// rows' labels are, serves every row layout, so a row measures exactly what it will show.
namespace RowTextMeasure {

// The label's frame at `origin` and `width`, its height fitted to the text.
QRectF fittedFrame(const QString& text, const QFont& font, qreal lineSpacing, const QPointF& origin, int width);

} // namespace RowTextMeasure
