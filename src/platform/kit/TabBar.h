#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class TabBarItem;
class QToolButton;

// The dock: one button per tab item, the selected one tinted.
class TabBar : public QWidget
{
    Q_OBJECT
public:
    explicit TabBar(QWidget* parent = nullptr);

    void setItems(const QList<TabBarItem*>& items);
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    QToolButton* buttonAt(int index) const;

    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    QList<QPointer<TabBarItem>> m_items;
    QList<QToolButton*> m_buttons;
    int m_selected = -1;
    QColor m_tint = QColor(8, 152, 255);
    QColor m_background = QColor(248, 248, 248);
};
