#pragma once

#include "platform/kit/Button.h"

#include <QRectF>

class ImageView;

// A bordered button with a picture on its left and a title of any number of lines beside it.
class ArticleTitleButton : public Button
{
    Q_OBJECT
public:
    explicit ArticleTitleButton(const QRectF& frame, QWidget* parent = nullptr);

    ImageView* articleImage() const { return m_articleImage; }
    void setArticleImage(ImageView* articleImage);

    void setHighlighted(bool highlighted) override;
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;

private:
    ImageView* m_articleImage;
};
