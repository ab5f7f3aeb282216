#include "platform/kit/KeyboardClearance.h"

#include "platform/kit/SoftKeyboard.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

KeyboardClearance* KeyboardClearance::keep(QWidget* widget, Way way, int gap)
{
    return new KeyboardClearance(widget, way, gap);
}

KeyboardClearance::KeyboardClearance(QWidget* widget, Way way, int gap)
    : QObject(widget), m_widget(widget), m_way(way), m_gap(gap)
{
    SoftKeyboard* keyboard = SoftKeyboard::shared();
    connect(keyboard, &SoftKeyboard::willChangeFrame, this, &KeyboardClearance::follow);
    // Keys already up for another field follow the focus into this widget without a new frame.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_widget && m_widget->isAncestorOf(now) && SoftKeyboard::shared()->isShown())
            follow(SoftKeyboard::shared()->frame());
    });
    qApp->installEventFilter(this);
    if (keyboard->isShown())
        follow(keyboard->frame());
}

bool KeyboardClearance::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // Laid out anew by its owner while the keys are up: that is where it rests now.
        if (watched == m_widget && m_cleared && m_widget->geometry() != m_applied) {
            m_cleared = false;
            follow(SoftKeyboard::shared()->frame());
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        // Seen at the window, before Qt moves the focus to what was pressed (and the keys go down).
        if (m_widget && watched == m_widget->window()->windowHandle())
            m_fingerDown = true;
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (m_fingerDown) {
            m_fingerDown = false;
            // After the release has reached its button.
            if (m_restoreOwed)
                QTimer::singleShot(0, this, [this] { restore(); });
        }
        break;
    default:
        break;
    }
    return false;
}

void KeyboardClearance::follow(const QRectF& keys)
{
    QWidget* widget = m_widget;
    if (!widget)
        return;
    // Keys in another window cover nothing here.
    QWidget* keysView = SoftKeyboard::shared()->view();
    if (keys.height() <= 0 || !keysView || keysView->window() != widget->window()) {
        restore();
        return;
    }
    m_restoreOwed = false;
    if (!m_cleared)
        m_resting = widget->geometry();
    QWidget* parent = widget->parentWidget();
    const QPoint restingTop = parent ? parent->mapTo(widget->window(), m_resting.topLeft()) : m_resting.topLeft();
    const int reach = restingTop.y() + m_resting.height() + m_gap - int(keys.top());
    m_cleared = true;
    if (reach <= 0)
        m_applied = m_resting;
    else if (m_way == Way::Shorten)
        m_applied = m_resting.adjusted(0, 0, 0, -reach);
    else
        // Never above the window's top: the card's own top stays in sight.
        m_applied = m_resting.translated(0, -std::min(reach, std::max(0, restingTop.y())));
    widget->setGeometry(m_applied);
}

void KeyboardClearance::restore()
{
    QWidget* keysView = SoftKeyboard::shared()->view();
    const bool keysUpHere = keysView && m_widget && keysView->window() == m_widget->window();
    if (!m_cleared || keysUpHere)
        return;
    if (m_fingerDown) {
        m_restoreOwed = true;
        return;
    }
    m_restoreOwed = false;
    m_cleared = false;
    m_applied = m_resting;
    if (m_widget)
        m_widget->setGeometry(m_resting);
}
