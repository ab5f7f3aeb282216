#include "platform/kit/ViewAnimation.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVariantAnimation>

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
const char* const kGrowth = "viewAnimationGrowth";
const char* const kGrowthSize = "viewAnimationGrowthPixelSize";

void setPixelSize(QLabel* label, int size)
{
    QFont font = label->font();
    font.setPixelSize(qMax(1, size));
    label->setFont(font);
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

void growText(QLabel* label, qreal fromScale, int milliseconds)
{
    if (!label)
        return;
    auto* running = label->property(kGrowth).value<QVariantAnimation*>();
    if (running) {
        running->stop();
        setPixelSize(label, label->property(kGrowthSize).toInt());
    }
    const int size = label->font().pixelSize();
    if (size <= 0)
        return;
    auto* growth = new QVariantAnimation(label);
    growth->setStartValue(fromScale);
    growth->setEndValue(1.0);
    growth->setDuration(milliseconds);
    label->setProperty(kGrowth, QVariant::fromValue(growth));
    label->setProperty(kGrowthSize, size);
    QObject::connect(growth, &QVariantAnimation::valueChanged, label,
                     [label, size](const QVariant& scale) { setPixelSize(label, qRound(size * scale.toReal())); });
    QObject::connect(growth, &QObject::destroyed, label, [label] { label->setProperty(kGrowth, QVariant()); });
    setPixelSize(label, qRound(size * fromScale));
    growth->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace ViewAnimation
