#pragma once

#include "platform/kit/TouchCancellable.h"

#include <QColor>
#include <QLineEdit>

class QAbstractButton;

// A borderless text field: clear background, a clear button while editing, a coloured
// placeholder. A number-pad field takes digits only. It can drop its placeholder while it is being edited and give
// it back when it is left empty. beganEditing/endedEditing follow the keyboard focus;
// returnPressed is the keyboard's return key. A finger gives it the focus as it lifts, not as it
// goes down, so a drag that starts on the field scrolls without beginning to edit.
class TextField : public QLineEdit, public TouchCancellable
{
    Q_OBJECT
public:
    enum class KeyboardType { Default, NumberPad };

    explicit TextField(QWidget* parent = nullptr);

    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);
    // Text the input method is still composing (pinyin before a character is chosen); it is not
    // part of text() yet.
    QString markedText() const { return m_markedText; }

    void setPlaceholder(const QString& text, const QColor& color = QColor());
    QString placeholder() const { return m_placeholder; }
    void setHidesPlaceholderWhileEditing(bool hides) { m_hidesPlaceholder = hides; }
    // Password fields hide what is typed.
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setCursorColor(const QColor& color);
    // The clear button shows while the field has the focus and holds text; a tap on it empties
    // the field and reports the change through textEdited, as typing would. It hides
    // QLineEdit's own, whose style icon loads every image-format plugin on the first field.
    void setClearButtonEnabled(bool enabled);
    bool isClearButtonEnabled() const { return m_clearButtonEnabled; }
    QAbstractButton* clearButton() const { return m_clearButton; }

signals:
    void beganEditing();
    void endedEditing();
    void markedTextChanged(const QString& markedText);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchCancelled() override { m_tapping = false; }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void clearByTap();
    void updateClearButton();

    QString m_placeholder;
    bool m_hidesPlaceholder = false;
    KeyboardType m_keyboardType = KeyboardType::Default;
    QString m_markedText;
    QAbstractButton* m_clearButton = nullptr;
    bool m_clearButtonEnabled = false;
    bool m_tapping = false;
};
