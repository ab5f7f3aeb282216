#include "platform/kit/NavigationItem.h"

#include "platform/kit/BarButtonItem.h"

void NavigationItem::setTitle(const QString& title)
{
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget* view)
{
    m_titleView = view;
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    if (item && !item->parent())
        item->setParent(this);
    m_left = item;
    if (item)
        connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
    emit changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    if (item && !item->parent())
        item->setParent(this);
    m_right = item;
    if (item)
        connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    emit changed();
}
