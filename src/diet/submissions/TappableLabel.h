#pragma once

#include "platform/kit/Label.h"

// A label that reports a finger lifted on it: the value labels of the forms' rows.
class TappableLabel : public Label
{
    Q_OBJECT
public:
    explicit TappableLabel(QWidget* parent = nullptr);

signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
