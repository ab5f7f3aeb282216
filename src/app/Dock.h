#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class DockDelegate;
class DockItem;

// The container's bottom bar: its items side by side, one selected. A tap selects the item as
// the finger goes down and tells the delegate its index.
class Dock : public QWidget
{
    Q_OBJECT
public:
    explicit Dock(const QRect& frame, QWidget* parent = nullptr);

    // Adds an item with the picture (normal state), its "_selected" variant tinted in the theme
    // colour (selected state) and the title; then lays the items out.
    DockItem* addDockItemWithImageName(const QString& imageName, const QString& title);
    // Equal widths; the stored start tab's item is selected.
    void adjustDockItemFrame();

    QList<DockItem*> items() const;
    DockItem* currentDockItem() const { return m_currentDockItem; }
    void setCurrentDockItem(DockItem* item) { m_currentDockItem = item; }
    DockDelegate* dockDelegate() const { return m_dockDelegate; }
    void setDockDelegate(DockDelegate* delegate) { m_dockDelegate = delegate; }

    // What a touch on an item does.
    void dockItemClick(DockItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<DockItem*> m_items;
    QPointer<DockItem> m_currentDockItem;
    DockDelegate* m_dockDelegate = nullptr;
};
