#include "platform/kit/FittingLabel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

namespace {

// One unwrapped line of the text in the font, laid out as it is drawn.
struct FittingLine {
    QTextLayout layout;
    QTextLine line;

    FittingLine(const QString& text, const QFont& font) : layout(text, font)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(1e6);
        layout.endLayout();
    }
    qreal width() const { return line.isValid() ? line.naturalTextWidth() : 0; }
    // What the line needs: its advance, or its glyphs where they reach further (bold digits do),
    // and a pixel for the smoothing at their edges.
    qreal neededWidth() const
    {
        const qreal glyphs = QFontMetricsF(layout.font()).tightBoundingRect(layout.text()).width();
        return qMax(width(), glyphs) + 1;
    }
    qreal height() const { return line.isValid() ? line.height() : 0; }
};

QFont fontOfPixelSize(QFont font, int pixels)
{
    font.setPixelSize(qMax(1, pixels));
    return font;
}

} // namespace

FittingLabel::FittingLabel(QWidget* parent) : Label(parent) {}

FittingLabel::FittingLabel(const QString& text, QWidget* parent) : Label(text, parent) {}

void FittingLabel::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    if (m_adjusts == adjusts)
        return;
    m_adjusts = adjusts;
    update();
}

void FittingLabel::setMinimumScaleFactor(qreal factor)
{
    m_minimumScale = qBound<qreal>(0, factor, 1);
    update();
}

bool FittingLabel::fits() const
{
    if (!m_adjusts || wordWrap() || text().isEmpty())
        return true;
    if (textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text())))
        return true;
    return FittingLine(text(), font()).neededWidth() <= contentsRect().width();
}

FittingLabel::Fit FittingLabel::fit() const
{
    if (fits())
        return {font(), text()};
    const qreal room = contentsRect().width();
    const int natural = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
    const int smallest = qMax(1, qCeil(natural * m_minimumScale));
    // Text width grows about in step with the size: start near the answer and step down.
    const qreal width = FittingLine(text(), font()).neededWidth();
    for (int size = qMin(natural - 1, int(natural * room / width)); size >= smallest; --size) {
        const QFont candidate = fontOfPixelSize(font(), size);
        if (FittingLine(text(), candidate).neededWidth() <= room)
            return {candidate, text()};
    }
    const QFont smallestFont = fontOfPixelSize(font(), smallest);
    return {smallestFont, QFontMetricsF(smallestFont).elidedText(text(), Qt::ElideRight, room)};
}

QFont FittingLabel::displayedFont() const
{
    return fit().font;
}

QString FittingLabel::displayedText() const
{
    return fit().text;
}

void FittingLabel::paintEvent(QPaintEvent* event)
{
    if (fits()) {
        Label::paintEvent(event);
        return;
    }
    // The frame and any style-sheet background, then the shrunk line where QLabel would put it.
    QFrame::paintEvent(event);
    const Fit shown = fit();
    const FittingLine line(shown.text, shown.font);
    const QRectF area = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal x = area.left();
    if (align & Qt::AlignRight)
        x = area.right() + 1 - line.width();
    else if (align & Qt::AlignHCenter)
        x = area.left() + (area.width() - line.width()) / 2;
    qreal y = area.top();
    if (align & Qt::AlignBottom)
        y = area.bottom() + 1 - line.height();
    else if (align & Qt::AlignVCenter)
        y = area.top() + (area.height() - line.height()) / 2;
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    line.layout.draw(&painter, QPointF(x, y));
}
