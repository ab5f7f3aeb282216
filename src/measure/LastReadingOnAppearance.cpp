#include "measure/LastReadingOnAppearance.h"

#include "measure/CurrentUser.h"
#include "platform/foundation/NumberText.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"

LastReadingOnAppearance LastReadingOnAppearance::getTheLastWeight(DBData& data, const QString& lastFetchedServerID,
                                                                  bool reachable)
{
    LastReadingOnAppearance shown;
    const QVariantMap person = CurrentUser::getCurrentUserInfo();
    const int age = QuenvarDB::ageByTime(person.value(QStringLiteral("birthday")).toString());
    if (QuenvarUserDefault::IsVistorInfo()) {
        shown.lastMeasurement = QuenvarUserDefault::GetVistorData();
        auto value = [&](const char* key) { return NumberText::doubleValue(shown.lastMeasurement.value(QLatin1String(key))); };
        shown.rings.weight = value("weight");
        shown.rings.fatRate = value("bodyfat");
        shown.rings.water = value("water");
        shown.rings.sex = NumberText::intValue(person.value(QStringLiteral("gender")));
        shown.rings.height = NumberText::doubleValue(person.value(QStringLiteral("height")));
        shown.status = RankingText{-1, age, 100, RankingText::Visitor};
        return shown;
    }

    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    const QString id = current.value(QStringLiteral("id")).toString();
    shown.lastMeasurement = data.findTheLastData(id, 1);
    shown.rings = RingRefresh::fromStored(id, data, shown.lastMeasurement, reachable);
    if (NumberText::integerValue(lastFetchedServerID)
        == NumberText::integerValue(current.value(QStringLiteral("serverID")))) {
        const double rank = NumberText::doubleValue(DBUser().findWithUid(id).value(QStringLiteral("rank")));
        shown.status = RankingText{rank, age, NumberText::doubleValue(shown.lastMeasurement.value(QStringLiteral("bodyfat"))),
                                   RankingText::Ranking};
    }
    return shown;
}
