#include "measure/RingRefresh.h"

#include "measure/CurrentUser.h"
#include "platform/foundation/NumberText.h"
#include "store/DBData.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"

namespace {

const QVariantMap& zeros()
{
    static const QVariantMap z{{QStringLiteral("weight"), QStringLiteral("0")},
                               {QStringLiteral("bodyfat"), QStringLiteral("0")},
                               {QStringLiteral("water"), QStringLiteral("0")}};
    return z;
}

double number(const QVariantMap& map, const char* key) { return NumberText::floatValue(map.value(QLatin1String(key))); }

void fillRings(RingRefresh& r, const QVariantMap& newest, const QVariantMap& previous)
{
    r.weight = number(newest, "weight");
    r.lastWeight = number(previous, "weight");
    r.fatRate = number(newest, "bodyfat");
    r.lastFatRate = number(previous, "bodyfat");
    r.water = number(newest, "water");
    r.lastWater = number(previous, "water");
}

// The stored "%.1f" rank of the person on the screen, cut to a whole number.
double shownRank() { return NumberText::intValue(CurrentUser::getCurrentUserInfo().value(QStringLiteral("rank"))); }

} // namespace

RingRefresh RingRefresh::afterSaving(const QVariantMap& user, DBData& data, bool reachable)
{
    const QString id = NumberText::describe(user.value(QStringLiteral("id")));
    auto [newest, previous] = data.findTheLastTwo(id);
    if (!user.contains(QStringLiteral("serverID"))) {
        newest = QuenvarUserDefault::GetVistorData();
        previous = zeros();
    }
    if (newest.isEmpty())
        newest = zeros();
    if (previous.isEmpty())
        previous = zeros();

    RingRefresh r;
    fillRings(r, newest, previous);
    r.sex = NumberText::intValue(user.value(QStringLiteral("gender")));
    r.height = number(user, "height");
    r.ranking = {shownRank(), QuenvarDB::ageByTime(user.value(QStringLiteral("birthday")).toString()),
                 double(NumberText::intValue(newest.value(QStringLiteral("bodyfat")))),
                 reachable ? RankingText::WaitWhileRanking : RankingText::NetworkFailure};
    return r;
}

RingRefresh RingRefresh::fromStored(const QString& userId, DBData& data, const QVariantMap& lastShown, bool reachable)
{
    auto [newest, previous] = data.findTheLastTwo(userId);
    if (newest.isEmpty()) {
        newest = zeros();
        newest.insert(QStringLiteral("height"), QStringLiteral("1"));
        newest.insert(QStringLiteral("gender"), QStringLiteral("0"));
    }
    if (previous.isEmpty())
        previous = zeros();
    if (QuenvarUserDefault::IsExperienceInfo() || QuenvarUserDefault::IsVistorInfo()) {
        newest = lastShown;
        previous = zeros();
    }

    RingRefresh r;
    fillRings(r, newest, previous);
    r.sex = NumberText::intValue(newest.value(QStringLiteral("gender")));
    r.height = number(newest, "height");
    const QVariantMap shown = CurrentUser::getCurrentUserInfo();
    r.ranking = {shownRank(), QuenvarDB::ageByTime(shown.value(QStringLiteral("birthday")).toString()),
                 double(NumberText::intValue(newest.value(QStringLiteral("bodyfat")))),
                 reachable ? RankingText::WaitWhileRanking : RankingText::Ranking};
    return r;
}
