#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While a text field of the screen has the keyboard, a tap anywhere else on the screen ends the
// editing and sends the keyboard away.
class KeyboardDismisser : public QObject
{
    Q_OBJECT
public:
    // Owned by the screen.
    static KeyboardDismisser* setupForDismissKeyboard(QWidget* screen);

    bool isArmed() const { return m_armed; }
    void tapAnywhereToDismissKeyboard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardDismisser(QWidget* screen);
    void focusChanged(QWidget* now);

    QPointer<QWidget> m_screen;
    bool m_armed = false;
};
