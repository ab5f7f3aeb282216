#include "platform/kit/TextField.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QRegularExpressionValidator>

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setClearButtonEnabled(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    if (type == KeyboardType::NumberPad) {
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
        setInputMethodHints(Qt::ImhDigitsOnly);
    } else {
        setValidator(nullptr);
        setInputMethodHints(Qt::ImhNone);
    }
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    QLineEdit::inputMethodEvent(event);
    if (event->preeditString() != m_markedText) {
        m_markedText = event->preeditString();
        emit markedTextChanged(m_markedText);
    }
}

void TextField::setPlaceholder(const QString& text, const QColor& color)
{
    m_placeholder = text;
    if (color.isValid()) {
        QPalette colors = palette();
        colors.setColor(QPalette::PlaceholderText, color);
        setPalette(colors);
    }
    setPlaceholderText(text);
}

void TextField::setSecureTextEntry(bool secure)
{
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setCursorColor(const QColor& color)
{
    // The caret is drawn in the text colour; the selection takes the tint instead.
    QPalette colors = palette();
    colors.setColor(QPalette::Highlight, color);
    setPalette(colors);
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_hidesPlaceholder)
        setPlaceholderText(QString());
    emit beganEditing();
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_hidesPlaceholder && text().isEmpty())
        setPlaceholderText(m_placeholder);
    emit endedEditing();
}
