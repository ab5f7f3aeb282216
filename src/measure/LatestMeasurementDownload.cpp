#include "measure/LatestMeasurementDownload.h"

#include "api/QuenvarClient.h"
#include "body/CommonHelpBody.h"
#include "measure/CurrentUser.h"
#include "measure/WeighingState.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesMaintenance.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/MeasurementDay.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "store/ServerMeasurementForm.h"
#include "store/StoreDurability.h"
#include "ui/CommonHelp.h"
#include "ui/ServerErrorText.h"

namespace {

using NumberText::floatValue;

QString text(const QVariant& value)
{
    return value.isValid() && !NullMarker::is(value) ? NumberText::describe(value) : QString(QLatin1String(""));
}

// Says only whether a request of this run is out: nobody waits for the disk for it.
void setGetting(bool getting)
{
    UserDefaults::standard().setBool(getting, LatestMeasurementDownload::gettingKey(), UserDefaults::Lasting::ThisRun);
    UserDefaults::standard().synchronize();
}

// The newest measurement of the reply; empty when the user has none on the server, or none dated
// as a measurement can be: stored, one of year 1013 would drop every uploaded row after it.
QVariantMap newestOf(const QVariant& result)
{
    const QVariantMap newest = result.toMap().value(QStringLiteral("measurements")).toMap();
    return MeasurementDay::isTooEarly(newest.value(QStringLiteral("local_updated_at"))) ? QVariantMap() : newest;
}

// A measurement with a value in no form the phone keeps is a failed answer: stored, a weight of
// 0.0, a server id "1x" or no date would stand as the newest row, and the rows dated after an
// empty date would be dropped.
bool isBroken(const QVariantMap& newest)
{
    return !newest.isEmpty() && !ServerMeasurementForm::isMeasurement(newest);
}

struct Applied {
    int rowId = 0;
    QString rank;  // null: the reply carried no usable ranking
};

// Stores the measurement, its rank and the current-user file's rank; drops the user's uploaded
// rows dated after it. Marks are the caller's.
Applied storeNewest(const QVariantMap& m, const QString& userId, const QString& rank)
{
    Applied applied;
    applied.rank = rank;
    DBUser users;
    if (!rank.isNull())
        users.mergeWithUserNumber(rank, userId);
    DBData data;
    applied.rowId = data.saveUserData(LatestMeasurementDownload::recordFromServer(m, userId), userId);
    data.deleteDataWithTheLastDataTime(text(m.value(QStringLiteral("local_updated_at"))), userId);
    return applied;
}

void saveRankInCurrentUserFile(const QString& rank)
{
    if (rank.isNull())
        return;
    QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    // Most answers bring the rank the file holds already (a start took the file back from the
    // store, which the last answer had written): the file is left as it is, not kept a second time.
    if (current.value(QStringLiteral("rank")).toString() == rank)
        return;
    current.insert(QStringLiteral("rank"), rank);
    QuenvarUserDefault::SaveCurrentUser(current);
}

// The score of the downloaded measurement itself, from its own profile values.
QString scoreOf(const QVariantMap& m)
{
    return NumberText::oneDecimal(CommonHelp::getScore(
        floatValue(m.value(QStringLiteral("weight"))), floatValue(m.value(QStringLiteral("height"))),
        NumberText::intValue(m.value(QStringLiteral("gender"))), floatValue(m.value(QStringLiteral("bodyfat")))));
}

// The reply belongs to the user it was asked for; what stands for the current user (the
// current-user file, the week series, the mark, the screen) waits while another one is current.
bool stillCurrent(const QString& askedUserId)
{
    const QString current = CurrentUser::getUserID();
    return !current.isNull() && NumberText::intValue(current) == NumberText::intValue(askedUserId);
}

// The mark follows the row it stands for onto the disk: set before the row's commit is kept, a
// power cut could keep the mark and take the row back, and the measurement would never be
// fetched again. A flush that failed leaves the user unmarked: the next start asks again. The
// mark belongs to the home the row went into. It is kept with the start's other changes of the
// preferences, in their one flush: a mark a power cut takes back only asks the server again.
void setDoneOnceKept(const QString& serverId, const QString& userId)
{
    StoreDurability::afterCommitsKept([serverId, userId, home = AppHome::path()](bool kept) {
        if (!kept || AppHome::path() != home || QuenvarUserDefault::NeedToLoad() || !stillCurrent(userId))
            return;
        UserDefaults::standard().setObject(serverId, LatestMeasurementDownload::doneKey());
        UserDefaults::standard().synchronize();
    });
}

QVariantMap weekRecordOf(const QVariantMap& record, const QVariantMap& m)
{
    return {{QStringLiteral("weight"), record.value(QStringLiteral("weight"))},
            {QStringLiteral("bmi"), record.value(QStringLiteral("bmi"))},
            {QStringLiteral("bodyfat"), record.value(QStringLiteral("bodyfat"))},
            {QStringLiteral("date"), text(m.value(QStringLiteral("local_updated_at"))).left(10)}};
}

void addWeekPoint(const QVariantMap& record, const QVariantMap& m)
{
    QuenvarUserDefault::SaveMeasurementForDownload_week_last({weekRecordOf(record, m)});
}

} // namespace

