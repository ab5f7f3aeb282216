#include "community/circles/CreatedCircleHomePostsListViewController.h"

#include "community/circles/CreatedCircleDetailsViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "community/rules/CircleChanges.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/kit/NavigationController.h"
#include "ui/RequestFailView.h"

CreatedCircleHomePostsListViewController::CreatedCircleHomePostsListViewController(QWidget* parent)
    : CircleTopicFeed(parent)
{
    setObjectName(QStringLiteral("CreatedCircleHomePostsListViewController"));
}

QString CreatedCircleHomePostsListViewController::cacheKey() const
{
    return QStringLiteral("CreatedCircleHomePostsCache_") + circle().clubId();
}

void CreatedCircleHomePostsListViewController::firstPageHandled(const Circle& head, bool kept)
{
    Circle latest = head;
    // The feed stays with its circle even when a reply leaves the id out.
    if (latest.clubId().isEmpty())
        latest.setClubId(circle().clubId());
    setCircle(latest);
    if (auto* home = qobject_cast<CreatedCircleHomeViewController*>(parentViewController())) {
        home->setCircle(latest);
        home->getCircleSuccess(kept);
    }
}

void CreatedCircleHomePostsListViewController::firstPageRefused(const QString& failure)
{
    if (auto* home = qobject_cast<CreatedCircleHomeViewController*>(parentViewController()))
        home->getCircleRefused(failure);
}

void CreatedCircleHomePostsListViewController::openCircleDetails(const Circle& details)
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* page = new CreatedCircleDetailsViewController;
    page->setCreatedCircleDetailsViewControllerDelegate(this);
    page->setCircle(details);
    navigation->pushViewController(page, true);
}

void CreatedCircleHomePostsListViewController::viewDidLoad()
{
    CircleTopicFeed::viewDidLoad();
    // Wherever the maker changed the circle (its details page from the head row or from the
    // settings), the home reads it again.
    CircleChanges::notice().listen(this, [this] { getFirstPageCircleHome(); });
    // A page already showing the server's refusal has nothing to learn from another one.
    CircleChanges::readAgainNotice().listen(this, [this] {
        if (requestFailView()->isHidden())
            getFirstPageCircleHome(false);
    });
}
