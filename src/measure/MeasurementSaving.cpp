#include "measure/MeasurementSaving.h"

#include "api/MeasurementUploadIdentifiers.h"
#include "api/QuenvarClient.h"
#include "body/CommonHelpBody.h"
#include "body/ProfileAge.h"
#include "body/ScaleTool.h"
#include "measure/CurrentUser.h"
#include "measure/HealthStoreWriter.h"
#include "measure/MeasurementSaveSteps.h"
#include "measure/MeasurementUpload.h"
#include "measure/WeighingState.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/NumberText.h"
#include "store/DBSaveSteps.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreDurability.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

using NumberText::floatValue;
using NumberText::oneDecimal;

} // namespace

MeasurementSaving::MeasurementSaving(WeighingState& state, HealthStoreWriter& health, Screen screen)
    : m_state(state), m_health(health), m_screen(std::move(screen))
{
}

bool MeasurementSaving::isFullListKind(const QString& scaleType, const QString& bleName)
{
    static const QStringList kinds = {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                      QStringLiteral("9"), QStringLiteral("10")};
    return kinds.contains(scaleType) || bleName == QLatin1String("Quenvar-KM74")
           || bleName == QLatin1String("Quenvar-KM72P1");
}

bool MeasurementSaving::isManualEntry(const QStringList& values) { return values.value(0) == QLatin1String("-1"); }

QString MeasurementSaving::missingDataMessage() { return QStringLiteral("测量数据丢失，请重新测量！"); }

QString MeasurementSaving::notSavedMessage() { return QStringLiteral("保存失败！"); }

QString MeasurementSaving::alreadyStoredMessage() { return QStringLiteral("该用户已有同一时间的测量数据，未重复保存！"); }

namespace {

// The record's keys; each value is put by its key's place here.
enum RecordKey {
    kResistance, kWeight, kValid, kDate, kBodyFat, kSubFat, kVisFat, kWaterRate, kBmr, kBodyAge, kMuscle, kBone,
    kBmi, kProtein, kFatFreeWeight, kSecondResistance, kSinew, kBodyShape, kUserServerId, kScore, kGender,
    kBirthday, kHeight, kScaleType, kScaleName, kWaistline, kHip, kMac, kUserType, kRecordKeyCount
};

const std::array<QString, kRecordKeyCount>& recordKeys()
{
    static const std::array<QString, kRecordKeyCount> keys{
        QStringLiteral("resistance"), QStringLiteral("weight"), QStringLiteral("valid"), QStringLiteral("date"),
        QStringLiteral("bodyfat"), QStringLiteral("subfat"), QStringLiteral("visfat"), QStringLiteral("water"),
        QStringLiteral("bmr"), QStringLiteral("bodyage"), QStringLiteral("muscle"), QStringLiteral("bone"),
        QStringLiteral("bmi"), QStringLiteral("protein"), QStringLiteral("fat_free_weight"),
        QStringLiteral("second_resistance"), QStringLiteral("sinew"), QStringLiteral("body_shape"),
        QStringLiteral("user_serverID"), QStringLiteral("score"), QStringLiteral("gender"),
        QStringLiteral("birthday"), QStringLiteral("height"), QStringLiteral("scale_type"),
        QStringLiteral("scaleName"), QStringLiteral("waistline"), QStringLiteral("hip"), QStringLiteral("mac"),
        QStringLiteral("usertype")};
    return keys;
}

// The keys' places in the order of a QVariantMap, so the map is built from its end without a
// search per key.
const std::array<int, kRecordKeyCount>& recordKeysInMapOrder()
{
    static const std::array<int, kRecordKeyCount> order = [] {
        std::array<int, kRecordKeyCount> places;
        for (int i = 0; i < kRecordKeyCount; ++i)
            places[size_t(i)] = i;
        std::sort(places.begin(), places.end(),
                  [](int a, int b) { return recordKeys()[size_t(a)] < recordKeys()[size_t(b)]; });
        return places;
    }();
    return order;
}

} // namespace