QString LatestMeasurementDownload::doneKey() { return QStringLiteral("HaveGetTheLastMeasurement"); }
QString LatestMeasurementDownload::gettingKey() { return QStringLiteral("isGettingCurrentUserLastMeasurement"); }

QVariantMap LatestMeasurementDownload::recordFromServer(const QVariantMap& m, const QString& userId)
{
    auto same = [&m](const char* key) { return text(m.value(QLatin1String(key))); };
    QVariantMap r;
    r.insert(QStringLiteral("bodyfat"), NumberText::oneDecimal(floatValue(m.value(QStringLiteral("bodyfat")))));
    r.insert(QStringLiteral("weight"),
             CommonHelp::getStringWeightWithFloatWeight(floatValue(m.value(QStringLiteral("weight")))));
    r.insert(QStringLiteral("bmi"), NumberText::oneDecimal(floatValue(m.value(QStringLiteral("bmi")))));
    r.insert(QStringLiteral("weight_unit"), same("weight_unit"));
    for (const char* key : {"subfat", "visfat", "water", "bmr", "bodyage", "muscle", "bone"})
        r.insert(QLatin1String(key), same(key));
    r.insert(QStringLiteral("date"), same("local_updated_at"));
    r.insert(QStringLiteral("userid"), userId);
    r.insert(QStringLiteral("serverID"), same("data_id"));
    r.insert(QStringLiteral("user_serverID"), same("user_id"));
    r.insert(QStringLiteral("score"), same("score"));
    for (const char* key : {"height", "gender", "birthday"})
        r.insert(QLatin1String(key), same(key));
    // A baby's measurement comes back as category "1"; its row keeps the baby's usertype.
    const QString category = same("category_type");
    r.insert(QStringLiteral("usertype"), NumberText::intValue(category) == 1 ? QStringLiteral("3") : category);
    for (const char* key : {"scale_type", "waistline", "hip"})
        r.insert(QLatin1String(key), same(key));
    for (const char* key : {"resistance", "second_resistance"})
        r.insert(QLatin1String(key), NumberText::integer(NumberText::intValue(m.value(QLatin1String(key)))));
    for (const char* key : {"sinew", "protein", "body_shape", "fat_free_weight"})
        r.insert(QLatin1String(key), same(key));
    return r;
}

QVariantMap LatestMeasurementDownload::requestFor(const QVariantMap& currentUser, const QString& sessionKey)
{
    return {{QStringLiteral("serverID"), currentUser.value(QStringLiteral("serverID"))},
            {QStringLiteral("terminal_user_session_key"), sessionKey},
            {QStringLiteral("infoServerid"), currentUser.value(QStringLiteral("infoServerid"))},
            {QStringLiteral("last"), QStringLiteral("1")}};
}

