#include "platform/kit/SoftKeyboard.h"

#include "platform/kit/ScreenProfile.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool takesTyping(const QWidget* widget)
{
    if (auto edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (auto edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    if (auto edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    return false;
}

} // namespace

SoftKeyboard::SoftKeyboard()
{
    connect(qApp, &QApplication::focusChanged, this, &SoftKeyboard::focusChanged);
}

SoftKeyboard* SoftKeyboard::shared()
{
    static SoftKeyboard* keyboard = new SoftKeyboard;
    return keyboard;
}

void SoftKeyboard::reset()
{
    SoftKeyboard* keyboard = shared();
    keyboard->m_height = defaultHeight;
    keyboard->m_shown = false;
}

void SoftKeyboard::setHeight(int points)
{
    if (points == m_height)
        return;
    m_height = points;
    if (m_shown)
        emit willChangeFrame(frame());
}

QRectF SoftKeyboard::frame() const
{
    const int shownHeight = m_shown ? m_height : 0;
    return QRectF(0, ScreenProfile::height() - shownHeight, ScreenProfile::width, shownHeight);
}

void SoftKeyboard::focusChanged(QWidget*, QWidget* now)
{
    setShown(takesTyping(now));
}

void SoftKeyboard::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit willChangeFrame(frame());
}
