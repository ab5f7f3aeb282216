#pragma once

#include "platform/kit/Button.h"

// One scale found on the bind page: its picture in the top half, its name in the bottom half.
// It keeps its look while pressed.
class BindDeviceButton : public Button
{
    Q_OBJECT
public:
    explicit BindDeviceButton(QWidget* parent = nullptr);

    void setHighlighted(bool highlighted) override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
};
