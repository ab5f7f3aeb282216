#include "community/circles/CircleTopicFeed.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/circles/CircleDetailsViewController.h"
#include "community/circles/CircleHomeHeadCell.h"
#include "community/circles/CircleOwner.h"
#include "community/details/CommentBar.h"
#include "community/posts/PostListCommentBar.h"
#include "community/rules/CircleStates.h"
#include "community/rules/GonePosts.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/Transition.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/ZazAzozuvTool.h"

#include <QPropertyAnimation>

#include <algorithm>

namespace {

const QString kCircleHeadCellIdentifier = QStringLiteral("CircleHomeHeadCell");

} // namespace

CircleTopicFeed::CircleTopicFeed(QWidget* parent) : PostListScreen(parent) {}

PostListKind CircleTopicFeed::listKind() const
{
    PostListKind kind;
    kind.topicClass = QStringLiteral("club");
    kind.idParameter = {{QStringLiteral("view_id"), m_circle.clubId()}};
    kind.cacheKey = cacheKey();
    kind.clubNameFlag = 0;
    return kind;
}

void CircleTopicFeed::viewDidLoad()
{
    PostListScreen::viewDidLoad();
    addReleaseTopicButton();
    CircleStates::listen(this, m_circle.clubId(), [this](const CircleState&) { followState(); });
    getFirstPageCircleHome();
    connect(SoftKeyboard::shared(), &SoftKeyboard::willChangeFrame, this, [this](const QRectF& endFrame) {
        keyBoardWillChangeFrame(endFrame.height());
    });
}

void CircleTopicFeed::viewWillAppear(bool animated)
{
    // Unlike the other lists, the feed loads when it is built, not when it is shown.
    QuenvarBaseViewController::viewWillAppear(animated);
    refocusCommentBar();
}

bool CircleTopicFeed::isShowingOverlay() const
{
    return loadAnimationView() && loadAnimationView()->isAnimating();
}

void CircleTopicFeed::addReleaseTopicButton()
{
    m_releaseTopicButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(225, ReleaseButtonPlacement::restingY, 95, 26), QStringLiteral("zazAzozuv_common_releaseTopic.png"),
        [this] { releaseTopic(); }, this, this);
    m_releaseTopicButton->setObjectName(QStringLiteral("releaseTopicButton"));
    m_releaseTopicButton->setAdjustsImageWhenHighlighted(false);
    m_releaseTopicButton->raise();
}

void CircleTopicFeed::getFirstPageCircleHome(bool showKept)
{
    if (isBusy()) {
        // One read waits for all asked meanwhile: it skips the kept page if any of them would.
        m_waitingShowsKept = (m_firstPageWaiting ? m_waitingShowsKept : true) && showKept;
        m_firstPageWaiting = true;
        return;
    }
    if (list())
        list()->firstPage(showKept);
}

void CircleTopicFeed::requestAgain()
{
    requestFailView()->hide();
    getFirstPageCircleHome();
}

void CircleTopicFeed::requestEnded(PostList::Load load)
{
    PostListScreen::requestEnded(load);
    if (load == PostList::Load::FirstPage)
        m_releaseTopicButton->raise();
    finishRequest();
}

void CircleTopicFeed::failed(PostList::Load load, const QString& failure)
{
    PostListScreen::failed(load, failure);
    if (load != PostList::Load::FirstPage)
        return;
    // Over the failure's words nothing can be published: a topic needs the circle the server
    // would not show.
    m_pageShown = false;
    m_releaseTopicButton->hide();
    firstPageRefused(failure);
}

void CircleTopicFeed::finishRequest()
{
    if (isBusy() || !m_firstPageWaiting)
        return;
    m_firstPageWaiting = false;
    const bool showKept = m_waitingShowsKept;
    m_waitingShowsKept = true;
    getFirstPageCircleHome(showKept);
}

void CircleTopicFeed::firstPageArrived(const QVariantMap& page, bool kept)
{
    if (page.isEmpty())
        return;
    m_headCircle = Circle(page);
    m_countedTopics.clear();
    for (const QVariant& topic : ServerValueReader::listFrom(page, "topic_list"))
        m_countedTopics.insert(ServerValueReader::textFrom(topic.toMap(), "topic_id", QString()));
    m_pageShown = true;
    firstPageHandled(*m_headCircle, kept);
    followState();
}

void CircleTopicFeed::followState()
{
    // Publishing needs a first page of the circle and a user still in it.
    if (m_releaseTopicButton)
        m_releaseTopicButton->setVisible(m_pageShown && CircleStates::of(m_circle.clubId()).offersActions());
}

void CircleTopicFeed::rowsChanged()
{
    // The pages after the head's hold posts that were there when the head was counted.
    if (m_headCircle && list())
        for (const PostList::Row& row : list()->rows())
            m_countedTopics.insert(row->posts()->topicId());
    PostListScreen::rowsChanged();
}

Circle CircleTopicFeed::shownHeadCircle() const
{
    if (!m_headCircle)
        return Circle();
    Circle shown = *m_headCircle;
    const auto gone = std::count_if(m_countedTopics.cbegin(), m_countedTopics.cend(),
                                    [](const QString& topicId) { return GonePosts::isGone(topicId); });
    shown.setTopicCount(std::max(0, shown.topicCount() - int(gone)));
    return shown;
}

void CircleTopicFeed::checkUserInfoWithUser(const User& user)
{
    ZazAzozuvTool::checkUserInfoWithUser(user, this, m_circle.clubId());
}

IndexPath CircleTopicFeed::topicRow(const IndexPath& tableRow) const
{
    return {tableRow.section, tableRow.row - (m_headCircle ? 1 : 0)};
}

