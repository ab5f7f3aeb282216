#pragma once

#include "platform/kit/Label.h"

#include <QFont>
#include <QString>

class QTextLayout;

// A label that can draw its one line of plain text in a smaller font, so that the text fits its
// width instead of being cut (the phone's "adjusts font size to fit width"). font() stays the font
// the label was given; the drawn font is worked out at every paint from the text, font and width
// at that moment, with the same text layout that draws it. Below the minimum scale the text ends
// in "…". Word-wrapped or rich text is drawn as a plain QLabel draws it.
class FittingLabel : public Label
{
    Q_OBJECT
public:
    explicit FittingLabel(QWidget* parent = nullptr);
    explicit FittingLabel(const QString& text, QWidget* parent = nullptr);

    bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // The smallest share of the font's size the text may shrink to; 0 lets it shrink to one pixel.
    qreal minimumScaleFactor() const { return m_minimumScale; }
    void setMinimumScaleFactor(qreal factor);

    // What is on screen: the font and the text (ending in "…" when even the smallest font is too wide).
    QFont displayedFont() const;
    QString displayedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Fit {
        QFont font;
        QString text;
    };
    bool fits() const;
    Fit fit() const;

    bool m_adjusts = false;
    qreal m_minimumScale = 0;
};
