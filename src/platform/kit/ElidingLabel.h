#pragma once

#include <QLabel>

// A one-line label that ends its text with "…" when the text is wider than the label. text()
// stays the whole text, so what the screen set can still be read back.
class ElidingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // The text as drawn at the label's current width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