QVariantMap MeasurementSaving::buildRecord(const QStringList& values, const QString& date, const QVariantMap& user,
                                           const QString& scaleType, const QString& bleName, const QString& mac)
{
    const bool fullList = isFullListKind(scaleType, bleName);
    const float weight = floatValue(values.value(2));
    const float fat = floatValue(values.value(3));
    const float height = floatValue(user.value(recordKeys()[kHeight]));
    const int sex = NumberText::intValue(user.value(recordKeys()[kGender]));

    // Put by place, then handed over in key order: a weighing builds this record of thirty values.
    std::array<QVariant, kRecordKeyCount> v;
    v[kResistance] = values.value(0);
    v[kWeight] = values.value(2);
    v[kValid] = QStringLiteral("1");
    v[kDate] = date;
    v[kBodyFat] = values.value(3);
    v[kSubFat] = values.value(4);
    v[kVisFat] = NumberText::integer(NumberText::intValue(values.value(5)));
    v[kWaterRate] = values.value(6);
    v[kBmr] = fullList ? oneDecimal(floatValue(values.value(7)) / 10.0f) : CommonHelp::getNewBMR(fat, weight);
    const QString score = oneDecimal(float(CommonHelp::getScore(weight, height, sex, fat)));
    // Age and body age of the person measured, whoever is on the screen.
    const int age = ProfileAge::fromBirthday(user.value(recordKeys()[kBirthday]), Clock::today()).value_or(0);
    v[kBodyAge] = CommonHelp::getbodyAgeWithScore(score, age, NumberText::intValue(user.value(recordKeys()[kUserType])));
    v[kMuscle] = values.value(9);
    const QString bone = fullList ? oneDecimal(floatValue(values.value(10)) * 10.0f) : values.value(10);
    v[kBone] = bone;
    const float metres = height / 100.0f;
    const QString bmi = metres > 0 ? oneDecimal(weight / (metres * metres)) : QStringLiteral("0.0");
    v[kBmi] = bmi;

    const float boneKg = floatValue(bone) * 0.1f;
    const float water = floatValue(values.value(6));
    v[kProtein] =
        fullList ? values.value(11) : oneDecimal(float(CommonHelp::getProteinWithWeight(weight, fat, boneKg, water)));
    v[kFatFreeWeight] =
        fullList ? values.value(12) : oneDecimal(float(CommonHelp::getFatFreeWeightWithWeight(weight, fat)));
    v[kSecondResistance] = fullList ? values.value(13) : QStringLiteral("0");
    v[kSinew] = oneDecimal(float(CommonHelp::getSinewWithWeight(weight, fat, boneKg)));
    v[kBodyShape] = NumberText::integer(ScaleTool::judgeFatRateLevelWithSex(sex, floatValue(bmi), fat));
    v[kUserServerId] = NumberText::integer(NumberText::intValue(user.value(QStringLiteral("serverID"))));
    v[kScore] = score;
    for (const RecordKey key : {kGender, kBirthday, kHeight, kWaistline, kHip})
        v[key] = user.value(recordKeys()[key]).toString();
    v[kScaleType] = scaleType;
    v[kScaleName] = bleName;
    if (!mac.isNull())
        v[kMac] = mac;
    v[kUserType] = user.value(recordKeys()[kUserType]).toString();

    std::map<QString, QVariant> r;
    for (const int place : recordKeysInMapOrder()) {
        if (place != kMac || !mac.isNull())
            r.emplace_hint(r.cend(), recordKeys()[size_t(place)], std::move(v[size_t(place)]));
    }
    return QVariantMap(std::move(r));
}

int& MeasurementSaving::savesUnderWay()
{
    static int underWay = 0;
    return underWay;
}

