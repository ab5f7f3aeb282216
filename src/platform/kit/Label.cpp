#include "platform/kit/Label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QtMath>

// The text as QPainter lays out a label's unwrapped text: returns become spaces, new lines line
// separators, tabs spaces; the lines stop at the first one that reaches the bottom of the room.
struct Label::Lines {
    QString source;
    Qt::TextFormat format;
    QFont font;
    qreal roomHeight = 0;
    QTextLayout layout;
    qreal width = 0;
    qreal height = 0;

    Lines(const QString& text, Qt::TextFormat textFormat, const QFont& lineFont, qreal room)
        : source(text), format(textFormat), font(lineFont), roomHeight(room), layout(shown(text), lineFont)
    {
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        const qreal leading = QFontMetricsF(lineFont).leading();
        height = -leading;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(0x01000000);
            height = qCeil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
            width = qMax(width, line.naturalTextWidth());
            if (height >= room)
                break;
        }
        layout.endLayout();
    }

    static QString shown(QString text)
    {
        for (QChar& c : text) {
            if (c == u'\r' || c == u'\t')
                c = u' ';
            else if (c == u'\n')
                c = QChar::LineSeparator;
        }
        return text;
    }
};

Label::Label(QWidget* parent) : QLabel(parent) {}

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent) {}

Label::~Label() = default;

bool Label::drawsPlainLines() const
{
    const QString shownText = text();
    if (shownText.isEmpty() || wordWrap() || !isEnabled() || buddy() || frameWidth() != 0 || indent() > 0
        || testAttribute(Qt::WA_StyleSheet))
        return false;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        return false;
    if (alignment() & Qt::AlignJustify)
        return false;
    const QFont shownFont = font();
    if (shownFont.underline() || shownFont.overline() || shownFont.strikeOut())
        return false;
    if (textFormat() != Qt::PlainText && textFormat() != Qt::AutoText)
        return false;
    // Only text that passed the rest is kept, with the format it was judged in.
    if (m_lines && m_lines->source == shownText && m_lines->format == textFormat())
        return true;
    if (textFormat() == Qt::AutoText && Qt::mightBeRichText(shownText))
        return false;
    // Length variants and right-to-left text take QPainter's longer roads.
    return !shownText.contains(QChar(0x9c)) && !shownText.isRightToLeft();
}

const Label::Lines& Label::linesFor(const QFont& font, qreal height)
{
    if (!m_lines || m_lines->source != text() || m_lines->format != textFormat() || m_lines->roomHeight != height
        || !(m_lines->font == font))
        m_lines = std::make_unique<Lines>(text(), textFormat(), font, height);
    return *m_lines;
}

void Label::paintEvent(QPaintEvent* event)
{
    if (!drawsPlainLines()) {
        m_lines.reset();
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRectF room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Lines& lines = linesFor(painter.font(), room.height());
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());

    qreal top = room.top();
    if (align & Qt::AlignBottom)
        top += room.height() - lines.height;
    else if (align & Qt::AlignVCenter)
        top += (room.height() - lines.height) / 2;
    qreal left = room.left();
    if (align & Qt::AlignRight)
        left += room.width() - lines.width;
    else if (align & Qt::AlignHCenter)
        left += (room.width() - lines.width) / 2;

    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    const bool clip = !room.contains(QRectF(left, top, lines.width, lines.height));
    if (clip)
        painter.setClipRect(room, Qt::IntersectClip);
    for (int i = 0; i < lines.layout.lineCount(); ++i) {
        const QTextLine line = lines.layout.lineAt(i);
        qreal x = room.left();
        if (align & Qt::AlignRight)
            x += room.width() - line.horizontalAdvance();
        else if (align & Qt::AlignHCenter)
            x += (room.width() - line.horizontalAdvance()) / 2;
        line.draw(&painter, QPointF(x, top));
    }
}
