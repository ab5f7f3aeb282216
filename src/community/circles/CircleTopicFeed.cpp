#include "community/circles/CircleTopicFeed.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "community/circles/CircleDetailsViewController.h"
#include "community/circles/CircleHomeHeadCell.h"
#include "community/circles/CircleOwner.h"
#include "community/circles/CircleTopicRows.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "store/PostsCache.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"

#include <QPropertyAnimation>

namespace {

const QString kCircleHeadCellIdentifier = QStringLiteral("CircleHomeHeadCell");

} // namespace

CircleTopicFeed::CircleTopicFeed(QWidget* parent) : QuenvarBaseViewController(parent) {}

CircleTopicFeed::~CircleTopicFeed() = default;

void CircleTopicFeed::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(250, 250, 250));
    setPalette(colours);
    PostListKind kind;
    kind.topicClass = QStringLiteral("club");
    kind.idParameter = {{QStringLiteral("view_id"), m_circle.clubId()}};
    kind.cacheKey = cacheKey();
    kind.clubNameFlag = 0;
    m_source.setFirstPageSeen([this](const QVariantMap& page) { headPageSeen(page); });
    m_list = std::make_unique<PostList>(kind, m_source);
    m_list->setObserver(this);
    addTableView();
    addRefreshView();
    addReleaseTopicButton();
    getFirstPageCircleHome();
    addRequestFailView();
}

void CircleTopicFeed::addTableView()
{
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("feedTable"));
    m_tableView->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::isFourInch() ? 504 : 416);
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

void CircleTopicFeed::addRefreshView()
{
    m_tableView->setRefreshHeader(
        new PullRefreshControl(PullRefreshControl::Edge::Top, [this] { m_list->refresh(); }));
    m_tableView->setLoadMoreFooter(
        new PullRefreshControl(PullRefreshControl::Edge::Bottom, [this] { m_list->loadMore(); }));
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

void CircleTopicFeed::addRequestFailView()
{
    m_requestFailView = new RequestFailView(QRectF(), this);
    m_requestFailView->setObjectName(QStringLiteral("requestFailView"));
    m_requestFailView->setRequestFailViewDelegate(this);
    m_requestFailView->hide();
}

void CircleTopicFeed::finishRequest()
{
    m_requestFromServerCount = 0;
    if (m_firstPageWaiting) {
        m_firstPageWaiting = false;
        getFirstPageCircleHome();
    }
}

void CircleTopicFeed::getFirstPageCircleHome()
{
    if (isBusy()) {
        m_firstPageWaiting = true;
        return;
    }
    m_list->firstPage();
}

void CircleTopicFeed::requestAgain()
{
    m_requestFailView->hide();
    getFirstPageCircleHome();
}

void CircleTopicFeed::headPageSeen(const QVariantMap& dic)
{
    if (dic.isEmpty())
        return;
    m_headCircle = Circle(dic);
    firstPageHandled(*m_headCircle);
}

void CircleTopicFeed::rowsChanged()
{
    m_tableView->reloadData();
}

void CircleTopicFeed::requestStarted(PostList::Load load)
{
    if (load == PostList::Load::FirstPage)
        m_overlay.start();
}

void CircleTopicFeed::requestEnded(PostList::Load load)
{
    switch (load) {
    case PostList::Load::FirstPage:
        m_overlay.stop();
        break;
    case PostList::Load::Refresh:
        m_tableView->refreshHeader()->endRefreshing();
        break;
    case PostList::Load::More:
        m_tableView->loadMoreFooter()->endRefreshing();
        break;
    case PostList::Load::Delete:
        break;
    }
    finishRequest();
}

void CircleTopicFeed::offline(PostList::Load)
{
    CommonHelp::alertWithMessage(RequestFailure::offlineText());
}

void CircleTopicFeed::failed(PostList::Load load, const QString& failure)
{
    if (load == PostList::Load::FirstPage) {
        m_requestFailView->show();
        m_requestFailView->raise();
        m_releaseTopicButton->raise();
        return;
    }
    CommonHelp::alertWithMessage(RequestFailure::shownText(failure));
}

void CircleTopicFeed::sessionKicked()
{
    RequestFailure::handle(this, ClientError(SessionKickedMessage, 0));
}

int CircleTopicFeed::numberOfRows(TableView*, int)
{
    return (m_headCircle ? 1 : 0) + m_list->count();
}

TableViewCell* CircleTopicFeed::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (!m_headCircle || indexPath.row > 0)
        return CircleTopicRows::cell(tableView, m_list->rowAt(indexPath.row - (m_headCircle ? 1 : 0)));
    auto* head = qobject_cast<CircleHomeHeadCell*>(tableView->dequeueReusableCell(kCircleHeadCellIdentifier));
    if (!head)
        head = new CircleHomeHeadCell(kCircleHeadCellIdentifier);
    if (m_headCircle)
        head->setCircle(*m_headCircle);
    return head;
}

