#pragma once

#include "platform/kit/Button.h"

// A button with a 50 x 50 picture at its top left and a one-line white title under it; it never
// shows a pressed look.
class CircleLoginMainViewButton : public Button
{
    Q_OBJECT
public:
    explicit CircleLoginMainViewButton(QWidget* parent = nullptr);

    void setHighlighted(bool highlighted) override;
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;
};
