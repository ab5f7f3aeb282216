#include "account/AccountTextField.h"

#include <QFocusEvent>

AccountTextField::AccountTextField(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setClearButtonEnabled(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
}

void AccountTextField::setPlaceholder(const QString& text, const QColor& color)
{
    m_placeholder = text;
    if (color.isValid()) {
        QPalette colors = palette();
        colors.setColor(QPalette::PlaceholderText, color);
        setPalette(colors);
    }
    setPlaceholderText(text);
}

void AccountTextField::setSecureTextEntry(bool secure)
{
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void AccountTextField::setCursorColor(const QColor& color)
{
    // The caret is drawn in the text colour; the selection takes the tint instead.
    QPalette colors = palette();
    colors.setColor(QPalette::Highlight, color);
    setPalette(colors);
}

void AccountTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_hidesPlaceholder)
        setPlaceholderText(QString());
    emit beganEditing();
}

void AccountTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_hidesPlaceholder && text().isEmpty())
        setPlaceholderText(m_placeholder);
    emit endedEditing();
}
