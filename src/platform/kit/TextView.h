#pragma once

#include "platform/kit/DelegatePointer.h"

#include <QPlainTextEdit>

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
    virtual bool shouldChangeText(TextView*, int start, int length, const QString& replacement) { return true; }
};

// A multi-line text input with a placeholder, a delegate that may refuse a change, the length in
// UTF-16 units and the height its text needs. Text still being composed by the input method is
// reported by markedText() and only asked about once committed.
class TextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);

    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }
    QString text() const { return toPlainText(); }
    // Set in code: the delegate is not asked.
    void setText(const QString& text);
    int length() const { return int(toPlainText().size()); }
    // The height that shows all lines without scrolling.
    int contentHeight() const;
    QString markedText() const { return m_markedText; }

signals:
    void markedTextChanged(const QString& markedText);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool allows(int start, int length, const QString& replacement);

    DelegatePointer<TextViewDelegate> m_delegate;
    QString m_markedText;
    bool m_settingText = false;
};
