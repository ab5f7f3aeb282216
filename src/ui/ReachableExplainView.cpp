#include "ui/ReachableExplainView.h"

#include "ui/ImageHelpers.h"
#include "platform/kit/ImageView.h"
#include "ui/CommonHelp.h"
#include "ui/ThemeColor.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

namespace {
const int kPictureHeight = 284;
const int kExplainSlideMilliseconds = 250;
} // namespace

ReachableExplainView::ReachableExplainView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("reachableExplainView"));
    setGeometry(parent->rect());
    setAttribute(Qt::WA_NoSystemBackground);
    m_picture = CommonHelp::createImageViewWithFrame(QRectF(0, height(), 320, kPictureHeight),
                                                     QStringLiteral("detection_wifi_unlinked_explain.png"), this);
    m_picture->setObjectName(QStringLiteral("reachableExplainPicture"));
    m_picture->setImage(ImageHelpers::imageWithLuminosityColor(m_picture->image(),
                                                               ThemeColor::gloablTextColor()));
    // Touches on the picture count as touches on the cover.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ReachableExplainView::slideIn()
{
    slidePicture(height() - kPictureHeight, nullptr);
}

void ReachableExplainView::slideOut(std::function<void()> done)
{
    slidePicture(height(), std::move(done));
}

void ReachableExplainView::slidePicture(int toY, std::function<void()> done)
{
    auto* animation = new QPropertyAnimation(m_picture, "pos", this);
    animation->setDuration(kExplainSlideMilliseconds);
    animation->setEndValue(QPoint(0, toY));
    QPointer<ReachableExplainView> self(this);
    connect(animation, &QPropertyAnimation::finished, this, [self, done] {
        if (self && done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ReachableExplainView::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}
