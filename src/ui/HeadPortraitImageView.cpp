#include "ui/HeadPortraitImageView.h"

#include "platform/kit/ImageView.h"

ImageView* HeadPortraitImageView::headPortraitImageViewWithImage(const QImage& image, const QRectF& frame,
                                                                 QWidget* inView)
{
    auto* view = new ImageView;
    view->setGeometry(frame.toRect());
    view->setContentMode(ImageView::ContentMode::AspectFill);
    view->setCornerRadius(view->height() * 0.5);
    view->setMasksToBounds(true);
    view->setBorderWidth(1.5);
    view->setBorderColor(QColor::fromRgbF(1, 1, 1, 0.8));
    // Shown as the layer's contents: image() stays empty, as callers expect.
    view->setLayerContents(image);
    if (inView) {
        view->setParent(inView);
        view->show();
    }
    return view;
}
