#pragma once

// What a user would see wrong on a screen, found from its widgets: a text cut by its own rectangle
// or cut short with "…" (unless other people wrote it, OthersWrote), a shown widget cut off by a parent (a scrolling view's clipping aside) or lying under a
// navigation bar, texts drawn over each other or a picture drawn over part of a text, the generic
// placeholder picture, and a text key (or a radical that stands for a character) shown as text.
// Every screenshot runs it.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QWidget;

namespace TestUi {

class LayoutCheck
{
public:
    // Checks every widget under root that would be on screen were root shown.
    explicit LayoutCheck(QWidget* root);

    // One line per fault, naming the widget (class, objectName, text, nearest named parent).
    QStringList faults() const { return m_faults; }

    // The rectangle (in the widget) a label's or button's text is drawn in, ink only; null for
    // widgets that draw no text this check can measure.
    static QRectF textInk(QWidget* widget);

private:
    struct Shown {
        QWidget* widget;
        QRectF ink;      // in the root, as far as it is visible
        bool isText;
    };

    void visit(QWidget* widget);
    void checkTextFits(QWidget* widget);
    void checkInsideParents(QWidget* widget);
    void checkPicture(QWidget* widget);
    void checkWords(QWidget* widget);
    void checkOverlaps();
    void fault(QWidget* widget, const QString& problem);

    QWidget* m_root;
    QList<QWidget*> m_bars;
    QList<Shown> m_shown;
    QStringList m_faults;
};

// Texts other people and servers wrote, which no layout is made for: while one of these lives, a
// kit label showing such a text may end it in "…", and that is no fault.
class OthersWrote
{
public:
    explicit OthersWrote(const QStringList& texts);
    ~OthersWrote();
    OthersWrote(const OthersWrote&) = delete;
    OthersWrote& operator=(const OthersWrote&) = delete;
};

// Fails the running test once per fault, naming the screenshot.
void expectSoundLayout(QWidget* root, const QString& screenshotName);

} // namespace TestUi
