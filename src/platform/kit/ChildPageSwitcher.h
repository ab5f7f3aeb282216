#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class ViewController;

// Child screens of a container screen shown one at a time, as under a segmented control or an
// option bar. Each child is made once and keeps its state (rows, scroll position, drafts) while
// another is shown. The shown child fills the container below `top` and follows its size; it
// hears of appearing and disappearing as the container's own screens do: when it is switched in
// or out while the container is on screen, and, through the container's
// visibleChildViewControllers() returning shownList(), whenever the container comes and goes.
class ChildPageSwitcher : public QObject
{
    Q_OBJECT
public:
    explicit ChildPageSwitcher(ViewController* container, int top = 0);

    // Adopts the child into the container, hidden until it is shown.
    void add(ViewController* child);
    int count() const { return int(m_children.size()); }
    ViewController* at(int index) const { return m_children.value(index); }
    ViewController* shown() const { return m_shown; }
    int shownIndex() const;
    QList<ViewController*> shownList() const;

    // Shows child `index` in place of the shown one; false when it is already shown or there is
    // no such child.
    bool show(int index);
    // The shown child goes and comes back, as it would on being switched in (it reloads what it
    // loads on appearing).
    void showAgain();
    // Puts `child` in the place of child `index`, which is deleted; shown in its stead when that
    // one was shown.
    void replace(int index, ViewController* child);

    // Where the shown child sits in the container.
    QRect pageFrame() const;

signals:
    void shownChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideShown();
    void showChild(ViewController* child);

    ViewController* m_container;
    int m_top;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_shown;
};