int CircleTopicFeed::heightForRow(TableView*, const IndexPath& indexPath)
{
    if (!m_headCircle || indexPath.row > 0)
        return CircleTopicRows::height(m_list->rowAt(indexPath.row - (m_headCircle ? 1 : 0)));
    return CircleHomeHeadCell::rowHeight;
}

void CircleTopicFeed::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (isBusy())
        return;
    if (m_headCircle && indexPath.row == 0)
        openHeadRow();
    else
        CircleTopicRows::open(this, m_list->rowAt(indexPath.row - (m_headCircle ? 1 : 0)));
}

void CircleTopicFeed::openHeadRow()
{
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    m_requestFromServerCount = 1;
    auto* loading = new LoadAnimationView(QRectF(130, height() / 2.0 - 100, 60, 60), this);
    loading->show();
    loading->startAnimating();
    QPointer<LoadAnimationView> spinner(loading);
    QVariantMap parameters{{QStringLiteral("club_id"), m_circle.clubId()},
                           {QStringLiteral("user_id"), CircleOwner::serverId()}};
    QPointer<CircleTopicFeed> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_detail(
        parameters, [self, spinner](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            const bool succeeded = !error && data.typeId() == QMetaType::QVariantMap;
            if (!succeeded && RequestFailure::handle(self, error))
                return;
            if (spinner) {
                spinner->stopAnimating();
                spinner->deleteLater();
            }
            if (succeeded)
                self->openCircleDetails(Circle(data.toMap()));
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
    CirclePost post;
    post.circle = m_circle;
    post.releaseTopicFrom = 0;
    ViewController* publish = Destinations::circlePublishPage.make(post);
    if (!publish)
        return;
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(publish, true);
    else
        delete publish;
}

void CircleTopicFeed::releaseTopicSuccess()
{
    m_tableView->setContentOffset(QPointF(0, 0), false);
    getFirstPageCircleHome();
}

void CircleTopicFeed::placeReleaseButton(bool animated, int milliseconds)
{
    const QPoint target(m_releaseTopicButton->x(), int(m_releasePlacement.y()));
    if (!animated || !Transition::animationsEnabled()) {
        m_releaseTopicButton->move(target);
        return;
    }
    auto* slide = new QPropertyAnimation(m_releaseTopicButton, "pos", m_releaseTopicButton);
    slide->setDuration(milliseconds);
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void CircleTopicFeed::scrollViewDidScroll(ScrollView*)
{
    if (isCommentBarOpen())
        return;
    m_releasePlacement.scrolled(m_tableView->contentOffset().y());
    placeReleaseButton(false, 0);
}

void CircleTopicFeed::scrollViewDidEndDragging(ScrollView*, bool)
{
    if (!isCommentBarOpen() && m_releasePlacement.cameToRest(m_tableView->contentOffset().y()))
        placeReleaseButton(true, 100);
}

void CircleTopicFeed::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    scrollViewDidEndDragging(scrollView, false);
}

void CircleTopicFeed::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    if (m_releasePlacement.cameToRest(m_tableView->contentOffset().y()))
        placeReleaseButton(true, 250);
}

void CircleTopicFeed::keyBoardWillChangeFrame(double keyboardHeight)
{
    // A publish from a shared picture leaves the publish screen right under a circle's home:
    // keyboards there are none of this feed's business.
    if (NavigationController* navigation = navigationController()) {
        const QList<ViewController*> stack = navigation->viewControllers();
        if (stack.size() >= 2 && stack.at(stack.size() - 2)->objectName() == QLatin1String("ReleaseTopicViewController")
            && stack.last()->objectName() == QLatin1String("ClubEssenceAndServeViewController"))
            return;
    }
    m_releasePlacement.keyboardChanged(keyboardHeight);
    placeReleaseButton(true, 250);
}