void LatestMeasurementDownload::TheLastDataFromServer(Screen screen)
{
    const QVariantMap user = QuenvarUserDefault::GetCurrentUserInfo();
    if (user.isEmpty()) {
        if (screen.thenCheckCharts)
            screen.thenCheckCharts({});
        return;
    }
    const QString userId = CurrentUser::getUserID();
    setGetting(true);
    QuenvarClient::sharedClient()->GetMeasurement(
        requestFor(user, DBUser().getUserSession()),
        [screen, user, userId](const QVariant& result, const std::optional<ClientError>& error) {
            // A flag of this run only: written before the scope below, which would have it flushed.
            setGetting(false);
            // The files the answer changes are kept on the disk by the flush thread: the screen
            // does not wait for them.
            const AtomicFile::KeptOffThisThread keptOffThisThread;
            if (QuenvarUserDefault::NeedToLoad())
                return;
            if (error && ServerErrorText::isSessionKicked(error)) {
                if (screen.sessionKicked)
                    screen.sessionKicked();
                return;
            }
            const auto handOn = [&screen](const QVariantMap& weekRecord) {
                if (screen.thenCheckCharts)
                    screen.thenCheckCharts(weekRecord);
            };
            const bool current = stillCurrent(userId);
            const int age = QuenvarDB::ageByTime(
                CurrentUser::getCurrentUserInfo().value(QStringLiteral("birthday")).toString());
            const QVariantMap m = error ? QVariantMap() : newestOf(result);
            if (error || isBroken(m)) {
                if (current) {
                    WeighingState::lastFetchedServerID() = QStringLiteral("0");
                    if (screen.showRanking)
                        screen.showRanking({0, age, 0, RankingText::NetworkFailure});
                }
                return handOn({});
            }
            if (m.isEmpty()) {
                if (current && screen.showRanking)
                    screen.showRanking({0, 100, 100, RankingText::Ranking});
                return handOn({});
            }
            const QVariantMap data = result.toMap();
            const Applied applied = storeNewest(
                m, userId,
                RankingText::percentText(data.value(QStringLiteral("left_nums")), data.value(QStringLiteral("total_nums"))));
            if (applied.rowId != 0)
                DBData().saveUserDataForScore(scoreOf(m), NumberText::integer(applied.rowId));
            if (!current)
                return handOn({});
            if (screen.setScaleType)
                screen.setScaleType(text(m.value(QStringLiteral("scale_type"))));
            const QString serverId = text(user.value(QStringLiteral("serverID")));
            WeighingState::lastFetchedServerID() = serverId;
            setDoneOnceKept(serverId, userId);
            saveRankInCurrentUserFile(applied.rank);
            if (screen.redrawFromStored)
                screen.redrawFromStored(userId);
            if (screen.showRanking) {
                // Without a ranking in the reply the stored one stays on show.
                const QVariant rank = applied.rank.isNull()
                                          ? CurrentUser::getCurrentUserInfo().value(QStringLiteral("rank"))
                                          : QVariant(applied.rank);
                screen.showRanking({NumberText::doubleValue(rank), age,
                                    NumberText::doubleValue(m.value(QStringLiteral("bodyfat"))),
                                    RankingText::Ranking});
            }
            if (screen.thenCheckCharts)
                handOn(weekRecordOf(recordFromServer(m, userId), m));
            else
                addWeekPoint(recordFromServer(m, userId), m);
        });
}

void LatestMeasurementDownload::getCurrentUserLastMeasurementData(std::function<void()> sessionKicked)
{
    const QVariantMap user = QuenvarUserDefault::GetCurrentUser();
    const int done = NumberText::intValue(UserDefaults::standard().stringForKey(doneKey()));
    const int serverId = NumberText::intValue(user.value(QStringLiteral("serverID")));
    if (QuenvarUserDefault::IsVistorInfo() || !QuenvarClient::isReachable() || done == serverId || user.isEmpty())
        return;
    QString userId = text(user.value(QStringLiteral("id")));
    if (userId.isEmpty())
        userId = text(DBUser().findWithNickName(user.value(QStringLiteral("nick_name")).toString())
                          .value(QStringLiteral("id")));
    if (userId.isEmpty())
        return;

    setGetting(true);
    QuenvarClient::sharedClient()->GetMeasurement(
        requestFor(user, DBUser().getUserSession()),
        [sessionKicked, userId, serverId](const QVariant& result, const std::optional<ClientError>& error) {
            setGetting(false);
            const AtomicFile::KeptOffThisThread keptOffThisThread;
            if (QuenvarUserDefault::NeedToLoad())
                return;
            if (error) {
                if (ServerErrorText::isSessionKicked(error) && sessionKicked)
                    sessionKicked();
                return;
            }
            const QVariantMap m = newestOf(result);
            if (m.isEmpty() || isBroken(m))
                return;
            const QVariantMap data = result.toMap();
            const Applied applied =
                storeNewest(m, userId,
                            RankingText::percentTextInDouble(data.value(QStringLiteral("left_nums")),
                                                             data.value(QStringLiteral("total_nums"))));
            if (applied.rowId != 0)
                DBData().saveUserDataForScore(scoreOf(m), NumberText::integer(applied.rowId));
            if (!stillCurrent(userId))
                return;
            setDoneOnceKept(NumberText::integer(serverId), userId);
            saveRankInCurrentUserFile(applied.rank);
            addWeekPoint(recordFromServer(m, userId), m);
        });
}
