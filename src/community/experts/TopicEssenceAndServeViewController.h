#pragma once

#include "platform/kit/ChildPageSwitcher.h"
#include "platform/kit/SegmentedControl.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

// A health expert's home: "话题", "精华" and "服务" on a segmented control on the navigation bar,
// one child page shown at a time below it; each child keeps its lists when shown again.
class TopicEssenceAndServeViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    TopicEssenceAndServeViewController(const QString& expertID, const QString& accountName, QWidget* parent = nullptr);
    ~TopicEssenceAndServeViewController() override;

    const QString& expertID() const { return m_expertID; }
    const QString& accountName() const { return m_accountName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void changeViewControllerWithIndex(int index);

    SegmentedControl* segmentControl() const { return m_segmentControl; }
    ViewController* currentChild() const { return m_pages.shown(); }

protected:
    QList<ViewController*> visibleChildViewControllers() const override { return m_pages.shownList(); }

private:
    void back();

    QString m_expertID;
    QString m_accountName;
    QPointer<SegmentedControl> m_segmentControl;
    ChildPageSwitcher m_pages{this};
};