void MeasurementSaving::Continuation::run(bool kept) const
{
    // The row is another home's (tests give each their own).
    if (AppHome::path() != home)
        return;
    // A flush that failed: the row may be lost in a power cut, whatever a later flush says. It
    // is dropped, with its steps and the profile typed for it, nothing leaves for the server, and
    // the user hears that the weighing was not saved: the next one is weighed again.
    if (!kept) {
        DBSaveSteps().dropRow(rowId);
        const bool typedForIt = std::any_of(owed.cbegin(), owed.cend(), [](const DBSaveSteps::Step& step) {
            return step.name == MeasurementSaveSteps::manualEntryStep;
        });
        if (typedForIt)
            QuenvarUserDefault::SaveManualEntryUserInfo(std::nullopt);
        if (screen.alert)
            screen.alert(notSavedMessage());
        return;
    }
    // The upload leaves first: the server's answer is what the user waits for, and the row with
    // its upload identifier is on the disk already. A step the disk refused stays owed and is
    // written again at the next start: the health store, the history cache and the week series
    // report nothing to the user.
    const quint64 awaitedBefore = MeasurementUpload::unanswered();
    if (!upload.isEmpty() && screen.upload)
        screen.upload({upload});
    const bool answerAwaited = MeasurementUpload::unanswered() > awaitedBefore;
    MeasurementSaveSteps steps(health);
    auto perform = [&](const QString& name) {
        for (const DBSaveSteps::Step& step : owed) {
            if (step.name != name)
                continue;
            // The month's history file is then written once, with the row as the server confirmed it.
            if (name == MeasurementSaveSteps::historyStep && answerAwaited)
                MeasurementSaveSteps::holdForTheAnswer(rowId, step);
            else
                steps.perform(rowId, step);
        }
    };
    perform(MeasurementSaveSteps::manualEntryStep);
    perform(MeasurementSaveSteps::healthStep);
    KillPoint::reach("measurement-health-asked");
    if (shown && screen.refresh)
        screen.refresh(user, needPlayVoice);
    perform(MeasurementSaveSteps::historyStep);
    if (screen.startChartCheck)
        screen.startChartCheck();
    if (shown)
        perform(MeasurementSaveSteps::weekStep);
    // The row and its steps are on the disk, the steps' files written but for a history row
    // held for the upload's answer (kept later, together).
    KillPoint::reach("measurement-files-kept");
}

