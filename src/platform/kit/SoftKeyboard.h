#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

class QWidget;
class SoftKeyboardView;

// The phone's on-screen keyboard, stood in for: a text input taking the focus brings it up at
// the bottom of the screen and a focus elsewhere takes it down. In a kit window it shows the
// keys of a phone's keyboard there (SoftKeyboardView), above every screen, taking no taps; screens
// that keep their inputs above it listen to willChangeFrame, as they would to the phone's
// keyboard-will-change-frame notification.
class SoftKeyboard : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultHeight = 216;

    static SoftKeyboard* shared();
    // Back to the default height, down, for a new test.
    static void reset();

    int height() const { return m_height; }
    // A shown keyboard announces its new frame at once.
    void setHeight(int points);
    bool isShown() const { return m_shown; }
    // In screen points: the keyboard's rectangle, zero high at the bottom while down.
    QRectF frame() const;
    // The keys on screen while it is up in a kit window; null otherwise.
    QWidget* view() const;

signals:
    void willChangeFrame(const QRectF& endFrame);

private:
    SoftKeyboard();
    void focusChanged(QWidget* old, QWidget* now);
    void setShown(bool shown);
    // The keys in the window of the input that has the focus, where the frame says.
    void placeView();

    int m_height = defaultHeight;
    bool m_shown = false;
    QPointer<QWidget> m_focused;
    QPointer<SoftKeyboardView> m_view;
};
