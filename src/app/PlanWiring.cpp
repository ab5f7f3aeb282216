#include "app/PlanWiring.h"

#include "app/PlanPages.h"
#include "plans/EditFitnessMethodViewController.h"
#include "plans/FitnessMethodCalendarViewController.h"
#include "plans/FitnessMethodChooseDataViewController.h"
#include "plans/FitnessMethodStartViewController.h"
#include "plans/PhaseAnalysisReportViewController.h"
#include "plans/ShowDataFitnessMethodViewController.h"

namespace PlanWiring {

namespace {

// The opener's properties land on the page's own properties of those names.
template <typename Page>
void addPage(const QString& className)
{
    PlanPages::add(className, [](const QVariantMap& properties) -> ViewController* {
        auto* page = new Page;
        for (auto property = properties.cbegin(); property != properties.cend(); ++property)
            page->setProperty(property.key().toUtf8().constData(), property.value());
        return page;
    });
}

} // namespace

void install()
{
    addPage<FitnessMethodCalendarViewController>(QStringLiteral("FitnessMethodCalendarViewController"));
    addPage<ShowDataFitnessMethodViewController>(QStringLiteral("ShowDataFitnessMethodViewController"));
    addPage<PhaseAnalysisReportViewController>(QStringLiteral("PhaseAnalysisReportViewController"));
    addPage<FitnessMethodStartViewController>(QStringLiteral("FitnessMethodStartViewController"));
    addPage<FitnessMethodChooseDataViewController>(QStringLiteral("FitnessMethodChooseDataViewController"));
    addPage<EditFitnessMethodViewController>(QStringLiteral("EditFitnessMethodViewController"));
}

} // namespace PlanWiring
