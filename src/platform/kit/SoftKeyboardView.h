#pragma once

#include <QWidget>

// What the on-screen keyboard's stand-in shows where the phone's keyboard would be: the keys of a
// phone's letter keyboard, drawn to fit the keyboard's height. It takes no taps (typing comes
// from the computer's keyboard); a finger there reaches what lies under it.
class SoftKeyboardView : public QWidget
{
    Q_OBJECT
public:
    explicit SoftKeyboardView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
