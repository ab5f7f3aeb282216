#include "platform/kit/ViewAnimation.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSignalBlocker>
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

void setPixelSize(QLabel* label, int size)
{
    QFont font = label->font();
    font.setPixelSize(qMax(1, size));
    label->setFont(font);
}

// A label's text growth, kept on the label and started again by the next growth.
class TextGrowth : public QVariantAnimation
{
public:
    explicit TextGrowth(QLabel* label) : QVariantAnimation(label)
    {
        setEndValue(1.0);
        connect(this, &QVariantAnimation::valueChanged, label,
                [this, label](const QVariant& scale) { setPixelSize(label, qRound(m_fullSize * scale.toReal())); });
    }
    // The size the text grows back to.
    int fullSize() const { return m_fullSize; }
    void setFullSize(int size) { m_fullSize = size; }

private:
    int m_fullSize = 0;
};

TextGrowth* textGrowthOf(const QLabel* label)
{
    for (QObject* child : label->children())
        if (auto* growth = dynamic_cast<TextGrowth*>(child))
            return growth;
    return nullptr;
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

void dropOpacityAtFullAlpha(QWidget* view)
{
    if (!view)
        return;
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (effect && effect->opacity() >= 1.0) {
        view->setGraphicsEffect(nullptr);
        view->update();
    }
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
        dropOpacityAtFullAlpha(guard);
        if (guard && completion)
            completion();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void growText(QLabel* label, qreal fromScale, int milliseconds)
{
    if (!label)
        return;
    TextGrowth* growth = textGrowthOf(label);
    // A growth under way ends at the full size, where the next starts from; its font is set
    // once, to the new growth's first size.
    const bool running = growth && growth->state() != QAbstractAnimation::Stopped;
    const int size = running ? growth->fullSize() : label->font().pixelSize();
    if (running)
        growth->stop();
    if (size <= 0)
        return;
    // One of no time ends where it starts.
    if (milliseconds <= 0) {
        setPixelSize(label, size);
        return;
    }
    if (!growth)
        growth = new TextGrowth(label);
    {
        // A stopped animation told its new start or length reports the value at its old time.
        const QSignalBlocker quiet(growth);
        growth->setFullSize(size);
        growth->setStartValue(fromScale);
        growth->setDuration(milliseconds);
    }
    setPixelSize(label, qRound(size * fromScale));
    growth->start();
}

} // namespace ViewAnimation
