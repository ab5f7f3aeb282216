#pragma once

#include "platform/kit/ChildPageSwitcher.h"
#include "ui/QuenvarBaseViewController.h"

class MyParticipateTopicsViewController;
class MyPublishedTopicsViewController;
class SegmentedControl;

// The user's own topics: the posts he published and those he took part in, one shown at a time
// under a two-segment switch on the navigation bar. Each list keeps its rows while the other is
// shown; the second loads only when first picked.
class MyTopicsViewController : public QuenvarBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString userId READ userId WRITE setUserId)
public:
    explicit MyTopicsViewController(QWidget* parent = nullptr);

    // Read once when the view loads.
    const QString& userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }

    void viewDidLoad() override;

    SegmentedControl* segmentControl() const { return m_segmentControl; }
    ViewController* currentSelectedController() const { return m_pages.shown(); }
    MyPublishedTopicsViewController* publishedTopics() const { return m_published; }
    MyParticipateTopicsViewController* participatedTopics() const { return m_participated; }

    void showChildAtIndex(int index);

protected:
    QList<ViewController*> visibleChildViewControllers() const override { return m_pages.shownList(); }

private:
    QString m_userId;
    // The switch is the title view of this screen's own bar item, so it shows only while this
    // screen is on top and goes with it.
    SegmentedControl* m_segmentControl = nullptr;
    MyPublishedTopicsViewController* m_published = nullptr;
    MyParticipateTopicsViewController* m_participated = nullptr;
    ChildPageSwitcher m_pages{this};
};
