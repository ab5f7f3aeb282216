#include "platform/kit/ViewAnimation.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>

namespace ViewAnimation {

namespace {
QGraphicsOpacityEffect* effectOf(QWidget* view)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        effect->setOpacity(1.0);
        view->setGraphicsEffect(effect);
    }
    return effect;
}
} // namespace

qreal alpha(const QWidget* view)
{
    if (!view)
        return 0;
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void setAlpha(QWidget* view, qreal value)
{
    if (view)
        effectOf(view)->setOpacity(value);
}

void animateAlpha(QWidget* view, qreal value, int milliseconds, std::function<void()> completion)
{
    if (!view)
        return;
    auto* animation = new QPropertyAnimation(effectOf(view), "opacity", view);
    animation->setDuration(milliseconds);
    animation->setEndValue(value);
    QPointer<QWidget> guard(view);
    QObject::connect(animation, &QPropertyAnimation::finished, view, [guard, completion] {
        if (guard && completion)
            completion();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace ViewAnimation
