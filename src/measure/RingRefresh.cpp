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

// Looked up by kept keys: a key made from a C text for each look-up costs more than the look-up.
const QString kRingWeightKey = QStringLiteral("weight");
const QString kRingBodyFatKey = QStringLiteral("bodyfat");
const QString kRingWaterKey = QStringLiteral("water");
const QString kRingHeightKey = QStringLiteral("height");

double number(const QVariantMap& map, const QString& key) { return NumberText::floatValue(map.value(key)); }

void fillRings(RingRefresh& r, const QVariantMap& newest, const QVariantMap& previous)
{
    r.weight = number(newest, kRingWeightKey);
    r.lastWeight = number(previous, kRingWeightKey);
    r.fatRate = number(newest, kRingBodyFatKey);
    r.lastFatRate = number(previous, kRingBodyFatKey);
    r.water = number(newest, kRingWaterKey);
    r.lastWater = number(previous, kRingWaterKey);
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
    r.height = number(user, kRingHeightKey);
    r.ranking = {shownRank(), QuenvarDB::ageByTime(user.value(QStringLiteral("birthday")).toString()),
                 double(NumberText::intValue(newest.value(kRingBodyFatKey))),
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
    r.height = number(newest, kRingHeightKey);
    const QVariantMap shown = CurrentUser::getCurrentUserInfo();
    r.ranking = {shownRank(), QuenvarDB::ageByTime(shown.value(QStringLiteral("birthday")).toString()),
                 double(NumberText::intValue(newest.value(kRingBodyFatKey))),
                 reachable ? RankingText::WaitWhileRanking : RankingText::Ranking};
    return r;
}
