#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QWidget>

class Button;
class ImageView;
class Label;

// The header of a table section that folds: on white, an arrow pointing down while the section
// is open and right while it is folded, the section's title, and an invisible toggle over the
// left part of the header that reports taps. What else a header carries (a badge, a button on
// the right, a line) its page adds.
class CollapsibleSectionHeader : public QWidget
{
    Q_OBJECT
public:
    struct Look {
        int height = 40;
        QImage openArrow;
        QImage foldedArrow;
        QRect arrowFrame;
        QRect titleFrame;
        QFont titleFont;
        QColor titleColour = Qt::black;
        int toggleWidth = 220;
    };

    CollapsibleSectionHeader(const Look& look, const QString& title, bool open, QWidget* parent = nullptr);

    // Named "arrowDown" while the section is open, "arrowRight" while it is folded.
    ImageView* arrow() const { return m_arrow; }
    Label* titleLabel() const { return m_title; }
    Button* toggle() const { return m_toggle; }

signals:
    void toggleTapped();

private:
    ImageView* m_arrow;
    Label* m_title;
    Button* m_toggle;
};
