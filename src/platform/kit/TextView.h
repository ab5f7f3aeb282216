#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/HeldPress.h"
#include "platform/kit/TextInputLimit.h"
#include "platform/kit/TouchCancellable.h"

#include <QColor>
#include <QFont>
#include <QTextEdit>

#include <optional>
class TextView;

// Told as editing begins and ends and as the text changes; asked before any typed, pasted or
// deleted text goes in. Ranges and lengths count UTF-16 units (an emoji counts two).
class TextViewDelegate : public KitDelegate
{
public:
    virtual ~TextViewDelegate() = default;
    virtual void textViewDidBeginEditing(TextView*) {}
    virtual void textViewDidChange(TextView*) {}
    virtual void textViewDidEndEditing(TextView*) {}
    // The text still being composed by the input method changed (empty once committed).
    virtual void textViewDidChangeMarkedText(TextView*) {}
    virtual bool shouldChangeText(TextView*, int start, int length, const QString& replacement) { return true; }
};

// A multi-line plain-text input with a placeholder of its own colour and font, a length limit, a
// delegate that may refuse a change, the length in UTF-16 units and the height its text needs.
// Text still being composed by the input method is reported by markedText() and only counted and
// asked about once committed. A finger drags the text to scroll it (no scroll bars, no selecting
// by dragging); a tap gives it the focus as the finger lifts, so a drag that starts on it never
// begins editing. It takes the focus only from a tap or from code.
class TextView : public QTextEdit, public TouchCancellable
{
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }
    QString text() const { return toPlainText(); }
    // Set in code: the delegate is not asked and the limit does not cut.
    void setText(const QString& text);
    int length() const { return int(toPlainText().size()); }
    // The height that shows all lines without scrolling.
    int contentHeight() const;
    QString markedText() const { return m_markedText; }

    // At most this many UTF-16 units, or TextInputLimit::unlimited. Typed, pasted and committed
    // text is cut to what fits, never through a character.
    void setMaximumLength(int units) { m_maximumLength = units; }
    int maximumLength() const { return m_maximumLength; }

    // Shown while the view is empty, in its own colour (else the palette's placeholder colour)
    // and font (else the view's).
    void setPlaceholder(const QString& text, const QColor& color = QColor());
    QString placeholder() const { return m_placeholder; }
    QColor placeholderColor() const;
    void setPlaceholderFont(const QFont& font) { m_placeholderFont = font; viewport()->update(); }
    void setHidesPlaceholderWhileEditing(bool hides) { m_hidesPlaceholder = hides; viewport()->update(); }
    bool isPlaceholderShown() const;

signals:
    // Input was cut or refused because the view was full.
    void lengthLimitReached();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void touchCancelled() override;

private:
    // What of `replacement` goes in for the range: cut to the limit and passed by the delegate;
    // nothing when refused. Deletions are only asked.
    std::optional<QString> admitted(int start, int length, const QString& replacement);
    void setMarkedText(const QString& text);

    DelegatePointer<TextViewDelegate> m_delegate;
    QString m_markedText;
    bool m_settingText = false;
    int m_maximumLength = TextInputLimit::unlimited;
    QString m_placeholder;
    QColor m_placeholderColor;
    std::optional<QFont> m_placeholderFont;
    bool m_hidesPlaceholder = false;
    // Only a tap places the cursor and begins editing.
    HeldPress m_heldPress;
};
