#pragma once

#include "platform/kit/BoxLook.h"
#include "platform/kit/TextInputLimit.h"
#include "platform/kit/TouchCancellable.h"

#include <QClipboard>
#include <QColor>
#include <QLineEdit>

#include <functional>
#include <optional>

class QAbstractButton;

// A borderless text field: clear background, a clear button while editing, a coloured
// placeholder that keeps its colour under style sheets. A number-pad field takes digits only, a
// decimal-pad field digits and one point. It can drop its placeholder while it is being edited
// and give it back when it is left empty. beganEditing/endedEditing follow the keyboard focus;
// returnPressed is the keyboard's return key. A finger gives it the focus as it lifts, not as it
// goes down, so a drag that starts on the field scrolls without beginning to edit.
class TextField : public QLineEdit, public TouchCancellable
{
    Q_OBJECT
public:
    // The pads take what their keys can type: a number pad digits only, a decimal pad digits and
    // one point.
    enum class KeyboardType { Default, NumberPad, DecimalPad };

    explicit TextField(QWidget* parent = nullptr);

    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);
    // Text the input method is still composing (pinyin before a character is chosen); it is not
    // part of text() yet.
    QString markedText() const { return m_markedText; }

    // At most this many UTF-16 units of committed text (an emoji counts two), or
    // TextInputLimit::unlimited. What is typed, pasted or committed by the input method is cut to
    // what fits, never through a character; text still being composed is not counted until it is
    // committed. Text set in code is not cut.
    void setMaximumLength(int units) { m_maximumLength = units; }
    int maximumLength() const { return m_maximumLength; }
    // Asked before typed, pasted or committed text goes in: the range of the text it replaces
    // and the text itself, already cut to the limit. False refuses it. Deletions are not asked.
    using ChangeVeto = std::function<bool(int start, int length, const QString& replacement)>;
    void setChangeVeto(ChangeVeto veto) { m_veto = std::move(veto); }

    void setPlaceholder(const QString& text, const QColor& color = QColor());
    QString placeholder() const { return m_placeholder; }
    void setHidesPlaceholderWhileEditing(bool hides) { m_hidesPlaceholder = hides; }
    // Password fields hide what is typed.
    void setSecureTextEntry(bool secure);
    // What the keyboard's return key says it does (Send, Search, ...); a plain return by default.
    // The keyboard reads it through the input-method query for the enter key.
    void setReturnKeyType(Qt::EnterKeyType type) { m_returnKeyType = type; }
    Qt::EnterKeyType returnKeyType() const { return m_returnKeyType; }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setCursorColor(const QColor& color);
    // The clear button shows while the field has the focus and holds text; a tap on it empties
    // the field and reports the change through textEdited, as typing would. It hides
    // QLineEdit's own, whose style icon loads every image-format plugin on the first field.
    void setClearButtonEnabled(bool enabled);
    bool isClearButtonEnabled() const { return m_clearButtonEnabled; }
    QAbstractButton* clearButton() const { return m_clearButton; }
    // A box behind the text (a frame, a fill); none by default.
    BoxLook boxLook() const { return m_box; }
    void setBoxLook(const BoxLook& look);

signals:
    void beganEditing();
    void endedEditing();
    void markedTextChanged(const QString& markedText);
    // Input was cut or refused because the field was full.
    void lengthLimitReached();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchCancelled() override { m_tapping = false; }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // What of `replacement` goes in for the range [start, start + length): cut to the limit and
    // passed by the veto; nothing when refused.
    std::optional<QString> admitted(int start, int length, const QString& replacement);
    void pasteWithinLimit(QClipboard::Mode mode);
    void setMarkedText(const QString& text);
    void applyPlaceholderColor();
    void clearByTap();
    void updateClearButton();

    QString m_placeholder;
    QColor m_placeholderColor;
    int m_maximumLength = TextInputLimit::unlimited;
    ChangeVeto m_veto;
    bool m_hidesPlaceholder = false;
    KeyboardType m_keyboardType = KeyboardType::Default;
    Qt::EnterKeyType m_returnKeyType = Qt::EnterKeyDefault;
    QString m_markedText;
    QAbstractButton* m_clearButton = nullptr;
    bool m_clearButtonEnabled = false;
    bool m_tapping = false;
    BoxLook m_box;
};
