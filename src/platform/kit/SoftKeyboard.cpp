#include "platform/kit/SoftKeyboard.h"

#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoftKeyboardView.h"
#include "platform/kit/Window.h"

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

// A field for numbers brings up the phone's number pad (a decimal point beside the 0 where it
// takes fractions), every other input the letters.
SoftKeyboardView::Keys keysFor(const QWidget* input)
{
    const Qt::InputMethodHints hints = input ? input->inputMethodHints() : Qt::ImhNone;
    if (hints & Qt::ImhDigitsOnly)
        return SoftKeyboardView::Keys::NumberPad;
    if (hints & Qt::ImhFormattedNumbersOnly)
        return SoftKeyboardView::Keys::DecimalPad;
    return SoftKeyboardView::Keys::Letters;
}

// The return key's label as the input asks for it (Qt::ImEnterKeyType), a plain return otherwise.
Qt::EnterKeyType returnKeyFor(const QWidget* input)
{
    const QVariant type = input ? input->inputMethodQuery(Qt::ImEnterKeyType) : QVariant();
    return type.isValid() ? Qt::EnterKeyType(type.toInt()) : Qt::EnterKeyDefault;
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
    keyboard->m_focused = nullptr;
    delete keyboard->m_view;
}

QWidget* SoftKeyboard::view() const
{
    return m_shown ? m_view.data() : nullptr;
}

void SoftKeyboard::setHeight(int points)
{
    if (points == m_height)
        return;
    m_height = points;
    if (!m_shown)
        return;
    placeView();
    emit willChangeFrame(frame());
}

QRectF SoftKeyboard::frame() const
{
    const int shownHeight = m_shown ? m_height : 0;
    return QRectF(0, ScreenProfile::height() - shownHeight, ScreenProfile::width, shownHeight);
}

void SoftKeyboard::focusChanged(QWidget*, QWidget* now)
{
    m_focused = now;
    setShown(takesTyping(now));
}

void SoftKeyboard::setShown(bool shown)
{
    if (shown == m_shown) {
        // Up already: a field of another window keeps it up there.
        if (shown)
            placeView();
        return;
    }
    m_shown = shown;
    placeView();
    emit willChangeFrame(frame());
}

void SoftKeyboard::placeView()
{
    auto* window = m_focused ? qobject_cast<Window*>(m_focused->window()) : nullptr;
    if (!m_shown || !window) {
        if (m_view)
            m_view->hide();
        return;
    }
    if (!m_view || m_view->parentWidget() != window) {
        delete m_view;
        m_view = new SoftKeyboardView;
        window->addKeyboardOverlay(m_view);
    }
    m_view->setKeys(keysFor(m_focused));
    m_view->setReturnKeyType(returnKeyFor(m_focused));
    m_view->setGeometry(frame().toRect());
    m_view->show();
}
