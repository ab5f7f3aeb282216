#pragma once

#include <QColor>
#include <QLineEdit>

// A borderless text field of the credentials screens: clear background, a clear button while
// editing, a coloured placeholder. It can drop its placeholder while it is being edited and give
// it back when it is left empty. beganEditing/endedEditing follow the keyboard focus;
// returnPressed is the keyboard's return key.
class AccountTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit AccountTextField(QWidget* parent = nullptr);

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

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_placeholder;
    bool m_hidesPlaceholder = false;
};
