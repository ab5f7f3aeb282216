#include "community/experts/HealthExpertsEssenceViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "store/DBUser.h"
#include "ui/CommonHelp.h"

HealthExpertsEssenceViewController::HealthExpertsEssenceViewController(QWidget* parent) : ExpertTopicsViewController(parent)
{
    setObjectName(QStringLiteral("HealthExpertsEssenceViewController"));
}

void HealthExpertsEssenceViewController::viewWillAppear(bool animated)
{
    ExpertTopicsViewController::viewWillAppear(animated);
    if (paging().currentPage() == 0)
        getFirstPageTopicList();
}

QVariantMap HealthExpertsEssenceViewController::baseParameters() const
{
    // The expert's essence: his id goes as the topic tab sends it.
    QVariantMap base{{"topic_class", listCategory()}, {"user_id", DBUser().getUserServerID()}};
    if (!expertID().isEmpty())
        base.insert(QStringLiteral("view_id"), expertID());
    return base;
}

void HealthExpertsEssenceViewController::send(QVariantMap& parameters,
                                              std::function<void(const QVariant&, const std::optional<ClientError>&)> done)
{
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_list(parameters, std::move(done));
}

void HealthExpertsEssenceViewController::firstPageArrived(const QVariantMap&, bool hadTopics)
{
    if (!hadTopics)
        CommonHelp::alertWithMessage(noTopicsText());
}
