#pragma once

#include <QWidget>

// A one-pixel line in the kit's hairline colour, as a widget so that layouts can place it
// between rows or buttons.
class Hairline : public QWidget
{
public:
    explicit Hairline(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
