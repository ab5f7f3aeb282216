#pragma once

// What a user would see wrong on a real display that the widgets themselves do not tell: a part
// of the window where the screen shows something other than what the widgets draw (nothing
// painted there, or a frame left over from before), a window of its own that the app never
// opened as one (a view that lost its parent), and a widget a screen filled that stays hidden
// inside its shown parent because it was added after the parent was shown. Run on an X server,
// beside the layout check, by every screenshot.
#include <QImage>
#include <QRect>
#include <QStringList>

class QWidget;

namespace TestUi {

class ScreenCheck
{
public:
    // Judges the window of `root` as the screen shows it (`onScreen`, the window's area grabbed
    // from the display) against what its widgets draw now.
    ScreenCheck(QWidget* root, const QImage& onScreen);

    // One line per fault, naming the widget.
    QStringList faults() const { return m_faults; }

    // The regions (in the window) where two pictures of it differ by more than an animation
    // frame, a text cursor or a smoothed edge would: each a block of changed cells at least
    // minimumSide across both ways.
    static QList<QRect> differingRegions(const QImage& a, const QImage& b);

    // The visible windows of the application that it did not open as windows: not the phone
    // window, an alert, a dialog, a menu or a tip, nor `own`.
    static QList<QWidget*> strayWindows(const QWidget* own);

    // The widgets under root that would show were they not hidden, and are hidden only because
    // nobody showed them after they were put into an already shown parent.
    static QList<QWidget*> neverShownChildren(QWidget* root);

    // From here on, remembers every widget that is moved out of its parent into no parent, so
    // strayWindows names such a view as what it is. Installed once per process.
    static void watchLostParents();

    static constexpr int cellSide = 8;
    static constexpr int minimumSide = 24;

private:
    void checkPaint(QWidget* window, const QImage& onScreen);
    void checkWindows(QWidget* window);
    void checkHidden(QWidget* root);

    QStringList m_faults;
};

// Fails the running test once per fault, naming the screenshot.
void expectScreenShowsWidgets(QWidget* root, const QImage& onScreen, const QString& screenshotName);

} // namespace TestUi
