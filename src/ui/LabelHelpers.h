#pragma once

#include <QColor>
#include <QFont>

class LinkLabel;
class QLabel;

// Styles one range of a label's text. Each call starts again from the plain text, so a range
// styled by an earlier call loses its style. Ranges count UTF-16 units; a range reaching past
// the text is cut at its end.
class LabelHelpers
{
public:
    struct Range {
        int location = 0;
        int length = 0;
    };

    static void setColor(QLabel* label, const QColor& color, Range range);
    static void setFont(QLabel* label, const QFont& font, Range range);
    static void setColorAndFont(QLabel* label, const QColor& color, const QFont& font, Range range);
    // The same on a link label, whose links and pictures stay.
    static void setColor(LinkLabel* label, const QColor& color, Range range);
    static void setFont(LinkLabel* label, const QFont& font, Range range);
    static void setColorAndFont(LinkLabel* label, const QColor& color, const QFont& font, Range range);

    // The label's words without markup.
    static QString plainText(const QLabel* label);
    static QString plainText(const LinkLabel* label);
};
