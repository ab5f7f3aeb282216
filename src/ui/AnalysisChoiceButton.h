#pragma once

#include "platform/kit/Button.h"

// A tab of the segmented choice bars: the picture above the title, never highlighted.
class AnalysisChoiceButton : public Button
{
    Q_OBJECT
public:
    explicit AnalysisChoiceButton(QWidget* parent = nullptr);

    void setHighlighted(bool highlighted) override;
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;
};
