#include "ui/DietDiaryOpener.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/rules/DiaryDay.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ViewController.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/RequestFailure.h"

#include <QPointer>

namespace DietDiaryOpener {

void open(ViewController* opener, const DietDiaryOpenRequest& request)
{
    if (request.visitor || request.usertype != QLatin1String("0")) {
        CommonHelp::alertWithMessage(QStringLiteral("主用户才有饮食与运动功能哦！"));
        return;
    }
    if (request.requestInFlight)
        return;
    if (!QuenvarClientForDietAndSport::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    if (request.begin)
        request.begin();
    QVariantMap params{{QStringLiteral("current_date"), CommonHelp::getTodayDateStr()}};
    QPointer<ViewController> page(opener);
    QuenvarClientForDietAndSport::sharedClient()->dietAndSports_getOneDayRecord(
        params, [page, end = request.end](const QVariant& result, const std::optional<ClientError>& error) {
            if (!page)
                return;
            if (error) {
                if (!RequestFailure::handle(page, error) && end)
                    end();
                return;
            }
            if (end)
                end();
            const QVariantMap reply = result.toMap();
            const QVariantMap day = DiaryDay::fromReply(reply);
            DiaryDay::rememberForLibrary(reply.value(QStringLiteral("food_sport_record_id")),
                                         reply.value(QStringLiteral("weight")));
            if (!page->navigationController())
                return;
            page->navigationController()->pushViewController(
                Destinations::planPage.make(
                    QStringLiteral("DietAndSportsMainViewController"),
                    {{QStringLiteral("firstRecordDateStr"), reply.value(QStringLiteral("first_current_date")).toString()},
                     {QStringLiteral("currentDateStr"), reply.value(QStringLiteral("current_date")).toString()},
                     {QStringLiteral("daysValueArray"), QVariantList{QVariant(day)}}}),
                true);
        });
}

} // namespace DietDiaryOpener
