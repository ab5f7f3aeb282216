#pragma once

#include "platform/kit/Button.h"

// The circle a post belongs to: the circle sign in the left fifth, the name in grey in the rest.
// It has no action and no pressed look; the row it sits in takes the taps.
class BelongCircleButton : public Button
{
    Q_OBJECT
public:
    explicit BelongCircleButton(QWidget* parent = nullptr);

    void setHighlighted(bool highlighted) override;
    // Both from the content rectangle's size alone.
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;
};
