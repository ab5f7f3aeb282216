#include "history/HistoryEntries.h"

#include "charts/ChartViewController.h"
#include "history/HistoryViewController.h"
#include "reports/AnalysisViewController.h"
#include "store/QuenvarUserDefault.h"

namespace HistoryEntries {

void install()
{
    AnalysisViewController::setDestinationFactory(QStringLiteral("ChartViewController"),
                                                  [] { return new ChartViewController; });
    AnalysisViewController::setDestinationFactory(QStringLiteral("HistoryViewController"), [] {
        // The signed-in user's own history; the dates are asked for by the screen.
        auto* history = new HistoryViewController;
        history->setUserId(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")).toString());
        history->setAsksForDates(true);
        return history;
    });
}

} // namespace HistoryEntries
