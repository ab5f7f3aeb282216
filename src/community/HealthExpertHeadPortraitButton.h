#pragma once

#include "community/rules/HealthExpert.h"
#include "platform/kit/Button.h"

class ImageView;

// A followed health expert as a tile: round head picture with the category badge, the name
// under it and a star bar filled by the rating (10 fills it). No pressed look.
class HealthExpertHeadPortraitButton : public Button
{
    Q_OBJECT
public:
    static constexpr qreal starBarWidth = 43;

    explicit HealthExpertHeadPortraitButton(const QRectF& frame, QWidget* parent = nullptr);

    const HealthExpert& healthExpert() const { return m_healthExpert; }
    void setHealthExpert(const HealthExpert& expert);

    ImageView* headPortraitView() const { return m_headPortraitView; }
    ImageView* headPortratiSign() const { return m_headPortratiSign; }
    QWidget* expertScoreImageView() const { return m_expertScoreImageView; }

    void setHighlighted(bool highlighted) override;
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;

private:
    HealthExpert m_healthExpert;
    ImageView* m_headPortraitView;
    ImageView* m_headPortratiSign;
    QWidget* m_expertScoreImageView;
};
