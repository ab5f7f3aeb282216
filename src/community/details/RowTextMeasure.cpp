#include "community/details/RowTextMeasure.h"

#include "platform/kit/LinkLabel.h"

#include <QPointer>

namespace RowTextMeasure {

QRectF fittedFrame(const QString& text, const QFont& font, qreal lineSpacing, const QPointF& origin, int width)
{
    // Kept between rows, made again when something cleared away the top-level widgets; the rows
    // are measured on the main thread only.
    static QPointer<LinkLabel> label;
    if (!label)
        label = new LinkLabel;
    label->setFont(font);
    label->setLineSpacing(lineSpacing);
    label->setNumberOfLines(0);
    label->setText(text);
    const int height = text.isEmpty() ? 0 : label->sizeThatFits(width).height();
    return QRectF(origin, QSizeF(width, height));
}

} // namespace RowTextMeasure