bool MeasurementSaving::savaMeasuremrnt(const QStringList& values, const std::optional<QDateTime>& saveDate,
                                        const QVariantMap& userInfo, bool needPlayVoice)
{
    // A manual entry is saved for the profile typed with it; a profile left behind by an entry
    // never turns a scale reading into one. The profile goes with the entry: once the entry's row
    // is stored, or at once when there will be none.
    QVariantMap user = userInfo;
    const bool manualEntry = isManualEntry(values);
    bool typedProfile = false;
    if (manualEntry) {
        m_state._scale_type = QStringLiteral("-1");
        m_state._scale_ble_name = QStringLiteral("MANUALINPUT");
        const QVariantMap typed = QuenvarUserDefault::GetManualEntryUserInfo();
        if (!typed.isEmpty()) {
            user = typed;
            typedProfile = true;
        }
    }
    auto letGoOfTypedProfile = [typedProfile] {
        if (typedProfile)
            QuenvarUserDefault::SaveManualEntryUserInfo(std::nullopt);
    };

    const int required = isFullListKind(m_state._scale_type, m_state._scale_ble_name) ? 14 : 11;
    if (values.size() < required) {
        letGoOfTypedProfile();
        if (m_screen.alert)
            m_screen.alert(missingDataMessage());
        return false;
    }

    // A scale's reading with no date of its own was weighed now: at the person's first free
    // second, so that it never counts as one already stored (a kept reading and a live one come
    // within a second). A reading dated by the scale's clock that is stored already is the same
    // weighing, and so is a manual entry saved twice within its second.
    std::optional<QDateTime> dated = saveDate;
    if (!dated && !manualEntry && user.contains(QStringLiteral("serverID")))
        dated = m_state._dbData.firstFreeSecond(user.value(QStringLiteral("id")).toString(), Clock::now());
    const QString date = dated ? QLocale::c().toString(dated->toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                               : QuenvarDB::GetDate();
    QVariantMap record =
        buildRecord(values, date, user, m_state._scale_type, m_state._scale_ble_name, m_state._scale_mac);
    m_state._score = record.value(QStringLiteral("score")).toString();

    if (!user.contains(QStringLiteral("serverID"))) {
        letGoOfTypedProfile();
        QuenvarUserDefault::SaveVistorData(record);
        if (m_screen.refresh)
            m_screen.refresh(user, needPlayVoice);
        return true;
    }

    const QString userId = user.value(QStringLiteral("id")).toString();
    record.insert(QStringLiteral("userid"), userId);
    record.insert(QStringLiteral("serverID"), QStringLiteral("0"));
    // What the save writes elsewhere is recorded with the row, so a kill at any step leaves
    // it to the next start instead of losing or doubling it.
    QVariantMap historyRecord = record;
    historyRecord.insert(QStringLiteral("local_updated_at"), date);
    historyRecord.insert(QStringLiteral("category_type"),
                         NumberText::intValue(user.value(QStringLiteral("usertype"))) == 3 ? QStringLiteral("1")
                                                                                            : QStringLiteral("0"));
    const bool shown = CurrentUser::isShownUser(user);
    const QVariantMap weekRecord{{QStringLiteral("weight"), record.value(QStringLiteral("weight"))},
                                 {QStringLiteral("bmi"), record.value(QStringLiteral("bmi"))},
                                 {QStringLiteral("bodyfat"), record.value(QStringLiteral("bodyfat"))},
                                 {QStringLiteral("date"), date.left(10)}};
    // Dated readings keep their own date, in the store and in the health samples alike.
    const QDateTime takenAt = dated ? *dated : Clock::now();
    QList<DBSaveSteps::Step> owed;
    if (manualEntry)
        owed.append(MeasurementSaveSteps::manualEntry());
    if (m_health.writesFor(user))
        owed.append(MeasurementSaveSteps::health(values, user, takenAt));
    owed.append(MeasurementSaveSteps::history(historyRecord));
    if (shown)
        owed.append(MeasurementSaveSteps::week(userId, weekRecord));
    // The identifier it will be uploaded under, kept with the row from the start: the upload
    // waits for no file of its own to be kept.
    owed.append(MeasurementUploadIdentifiers::journalStep(record, QuenvarClient::sharedClient()->getUUID()));

    bool storeFailed = false;
    const int rowId = DBSaveSteps().saveRowOwing(record, userId, owed, &storeFailed);
    // Already stored (same person, same time): a second cache row or upload would double it.
    if (rowId == 0) {
        letGoOfTypedProfile();
        if (storeFailed && m_screen.alert)
            m_screen.alert(notSavedMessage());
        return false;
    }
    KillPoint::reach("measurement-row-saved");

    // The rest waits until the row and its steps are on the disk (the flush thread waits, the
    // screen goes on): a power cut can then not take the row back after its steps wrote
    // elsewhere or after it left for the server. It may come after the screen is gone: it keeps
    // what it needs, and the screen's calls check for that.
    Continuation next{m_health, m_screen, AppHome::path(), rowId, std::move(owed), user, needPlayVoice, shown};
    if (shown && !saveDate) {
        next.upload = std::move(historyRecord);
        next.upload.insert(QStringLiteral("id"), NumberText::integer(rowId));
        next.upload.insert(QStringLiteral("terminal_user_session_key"), m_state._userDB.getUserSession());
    }
    ++savesUnderWay();
    StoreDurability::afterCommitsKept([next = std::move(next)](bool kept) {
        --savesUnderWay();
        next.run(kept);
    });
    return true;
}
