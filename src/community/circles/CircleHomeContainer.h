#pragma once

#include "community/rules/Circle.h"
#include "ui/QuenvarBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include "platform/kit/ChildPageSwitcher.h"
#include "platform/kit/SegmentedControl.h"

// The home of one circle: a three-segment control in the navigation bar over three child
// screens made once, of which one is shown at a time. Switching keeps each child as it was
// (rows, scroll position, drafts); the control shows only while the home is the top screen and
// goes with it. Back leaves the whole stack down to its root.
class CircleHomeContainer : public QuenvarBaseViewController
{
    Q_OBJECT
    // The circle as the pages opened with it read it.
    Q_PROPERTY(QVariantMap circle READ circleDic)
public:
    explicit CircleHomeContainer(QWidget* parent = nullptr);
    ~CircleHomeContainer() override;

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }
    QVariantMap circleDic() const { return m_circle.toDic(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    SegmentedControl* segmentControl() const { return m_segmentControl; }
    ViewController* currentSelectedController() const { return m_pages.shown(); }
    ViewController* childAt(int index) const { return m_pages.at(index); }
    // As a tap on the segment does.
    void showChild(int index);

protected:
    virtual QStringList segmentTitles() const = 0;
    virtual QList<ViewController*> createChildViewControllers() = 0;
    virtual void styleSegmentedControl(SegmentedControl*) {}

    QList<ViewController*> visibleChildViewControllers() const override { return m_pages.shownList(); }

    Circle m_circle;

private:
    void setNavigationbarItem();
    void setSegmentedControl();
    void back();
    void removeSegmentedControl();

    QPointer<SegmentedControl> m_segmentControl;
    ChildPageSwitcher m_pages{this};
};
