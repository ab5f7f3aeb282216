#pragma once

#include <QImage>
#include <QRectF>

class ImageView;
class QWidget;

class HeadPortraitImageView
{
public:
    // A round head picture with a light rim, added to the parent.
    static ImageView* headPortraitImageViewWithImage(const QImage& image, const QRectF& frame, QWidget* inView);
};
