#pragma once

#include <QLabel>

// A short text in a dark rounded box, centred on the window above every screen, gone after two
// seconds. It takes no taps.
class TextHint : public QLabel
{
    Q_OBJECT
public:
    static TextHint* show(const QString& text);
    // Raised `raise` points above the centre.
    static TextHint* show(const QString& text, int raise);
    // The hint on screen now, or null.
    static TextHint* current();

    static constexpr int showDuration = 2000;  // milliseconds

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit TextHint(const QString& text);
};
