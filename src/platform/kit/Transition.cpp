#include "platform/kit/Transition.h"

#include "platform/kit/ViewAnimation.h"

#include <QGraphicsEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>

namespace {
bool& enabledFlag()
{
    static bool enabled = true;
    return enabled;
}

QPropertyAnimation* moveAnimation(QWidget* view, const QPoint& from, const QPoint& to, int ms)
{
    auto* animation = new QPropertyAnimation(view, "pos");
    animation->setDuration(ms);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    return animation;
}
} // namespace

bool Transition::animationsEnabled()
{
    return enabledFlag();
}

void Transition::setAnimationsEnabled(bool enabled)
{
    enabledFlag() = enabled;
}

int Transition::duration(int milliseconds)
{
    return enabledFlag() ? qMax(0, milliseconds) : 0;
}

void Transition::run(Kind kind, QWidget* incoming, QWidget* outgoing,
                                    std::function<void()> completion, int milliseconds)
{
    const int ms = duration(milliseconds);
    const QRect frame = outgoing ? outgoing->geometry() : (incoming ? incoming->geometry() : QRect());
    auto* group = new QParallelAnimationGroup;
    QPointer<QWidget> in(incoming);
    QPointer<QWidget> out(outgoing);
    if (incoming) {
        incoming->setGeometry(frame);
        incoming->show();
        incoming->raise();
    }
    const QPoint home = frame.topLeft();
    switch (kind) {
    case Kind::Push:
        if (incoming)
            group->addAnimation(moveAnimation(incoming, home + QPoint(frame.width(), 0), home, ms));
        if (outgoing)
            group->addAnimation(moveAnimation(outgoing, home, home - QPoint(frame.width() / 3, 0), ms));
        break;
    case Kind::Pop:
        if (outgoing)
            outgoing->raise();
        if (outgoing)
            group->addAnimation(moveAnimation(outgoing, home, home + QPoint(frame.width(), 0), ms));
        if (incoming)
            group->addAnimation(moveAnimation(incoming, home - QPoint(frame.width() / 3, 0), home, ms));
        break;
    case Kind::Present:
        if (incoming)
            group->addAnimation(moveAnimation(incoming, home + QPoint(0, frame.height()), home, ms));
        break;
    case Kind::Dismiss:
        if (outgoing) {
            outgoing->raise();
            group->addAnimation(moveAnimation(outgoing, home, home + QPoint(0, frame.height()), ms));
        }
        break;
    case Kind::Fade:
        if (incoming) {
            ViewAnimation::setAlpha(incoming, 0);
            auto* fade = new QPropertyAnimation(incoming->graphicsEffect(), "opacity");
            fade->setDuration(ms);
            fade->setEndValue(1.0);
            group->addAnimation(fade);
        }
        break;
    }
    QObject::connect(group, &QAbstractAnimation::finished, [in, out, home, completion, kind] {
        if (in) {
            in->move(home);
            if (kind == Kind::Fade)
                in->setGraphicsEffect(nullptr);
        }
        if (out) {
            out->hide();
            out->move(home);
        }
        if (completion)
            completion();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);

}

QWidget* Transition::pictureOf(QWidget* outgoing)
{
    if (!enabledFlag() || !outgoing || !outgoing->isVisible() || !outgoing->parentWidget())
        return nullptr;
    auto* picture = new QLabel(outgoing->parentWidget());
    picture->setObjectName(QStringLiteral("transitionPicture"));
    picture->setPixmap(outgoing->grab());
    picture->setGeometry(outgoing->geometry());
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->show();
    picture->raise();
    return picture;
}

void Transition::runWithPicture(Kind kind, QWidget* incoming, QWidget* picture, int milliseconds)
{
    if (!picture && (kind == Kind::Pop || kind == Kind::Dismiss))
        return;  // nothing to see leave
    QPointer<QWidget> guard(picture);
    run(kind, incoming, picture, [guard] { delete guard.data(); }, milliseconds);
}

void Transition::animate(QObject* target, const QByteArray& property, const QVariant& endValue,
                                        int milliseconds, std::function<void()> completion)
{
    auto* animation = new QPropertyAnimation(target, property, target);
    animation->setDuration(duration(milliseconds));
    animation->setEndValue(endValue);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QAbstractAnimation::finished, target, [completion] {
        if (completion)
            completion();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);

}
