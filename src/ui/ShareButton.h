#pragma once

#include "platform/kit/Button.h"

// A share target: its picture in the upper half, its title below a 5-point gap. It never shows a
// pressed state. The measuring screen's device chooser uses it too.
class ShareButton : public Button
{
    Q_OBJECT
public:
    explicit ShareButton(QWidget* parent = nullptr);

    QRectF imageRectForContentRect(const QRectF& contentRect) const override;
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    void setHighlighted(bool highlighted) override;
};
