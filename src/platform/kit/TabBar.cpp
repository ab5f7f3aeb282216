#include "platform/kit/TabBar.h"

#include "platform/kit/TabBarItem.h"

#include <QPainter>
#include <QToolButton>

TabBar::TabBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabBar"));
}

void TabBar::setItems(const QList<TabBarItem*>& items)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items.clear();
    for (int i = 0; i < items.size(); ++i) {
        TabBarItem* item = items.at(i);
        m_items.append(item);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("tabButton%1").arg(i));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, i] { emit tapped(i); });
        if (item)
            connect(item, &TabBarItem::changed, this, &TabBar::refresh);
        button->show();
        m_buttons.append(button);
    }
    resizeEvent(nullptr);
    refresh();
}

void TabBar::setSelectedIndex(int index)
{
    m_selected = index;
    refresh();
}

QToolButton* TabBar::buttonAt(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void TabBar::setTintColor(const QColor& color)
{
    m_tint = color;
    refresh();
}

void TabBar::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void TabBar::refresh()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        TabBarItem* item = m_items.value(i);
        QToolButton* button = m_buttons.at(i);
        const bool selected = i == m_selected;
        QString text = item ? item->title() : QString();
        if (item && !item->badgeValue().isEmpty())
            text += QStringLiteral(" (%1)").arg(item->badgeValue());
        button->setText(text);
        if (item)
            button->setIcon(selected && !item->selectedImage().isNull() ? item->selectedImage() : item->image());
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; color: %1; font-size: 10px; }")
                                  .arg(selected ? m_tint.name() : QStringLiteral("#929292")));
    }
}

void TabBar::resizeEvent(QResizeEvent*)
{
    if (m_buttons.isEmpty())
        return;
    const int w = width() / int(m_buttons.size());
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setGeometry(i * w, 0, w, height());
}

void TabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setPen(QColor(0, 0, 0, 60));
    painter.drawLine(0, 0, width(), 0);
}
