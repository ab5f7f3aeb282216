#pragma once

#include <QColor>
#include <QLineEdit>

// A borderless text field: clear background, a clear button while editing, a coloured
// placeholder. A number-pad field takes digits only. It can drop its placeholder while it is being edited and give
// it back when it is left empty. beganEditing/endedEditing follow the keyboard focus;
// returnPressed is the keyboard's return key.
class TextField : public QLineEdit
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

signals:
    void beganEditing();
    void endedEditing();
    void markedTextChanged(const QString& markedText);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString m_placeholder;
    bool m_hidesPlaceholder = false;
    KeyboardType m_keyboardType = KeyboardType::Default;
    QString m_markedText;
};
