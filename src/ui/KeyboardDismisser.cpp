#include "ui/KeyboardDismisser.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
bool takesKeyboard(QWidget* widget)
{
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget)
           || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
}
} // namespace

KeyboardDismisser::KeyboardDismisser(QWidget* screen) : QObject(screen), m_screen(screen)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

KeyboardDismisser* KeyboardDismisser::setupForDismissKeyboard(QWidget* screen)
{
    return screen ? new KeyboardDismisser(screen) : nullptr;
}

void KeyboardDismisser::focusChanged(QWidget* now)
{
    const bool keyboardShown = now && now->hasFocus() && takesKeyboard(now) && m_screen && m_screen->isAncestorOf(now);
    if (keyboardShown == m_armed)
        return;
    m_armed = keyboardShown;
    // The tap is watched only while the keyboard is up, like a recogniser added and removed.
    if (m_armed)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void KeyboardDismisser::tapAnywhereToDismissKeyboard()
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && m_screen && m_screen->isAncestorOf(focused))
        focused->clearFocus();
    // Clearing focus reports no new focus widget: follow it here.
    focusChanged(focused);
}

bool KeyboardDismisser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_screen) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == m_screen || m_screen->isAncestorOf(widget)) && !takesKeyboard(widget))
            tapAnywhereToDismissKeyboard();
    }
    return QObject::eventFilter(watched, event);
}
