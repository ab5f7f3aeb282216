#pragma once

#include <QWidget>

class QPainter;

// What the on-screen keyboard's stand-in shows where the phone's keyboard would be: the keys of a
// phone's letter keyboard or number pad, drawn to fit the keyboard's height. It takes no taps
// (typing comes from the computer's keyboard); a finger there reaches what lies under it.
class SoftKeyboardView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString keys READ keysName)
    Q_PROPERTY(QString returnKey READ returnKeyLabel)
public:
    enum class Keys { Letters, NumberPad, DecimalPad };

    explicit SoftKeyboardView(QWidget* parent = nullptr);

    void setKeys(Keys keys);
    Keys keys() const { return m_keys; }
    // "letters", "numberPad" or "decimalPad", for a test that reads the view by its properties.
    QString keysName() const;
    // The return key of the letters says what it does for the input: 换行, 发送, 搜索...
    void setReturnKeyType(Qt::EnterKeyType type);
    QString returnKeyLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintLetters(QPainter& painter);
    void paintNumberPad(QPainter& painter);

    Keys m_keys = Keys::Letters;
    Qt::EnterKeyType m_returnKeyType = Qt::EnterKeyDefault;
};
