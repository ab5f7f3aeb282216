#include "community/posts/MyTopicsViewController.h"

#include "community/posts/MyParticipateTopicsViewController.h"
#include "community/posts/MyPublishedTopicsViewController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/SegmentedControl.h"
#include "ui/PageBackground.h"
#include "ui/PageChrome.h"

MyTopicsViewController::MyTopicsViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("MyTopicsViewController"));
}

void MyTopicsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this, PageBackground::grey);

    m_segmentControl = new SegmentedControl({QStringLiteral("我发表的"), QStringLiteral("我参与的")});
    m_segmentControl->setObjectName(QStringLiteral("segmentControl"));
    m_segmentControl->resize(200, 26);
    m_segmentControl->setSelectedSegmentIndex(0);
    connect(m_segmentControl, &SegmentedControl::valueChanged, this, [this](int index) { showChildAtIndex(index); });
    navigationItem()->setTitleView(m_segmentControl);

    m_published = new MyPublishedTopicsViewController;
    m_published->setListCategory(QStringLiteral("my_topic"));
    m_published->setUserId(m_userId);
    m_pages.add(m_published);
    m_participated = new MyParticipateTopicsViewController;
    m_participated->setListCategory(QStringLiteral("my_comment"));
    m_participated->setUserId(m_userId);
    m_pages.add(m_participated);
    showChildAtIndex(0);
}

void MyTopicsViewController::showChildAtIndex(int index)
{
    m_pages.show(index);
}
