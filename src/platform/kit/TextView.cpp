#include "platform/kit/TextView.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("textView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_delegate && !m_settingText)
            m_delegate->textViewDidChange(this);
    });
}

void TextView::setText(const QString& text)
{
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
}

int TextView::contentHeight() const
{
    int height = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        height += qRound(blockBoundingRect(block).height());
    const QMargins margins = contentsMargins();
    return height + qRound(2 * document()->documentMargin()) + margins.top() + margins.bottom();
}

bool TextView::allows(int start, int length, const QString& replacement)
{
    return !m_delegate || m_delegate->shouldChangeText(this, start, length, replacement);
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int selected = cursor.selectionEnd() - start;
    const QString text = toPlainText();
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        int from = start;
        int length = selected;
        if (length == 0) {
            // A character outside the basic plane is two units and goes as one.
            if (event->key() == Qt::Key_Backspace && start > 0) {
                length = start > 1 && text.at(start - 1).isLowSurrogate() && text.at(start - 2).isHighSurrogate() ? 2 : 1;
                from = start - length;
            } else if (event->key() == Qt::Key_Delete && start < text.size()) {
                length = start + 1 < text.size() && text.at(start).isHighSurrogate() ? 2 : 1;
            }
        }
        if (length > 0 && !allows(from, length, QString()))
            return;
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!allows(start, selected, QStringLiteral("\n")))
            return;
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        if (!allows(start, selected, event->text()))
            return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty()) {
        const QTextCursor cursor = textCursor();
        if (!allows(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), event->commitString())) {
            // Drop the committed text but keep composing.
            QInputMethodEvent composing(event->preeditString(), event->attributes());
            QPlainTextEdit::inputMethodEvent(&composing);
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
    if (event->preeditString() != m_markedText) {
        m_markedText = event->preeditString();
        emit markedTextChanged(m_markedText);
    }
}

void TextView::insertFromMimeData(const QMimeData* source)
{
    const QTextCursor cursor = textCursor();
    if (source->hasText()
        && !allows(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void TextView::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
}
