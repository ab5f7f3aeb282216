#include "platform/kit/ChildPageSwitcher.h"

#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ViewController.h"

#include <QEvent>

ChildPageSwitcher::ChildPageSwitcher(ViewController* container, int top)
    : QObject(container), m_container(container), m_top(top)
{
    container->installEventFilter(this);
}

void ChildPageSwitcher::add(ViewController* child)
{
    if (!child)
        return;
    m_container->addChild(child);
    m_children.append(child);
}

int ChildPageSwitcher::shownIndex() const
{
    for (int i = 0; i < m_children.size(); ++i)
        if (m_shown && m_children.at(i) == m_shown)
            return i;
    return -1;
}

QList<ViewController*> ChildPageSwitcher::shownList() const
{
    if (m_shown)
        return {m_shown.data()};
    return {};
}

bool ChildPageSwitcher::show(int index)
{
    ViewController* child = at(index);
    if (!child || child == m_shown)
        return false;
    hideShown();
    showChild(child);
    emit shownChanged(index);
    return true;
}

void ChildPageSwitcher::showAgain()
{
    ViewController* child = m_shown;
    if (!child)
        return;
    hideShown();
    showChild(child);
}

void ChildPageSwitcher::replace(int index, ViewController* child)
{
    ViewController* old = at(index);
    if (!old || !child || old == child)
        return;
    const bool wasShown = old == m_shown;
    if (wasShown)
        hideShown();
    m_container->addChild(child);
    m_children[index] = child;
    if (wasShown)
        showChild(child);
    old->deleteLater();
}

QRect ChildPageSwitcher::pageFrame() const
{
    // Until its stack has placed it, the container is as large as a page will be.
    const QSize size = m_container->testAttribute(Qt::WA_Resized) ? m_container->size()
                                                                   : QSize(ScreenProfile::width, ScreenProfile::pageHeight());
    return QRect(0, m_top, size.width(), qMax(0, size.height() - m_top));
}

bool ChildPageSwitcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::Resize && m_shown)
        m_shown->setGeometry(pageFrame());
    return QObject::eventFilter(watched, event);
}

void ChildPageSwitcher::hideShown()
{
    ViewController* previous = m_shown;
    if (!previous)
        return;
    const bool onScreen = m_container->isAppeared();
    if (onScreen)
        previous->beginAppearanceTransition(false, false);
    previous->hide();
    m_shown = nullptr;
    if (onScreen)
        previous->endAppearanceTransition();
}

void ChildPageSwitcher::showChild(ViewController* child)
{
    child->setGeometry(pageFrame());
    child->loadViewIfNeeded();
    m_shown = child;
    const bool onScreen = m_container->isAppeared();
    if (onScreen)
        child->beginAppearanceTransition(true, false);
    child->show();
    child->raise();
    if (onScreen)
        child->endAppearanceTransition();
}
