#pragma once

#include "platform/kit/Button.h"

// An icon with a count beside it on the post rows: a grey title 3 points right of the icon,
// never a pressed look. The like, collect and review buttons differ in icon and its box.
class PostCountButton : public Button
{
    Q_OBJECT
public:
    // The icon is `iconWidth` wide; `iconLift` raises it and takes as much off its height.
    PostCountButton(const QString& iconName, bool hasSelectedIcon, qreal iconWidth, qreal iconLift,
                    QWidget* parent = nullptr);

    void setHighlighted(bool highlighted) override;
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;

private:
    qreal iconWidthFor(qreal contentWidth) const;

    qreal m_iconWidth;
    qreal m_iconLift;
};
