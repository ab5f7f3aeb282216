#include "community/circles/CreatedCircleHomeViewController.h"

#include "community/CircleRefusal.h"
#include "community/admin/CreatedCircleHomeEntertainmentViewController.h"
#include "community/circles/CircleOwner.h"
#include "community/circles/CreatedCircleHomeMemberViewController.h"
#include "community/circles/CreatedCircleHomePostsListViewController.h"
#include "community/rules/CircleStates.h"
#include "community/rules/GoneCircles.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/SegmentedControl.h"
#include "store/DBCircle.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/Destinations.h"

CreatedCircleHomeViewController::CreatedCircleHomeViewController(QWidget* parent) : CircleHomeContainer(parent)
{
    setObjectName(QStringLiteral("CreatedCircleHomeViewController"));
}

QStringList CreatedCircleHomeViewController::segmentTitles() const
{
    return {QStringLiteral("圈子"), QStringLiteral("成员"), QStringLiteral("玩玩")};
}

void CreatedCircleHomeViewController::styleSegmentedControl(SegmentedControl* control)
{
    control->resize(200, 25);
    control->setFont(AppFont::font(13));
}

QList<ViewController*> CreatedCircleHomeViewController::createChildViewControllers()
{
    auto* feed = new CreatedCircleHomePostsListViewController;
    feed->setCircle(m_circle);
    m_member = Destinations::createdCircleMembers.make(m_circle.toDic());
    m_entertainment = Destinations::circleGames.make(m_circle.toDic());
    // The pages are made where the app installs them; each says that its panel's button was tapped.
    if (auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(m_member.data()))
        connect(members, &CreatedCircleHomeMemberViewController::circleReadAgainAsked, this,
                &CreatedCircleHomeViewController::readCircleAgain);
    if (auto* games = qobject_cast<CreatedCircleHomeEntertainmentViewController*>(m_entertainment.data()))
        connect(games, &CreatedCircleHomeEntertainmentViewController::circleReadAgainAsked, this,
                &CreatedCircleHomeViewController::readCircleAgain);
    return {feed, m_member.data(), m_entertainment.data()};
}

void CreatedCircleHomeViewController::readCircleAgain()
{
    showChild(0);
    if (auto* feed = qobject_cast<CreatedCircleHomePostsListViewController*>(childAt(0)))
        feed->requestAgain();
}

void CreatedCircleHomeViewController::viewDidLoad()
{
    CircleHomeContainer::viewDidLoad();
    CircleStates::forAccount(CircleOwner::serverId());
    CircleStates::listen(this, m_circle.clubId(), [this](const CircleState&) { followState(); });
}

void CreatedCircleHomeViewController::getCircleSuccess(bool kept)
{
    // The pages of the other segments take the circle the feed read.
    const QVariant circle = m_circle.toDic();
    for (ViewController* child : {m_member.data(), m_entertainment.data()})
        if (child)
            child->setProperty("circle", circle);
    m_circleShown = true;
    CircleStates::shown(m_circle, kept);
    followState();
}

void CreatedCircleHomeViewController::getCircleRefused(const QString& failure)
{
    if (CircleRefusal::isInWords(failure)) {
        DBCircle().deleteCircleWithCircleId(m_circle.clubId());
        GoneCircles::tell(m_circle.clubId());
        CircleStates::refused(m_circle.clubId(), failure);
        followState();
        return;
    }
    // No answer: a page kept from an earlier visit may show under the network's words, and
    // nothing on it may act on the circle until the server shows it again.
    navigationItem()->setRightBarButtonItem(nullptr);
    offerCircleActions(false, failure);
}

void CreatedCircleHomeViewController::followState()
{
    const CircleState state = CircleStates::of(m_circle.clubId());
    const bool offered = state.offersActions() && m_circleShown;
    if (offered && !navigationItem()->rightBarButtonItem())
        navigationItem()->setRightBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
            QStringLiteral("zazAzozuv_common_set.png"), this, [this] { set(); }));
    else if (!offered)
        navigationItem()->setRightBarButtonItem(nullptr);
    if (state.offersActions() && !m_circleShown)
        return;
    offerCircleActions(state.offersActions(), state.words);
}

void CreatedCircleHomeViewController::offerCircleActions(bool offered, const QString& failure)
{
    for (ViewController* child : {m_member.data(), m_entertainment.data()}) {
        if (!child)
            continue;
        child->setProperty("circleRefusal", failure);
        child->setProperty("circleOnServer", offered);
    }
}

void CreatedCircleHomeViewController::set()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::createdCircleSettings.make(m_circle.toDic()), true);
}
