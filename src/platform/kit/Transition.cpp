#include "platform/kit/Transition.h"

#include "platform/kit/Label.h"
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

namespace {
int& runningChanges()
{
    static int count = 0;
    return count;
}
} // namespace

bool Transition::isRunning() { return runningChanges() > 0; }

namespace {
// The screen changes started by run that may still move.
QList<QPointer<QParallelAnimationGroup>>& screenChanges()
{
    static QList<QPointer<QParallelAnimationGroup>> changes;
    return changes;
}

bool moves(const QParallelAnimationGroup* change, const QWidget* view)
{
    if (!view)
        return false;
    for (int i = 0; i < change->animationCount(); ++i) {
        const auto* animation = qobject_cast<const QPropertyAnimation*>(change->animationAt(i));
        if (animation && (animation->targetObject() == view ||
                          (view->graphicsEffect() && animation->targetObject() == view->graphicsEffect())))
            return true;
    }
    return false;
}

// Qt stops the whole of a running group once another animation takes over one of its properties,
// and a group stopped that way never reports its end: its picture would stay in the stack and its
// screens where they were halfway. So a change that moves a screen another change still moves
// (a back tap while the page still slides in) first brings that one to its end.
void finishChangesMoving(const QWidget* incoming, const QWidget* outgoing)
{
    auto& changes = screenChanges();
    changes.removeAll(nullptr);
    const QList<QPointer<QParallelAnimationGroup>> running = changes;
    for (const QPointer<QParallelAnimationGroup>& change : running)
        if (change && change->state() == QAbstractAnimation::Running &&
            (moves(change, incoming) || moves(change, outgoing)))
            change->setCurrentTime(change->totalDuration());
}
} // namespace

void Transition::run(Kind kind, QWidget* incoming, QWidget* outgoing,
                                    std::function<void()> completion, int milliseconds)
{
    const int ms = duration(milliseconds);
    finishChangesMoving(incoming, outgoing);
    // Each screen moves relative to its own frame and comes back to it: a screen under a bar and
    // one without it sit at different heights, and neither may take the other's.
    const QPoint inHome = incoming ? incoming->pos() : QPoint();
    const QPoint outHome = outgoing ? outgoing->pos() : QPoint();
    const QWidget* stage = incoming ? incoming : outgoing;
    const QSize travel = stage && stage->parentWidget() ? stage->parentWidget()->size()
                                                        : (stage ? stage->size() : QSize());
    auto* group = new QParallelAnimationGroup;
    ++runningChanges();
    QObject::connect(group, &QObject::destroyed, [] { --runningChanges(); });
    QPointer<QWidget> in(incoming);
    QPointer<QWidget> out(outgoing);
    if (incoming) {
        incoming->show();
        incoming->raise();
    }
    const QPoint across(travel.width(), 0);
    const QPoint behind(travel.width() / 3, 0);
    const QPoint down(0, travel.height());
    switch (kind) {
    case Kind::Push:
        if (incoming)
            group->addAnimation(moveAnimation(incoming, inHome + across, inHome, ms));
        if (outgoing)
            group->addAnimation(moveAnimation(outgoing, outHome, outHome - behind, ms));
        break;
    case Kind::Pop:
        if (outgoing)
            outgoing->raise();
        if (outgoing)
            group->addAnimation(moveAnimation(outgoing, outHome, outHome + across, ms));
        if (incoming)
            group->addAnimation(moveAnimation(incoming, inHome - behind, inHome, ms));
        break;
    case Kind::Present:
        if (incoming)
            group->addAnimation(moveAnimation(incoming, inHome + down, inHome, ms));
        break;
    case Kind::Dismiss:
        if (outgoing) {
            outgoing->raise();
            group->addAnimation(moveAnimation(outgoing, outHome, outHome + down, ms));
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
    QObject::connect(group, &QAbstractAnimation::finished, [in, out, inHome, outHome, completion, kind] {
        if (in) {
            in->move(inHome);
            if (kind == Kind::Fade)
                in->setGraphicsEffect(nullptr);
        }
        if (out) {
            out->hide();
            out->move(outHome);
        }
        if (completion)
            completion();
    });
    screenChanges().append(group);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget* Transition::pictureOf(QWidget* outgoing)
{
    if (!enabledFlag() || !outgoing || !outgoing->isVisible() || !outgoing->parentWidget())
        return nullptr;
    auto* picture = new Label(outgoing->parentWidget());
    picture->setObjectName(QStringLiteral("transitionPicture"));
    picture->setPixmap(outgoing->grab());
    picture->setGeometry(outgoing->geometry());
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->show();
    picture->raise();
    return picture;
}

void Transition::runWithPicture(Kind kind, QWidget* incoming, QWidget* picture, int milliseconds,
                                std::function<void()> completion)
{
    if (!picture && (kind == Kind::Pop || kind == Kind::Dismiss)) {
        if (completion)
            completion();
        return;  // nothing to see leave
    }
    QPointer<QWidget> guard(picture);
    run(kind, incoming, picture, [guard, completion] {
        delete guard.data();
        if (completion)
            completion();
    }, milliseconds);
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
    // A sheet or card sliding is a screen change too: pictures and waits judge the screen at rest.
    ++runningChanges();
    QObject::connect(animation, &QObject::destroyed, [] { --runningChanges(); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Transition::stopAnimating(QObject* target, const QByteArray& property)
{
    for (auto* animation : target->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        if (animation->propertyName() == property)
            animation->stop();
}
