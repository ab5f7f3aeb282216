#include "community/experts/HealthExpertsTopicViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/experts/ClubExpertIndexTableViewCell.h"
#include "community/rules/GonePosts.h"
#include "community/rules/ServerValueReader.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "store/DBUser.h"
#include "ui/ChatOpener.h"
#include "ui/Destinations.h"

#include <algorithm>

HealthExpertsTopicViewController::HealthExpertsTopicViewController(QWidget* parent) : ExpertTopicsViewController(parent)
{
    setObjectName(QStringLiteral("HealthExpertsTopicViewController"));
}

void HealthExpertsTopicViewController::viewDidLoad()
{
    ExpertTopicsViewController::viewDidLoad();
    getFirstPageTopicList();
}

QVariantMap HealthExpertsTopicViewController::baseParameters() const
{
    return {{"view_id", expertID()}, {"user_id", DBUser().getUserServerID()}};
}

void HealthExpertsTopicViewController::send(QVariantMap& parameters,
                                            std::function<void(const QVariant&, const std::optional<ClientError>&)> done)
{
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_expert_index(parameters, std::move(done));
}

void HealthExpertsTopicViewController::firstPageArrived(const QVariantMap& reply, bool)
{
    m_header = ExpertTopicHeader::fromReply(reply);
}

TableViewCell* HealthExpertsTopicViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.row > 0)
        return ExpertTopicsViewController::cellForRow(tableView, indexPath);
    auto* cell = qobject_cast<ClubExpertIndexTableViewCell*>(
        tableView->dequeueReusableCell(ClubExpertIndexTableViewCell::reuseIdentifier));
    if (!cell) {
        cell = new ClubExpertIndexTableViewCell;
        connect(cell->contactButton(), &Button::clicked, this, [this] { contactButtonClick(); });
    }
    cell->setObjectName(QStringLiteral("expertHeaderRow"));
    cell->setHeader(shownHeader());
    return cell;
}

ExpertTopicHeader HealthExpertsTopicViewController::shownHeader() const
{
    ExpertTopicHeader shown = m_header;
    if (!shown.filled)
        return shown;
    const QVariantList& counted = paging().topics();
    const auto gone = std::count_if(counted.cbegin(), counted.cend(), [](const QVariant& topic) {
        return GonePosts::isGone(ServerValueReader::textFrom(topic.toMap(), "topic_id", QString()));
    });
    if (gone > 0)
        shown.topicCount = NumberText::integer(std::max(0, NumberText::intValue(shown.topicCount) - int(gone)));
    return shown;
}

int HealthExpertsTopicViewController::heightForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.row == 0)
        return ClubExpertIndexTableViewCell::rowHeight;
    return ExpertTopicsViewController::heightForRow(tableView, indexPath);
}

void HealthExpertsTopicViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.row != 0) {
        ExpertTopicsViewController::didSelectRow(tableView, indexPath);
        return;
    }
    // The card opens the profile, also while a page is loading.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::healthExpertDetails.make(expertID()), true);
}

void HealthExpertsTopicViewController::contactButtonClick()
{
    // Without the first page there is no one to name.
    if (!m_header.filled)
        return;
    ChatOpener::openWithPartner(navigationController(), m_header.usernameIm, m_header.accountName);
}
