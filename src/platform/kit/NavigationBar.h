#pragma once

#include "platform/kit/BarButton.h"
#include "platform/kit/FittingLabel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class BarButtonItem;
class NavigationItem;

// The bar at the top of a navigation stack: back button, title and the top screen's items.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    // Shows `item`; `showBack` adds the back button when the item has no left item of its own.
    void showItem(NavigationItem* item, bool showBack, std::function<void()> back);
    void applyAppearance();

    FittingLabel* titleLabel() const { return m_title; }
    QToolButton* backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buttonFor(BarButtonItem* item, const QString& objectName);
    void layoutContents();
    void layoutTitle(int top, int height);
    void followBackground();

    FittingLabel* m_title;
    BarButton* m_back;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    QPointer<QWidget> m_titleView;
    QPointer<NavigationItem> m_item;
    std::function<void()> m_backAction;
};
