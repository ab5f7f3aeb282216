#include "app/Dock.h"

#include "app/AppDelegate.h"
#include "app/DockDelegate.h"
#include "app/DockItem.h"
#include "app/StartTabIndex.h"
#include "ui/ImageLibrary.h"

#include <QPainter>

Dock::Dock(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dock"));
    setGeometry(frame);
}

void Dock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage pattern = ImageLibrary::imageNamed(QStringLiteral("tabbar_backGround.png"));
    if (pattern.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.fillRect(rect(), QBrush(pattern));
}

DockItem* Dock::addDockItemWithImageName(const QString& imageName, const QString& title)
{
    auto* item = new DockItem(this);
    m_items.append(item);
    item->setTitle(title, DockItem::State::Normal);
    item->setImage(ImageLibrary::imageNamed(imageName), DockItem::State::Normal);
    connect(item, &DockItem::pressed, this, [this, item] { dockItemClick(item); });
    item->setSelectedImageNamed(imageName, AppDelegate::sharedAppDelegate()->gloablTextColor());
    // Placed before it is shown: a child shown unplaced is first sized to its contents, which
    // measures its title for nothing.
    adjustDockItemFrame();
    item->show();
    return item;
}

void Dock::adjustDockItemFrame()
{
    const int count = int(m_items.size());
    if (count == 0)
        return;
    const qreal itemWidth = qreal(width()) / count;
    const int start = StartTabIndex::read();
    for (int i = 0; i < count; ++i) {
        DockItem* item = m_items.at(i);
        item->setTag(i);
        item->setGeometry(QRectF(i * itemWidth, 0, itemWidth, height()).toRect());
        if (i == start) {
            item->setSelectedState(true);
            m_currentDockItem = item;
        }
    }
}

QList<DockItem*> Dock::items() const
{
    return m_items;
}

void Dock::dockItemClick(DockItem* item)
{
    if (m_currentDockItem)
        m_currentDockItem->setSelectedState(false);
    item->setSelectedState(true);
    m_currentDockItem = item;
    if (m_dockDelegate)
        m_dockDelegate->dockItemClick(item->tag());
}
