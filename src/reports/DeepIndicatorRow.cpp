#include "reports/DeepIndicatorRow.h"

#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

namespace {
// The widget reaches this far above its title line, for the pointer.
constexpr int kAbove = 10;
constexpr int kScaleLeft = 80;
constexpr int kScaleWidth = 140;
} // namespace

DeepIndicatorRow::DeepIndicatorRow(const QString& title, const QStringList& captions, const QRect& frame,
                                   QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame.adjusted(0, -kAbove, 0, 20));
    const int middle = kAbove + frame.height() / 2;
    QLabel* titleLabel = CommonHelp::createLabelWithFrame(QRectF(0, middle - 10, 80, 20), title, Qt::black,
                                                          AppFont::font(12), this);
    titleLabel->setObjectName(QStringLiteral("indicatorTitle"));
    const QImage scaleImage = ImageLibrary::imageNamed(QStringLiteral("deepinReport_fat_level.png"));
    const qreal scaleHeight = ImageLibrary::pointSize(scaleImage).height();
    const QRectF scaleFrame(kScaleLeft, middle - scaleHeight / 2, kScaleWidth, scaleHeight);
    m_scale = new ImageView(scaleImage, this);
    m_scale->setObjectName(QStringLiteral("indicatorScale"));
    m_scale->setGeometry(scaleFrame.toRect());
    const QImage pointerImage = ImageLibrary::imageNamed(QStringLiteral("deepinReport_fat_indicator.png"));
    const QSizeF pointerSize = ImageLibrary::pointSize(pointerImage);
    m_pointer = new ImageView(pointerImage, this);
    m_pointer->setObjectName(QStringLiteral("indicatorPointer"));
    m_pointer->setContentMode(ImageView::ContentMode::AspectFit);
    m_pointer->setGeometry(QRectF(kScaleLeft + kScaleWidth / 2.0 - pointerSize.width() / 2, scaleFrame.top() - 15,
                                  pointerSize.width(), 15)
                               .toRect());
    for (int i = 0; i < captions.size(); ++i) {
        QLabel* caption = CommonHelp::createLabelWithFrame(QRectF(kScaleLeft + 46 * i, scaleFrame.bottom() + 5, 46, 13),
                                                           captions.at(i), Qt::black, AppFont::font(11), this);
        caption->setObjectName(QStringLiteral("indicatorCaption"));
        caption->setAlignment(Qt::AlignCenter);
    }
}

void DeepIndicatorRow::setType(int type)
{
    // The pointer's lane runs from 20 points inside the scale's left end to 20 inside its right.
    const int laneLeft = kScaleLeft + 20;
    const int laneRight = kScaleLeft + kScaleWidth - 20;
    int x = 0;
    QColor tint;
    if (type == 0) {
        tint = QColor(151, 88, 160);
        x = laneLeft;
    } else if (type == 1) {
        tint = QColor(99, 201, 23);
        x = (laneLeft + laneRight - m_pointer->width()) / 2;
    } else if (type == 2) {
        tint = QColor(249, 171, 47);
        x = laneRight - m_pointer->width();
    } else {
        return;
    }
    m_pointer->setImage(ImageHelpers::imageWithTintColor(m_pointer->image(), tint));
    m_pointer->move(x, m_pointer->y());
}
