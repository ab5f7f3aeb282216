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
    addChild(m_published);
    m_participated = new MyParticipateTopicsViewController;
    m_participated->setListCategory(QStringLiteral("my_comment"));
    m_participated->setUserId(m_userId);
    addChild(m_participated);
    showChildAtIndex(0);
}

void MyTopicsViewController::showChildAtIndex(int index)
{
    ViewController* next = index == 0 ? static_cast<ViewController*>(m_published) : m_participated;
    if (!next || next == m_current)
        return;
    const bool onScreen = isAppeared();
    if (m_current) {
        if (onScreen)
            m_current->beginAppearanceTransition(false, false);
        m_current->hide();
        if (onScreen)
            m_current->endAppearanceTransition();
    }
    // The page under the bar: the list inside keeps its own height.
    next->setGeometry(0, 0, width(), height());
    if (onScreen)
        next->beginAppearanceTransition(true, false);
    next->show();
    next->raise();
    m_current = next;
    if (onScreen)
        next->endAppearanceTransition();
}

QList<ViewController*> MyTopicsViewController::visibleChildViewControllers() const
{
    if (m_current)
        return {m_current.data()};
    return {};
}

void MyTopicsViewController::resizeEvent(QResizeEvent* event)
{
    QuenvarBaseViewController::resizeEvent(event);
    if (m_current)
        m_current->setGeometry(rect());
}