int CircleTopicFeed::numberOfRows(TableView* table, int section)
{
    return (m_headCircle ? 1 : 0) + PostListScreen::numberOfRows(table, section);
}

TableViewCell* CircleTopicFeed::cellForRow(TableView* table, const IndexPath& indexPath)
{
    if (!m_headCircle || indexPath.row > 0)
        return PostListScreen::cellForRow(table, topicRow(indexPath));
    auto* head = qobject_cast<CircleHomeHeadCell*>(table->dequeueReusableCell(kCircleHeadCellIdentifier));
    if (!head)
        head = new CircleHomeHeadCell(kCircleHeadCellIdentifier);
    head->setCircle(shownHeadCircle());
    return head;
}

int CircleTopicFeed::heightForRow(TableView* table, const IndexPath& indexPath)
{
    if (!m_headCircle || indexPath.row > 0)
        return PostListScreen::heightForRow(table, topicRow(indexPath));
    return CircleHomeHeadCell::rowHeight;
}

int CircleTopicFeed::estimatedHeightForRow(TableView* table, const IndexPath& indexPath)
{
    if (!m_headCircle || indexPath.row > 0)
        return PostListScreen::estimatedHeightForRow(table, topicRow(indexPath));
    return CircleHomeHeadCell::rowHeight;
}

void CircleTopicFeed::didSelectRow(TableView* table, const IndexPath& indexPath)
{
    if (isBusy())
        return;
    if (!m_headCircle || indexPath.row > 0) {
        PostListScreen::didSelectRow(table, topicRow(indexPath));
        return;
    }
    if (!closeCommentBarKeepingDraft())
        openHeadRow();
}

void CircleTopicFeed::openHeadRow()
{
    QPointer<CircleTopicFeed> self(this);
    m_headRequest.send(
        [](QVariantMap& params, ClientCompletionBlock block) {
            QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_detail(params, std::move(block));
        },
        {{QStringLiteral("club_id"), m_circle.clubId()}, {QStringLiteral("user_id"), CircleOwner::serverId()}}, QRectF(),
        [self](const QVariantMap& details) {
            if (!self)
                return;
            self->openCircleDetails(Circle(details));
            self->finishRequest();
        },
        [self] {
            if (self)
                self->finishRequest();
        });
}

void CircleTopicFeed::openCircleDetails(const Circle& details)
{
    auto* page = new CircleDetailsViewController;
    page->setCircleDetailsViewControllerDelegate(this);
    page->setCircle(details);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}

void CircleTopicFeed::releaseTopic()
{
    NavigationController* navigation = navigationController();
    if (!navigation || !CircleStates::of(m_circle.clubId()).offersActions())
        return;
    auto* publish = new ReleaseTopicViewController;
    publish->setCircle(m_circle);
    publish->setReleaseTopicViewControllerDelegate(this);
    navigation->pushViewController(publish, true);
}

void CircleTopicFeed::releaseTopicSuccess()
{
    tableView()->setContentOffset(QPointF(0, 0), false);
    // Back at the top, the button is back at its start, whatever the keyboard or the scrolling
    // did to it meanwhile.
    m_releasePlacement.cameToRest(0);
    placeReleaseButton(false, 0);
    getFirstPageCircleHome();
}

void CircleTopicFeed::placeReleaseButton(bool animated, int milliseconds)
{
    const QPoint target(m_releaseTopicButton->x(), int(m_releasePlacement.y()));
    // A slide toward an earlier place would end over this one.
    if (m_releaseSlide)
        m_releaseSlide->stop();
    if (!animated || !Transition::animationsEnabled()) {
        m_releaseTopicButton->move(target);
        return;
    }
    m_releaseSlide = new QPropertyAnimation(m_releaseTopicButton, "pos", m_releaseTopicButton);
    m_releaseSlide->setDuration(milliseconds);
    m_releaseSlide->setEndValue(target);
    m_releaseSlide->start(QAbstractAnimation::DeleteWhenStopped);
}

bool CircleTopicFeed::isCommentBarOpen() const
{
    return commentBar() && commentBar()->bar() && commentBar()->bar()->isOpen();
}

void CircleTopicFeed::scrollViewDidScroll(ScrollView*)
{
    // An open comment bar holds the button where the keyboard put it.
    if (isCommentBarOpen())
        return;
    m_releasePlacement.scrolled(tableView()->contentOffset().y());
    placeReleaseButton(false, 0);
}

void CircleTopicFeed::scrollViewDidEndDragging(ScrollView*, bool)
{
    if (!isCommentBarOpen() && m_releasePlacement.cameToRest(tableView()->contentOffset().y()))
        placeReleaseButton(true, 100);
}

void CircleTopicFeed::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    scrollViewDidEndDragging(scrollView, false);
}

void CircleTopicFeed::viewDidAppear(bool animated)
{
    PostListScreen::viewDidAppear(animated);
    if (m_releasePlacement.cameToRest(tableView()->contentOffset().y()))
        placeReleaseButton(true, 250);
}

void CircleTopicFeed::keyBoardWillChangeFrame(double keyboardHeight)
{
    // Keyboards of the screens over the feed (the publish screen, a publish from a shared
    // picture that leaves the publish screen right under a circle's home) are none of its business.
    if (NavigationController* navigation = navigationController()) {
        const QList<ViewController*> stack = navigation->viewControllers();
        if (stack.size() >= 2 && qobject_cast<ReleaseTopicViewController*>(stack.at(stack.size() - 2))
            && stack.last()->objectName() == QLatin1String("ClubEssenceAndServeViewController"))
            return;
        ViewController* top = navigation->topViewController();
        if (top && top != this && !top->isAncestorOf(this))
            return;
    }
    m_releasePlacement.keyboardChanged(keyboardHeight);
    placeReleaseButton(true, 250);
}
