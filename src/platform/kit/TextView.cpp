#include "platform/kit/TextView.h"

#include "platform/kit/ScrollAreaDragging.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>

#include <cmath>

TextView::TextView(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("textView"));
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Neither a press nor the window's activation gives it the focus; a tap does (mouseReleaseEvent).
    setFocusPolicy(Qt::NoFocus);
    ScrollAreaDragging::attach(this);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (m_delegate && !m_settingText)
            m_delegate->textViewDidChange(this);
    });
}

TextView::~TextView() = default;

void TextView::setText(const QString& text)
{
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
}

int TextView::contentHeight() const
{
    const QMargins margins = contentsMargins();
    return int(std::ceil(document()->size().height())) + margins.top() + margins.bottom();
}

void TextView::setPlaceholder(const QString& text, const QColor& color)
{
    m_placeholder = text;
    if (color.isValid())
        m_placeholderColor = color;
    viewport()->update();
}

QColor TextView::placeholderColor() const
{
    return m_placeholderColor.isValid() ? m_placeholderColor : palette().color(QPalette::PlaceholderText);
}

bool TextView::isPlaceholderShown() const
{
    return !m_placeholder.isEmpty() && document()->isEmpty() && m_markedText.isEmpty()
           && !(m_hidesPlaceholder && hasFocus());
}

void TextView::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    if (!isPlaceholderShown())
        return;
    QPainter painter(viewport());
    painter.setPen(placeholderColor());
    painter.setFont(m_placeholderFont.value_or(font()));
    const int margin = qRound(document()->documentMargin());
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
}

std::optional<QString> TextView::admitted(int start, int length, const QString& replacement)
{
    const QString fitting =
        TextInputLimit::fit(replacement, TextInputLimit::room(m_maximumLength, this->length(), length));
    if (fitting.size() < replacement.size())
        emit lengthLimitReached();
    if (fitting.isEmpty() && !replacement.isEmpty())
        return std::nullopt;
    if (m_delegate && !m_delegate->shouldChangeText(this, start, length, fitting))
        return std::nullopt;
    return fitting;
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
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
        if (length > 0 && m_delegate && !m_delegate->shouldChangeText(this, from, length, QString()))
            return;
        QTextEdit::keyPressEvent(event);
        return;
    }
    // A text view takes line breaks and tabs as text too.
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool tab = event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && !tabChangesFocus();
    const QString typed = newLine ? QStringLiteral("\n") : tab ? QStringLiteral("\t") : TextInputLimit::typedText(*event);
    if (!typed.isEmpty()) {
        const std::optional<QString> kept = admitted(start, selected, typed);
        if (!kept)
            return;
        if (*kept != typed) {
            insertPlainText(*kept);
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void TextView::setMarkedText(const QString& text)
{
    if (text == m_markedText)
        return;
    m_markedText = text;
    viewport()->update();
    if (m_delegate)
        m_delegate->textViewDidChangeMarkedText(this);
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (!committed.isEmpty() && !isReadOnly()) {
        const QTextCursor cursor = textCursor();
        const bool replacing = event->replacementLength() > 0;
        const int start = replacing ? cursor.position() + event->replacementStart() : cursor.selectionStart();
        const int length = replacing ? event->replacementLength() : cursor.selectionEnd() - cursor.selectionStart();
        const std::optional<QString> kept = admitted(start, length, committed);
        if (!kept || *kept != committed) {
            // Drop what does not fit but keep composing.
            QInputMethodEvent fitted(event->preeditString(), event->attributes());
            if (kept)
                fitted.setCommitString(*kept, event->replacementStart(), event->replacementLength());
            QTextEdit::inputMethodEvent(&fitted);
            setMarkedText(fitted.preeditString());
            return;
        }
    }
    QTextEdit::inputMethodEvent(event);
    setMarkedText(event->preeditString());
}

void TextView::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText() || isReadOnly()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    const QTextCursor cursor = textCursor();
    const QString pasted = source->text();
    const std::optional<QString> kept = admitted(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), pasted);
    if (!kept)
        return;
    if (*kept != pasted) {
        insertPlainText(*kept);
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

void TextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTextEdit::mousePressEvent(event);
        return;
    }
    m_heldPress.hold(*event);
    event->accept();
}

void TextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QTextEdit::mouseMoveEvent(event);
        return;
    }
    m_heldPress.moved(*event);
    event->accept();
}

void TextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTextEdit::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const std::unique_ptr<QMouseEvent> press = m_heldPress.takeTap(*event, viewport()->rect());
    if (!press)
        return;
    if (!isReadOnly() && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    QTextEdit::mousePressEvent(press.get());
    QTextEdit::mouseReleaseEvent(event);
}

void TextView::touchCancelled()
{
    m_heldPress.cancel();
}

void TextView::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    viewport()->update();
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    viewport()->update();
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
}
