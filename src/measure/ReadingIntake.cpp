#include "measure/ReadingIntake.h"

#include "body/CommonHelpBaby.h"
#include "body/HealthScalesAlgorithm.h"
#include "measure/BabyModelManager.h"
#include "measure/BabyTwoStepRule.h"
#include "measure/DatedStoredRecord.h"
#include "measure/MeasurementSaving.h"
#include "measure/OwnerReadingValues.h"
#include "measure/ReadingIntakeHost.h"
#include "measure/SavedDataAssignment.h"
#include "measure/SavedDataChoice.h"
#include "measure/WeighingState.h"
#include "people/rules/CommonHelpProfile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/ScaleBodyComposition.h"
#include "scale/rules/StoreScaleUserSource.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CommonHelp.h"

#include <QTimer>

#include <utility>

namespace {

const QString kOnlyOneSaved = QStringLiteral("读取到存储数据，已智能分配!");
const QString kNoOwner = QStringLiteral("存储数据没有匹配用户!");
constexpr int kModeInterval = 400;

QString slot(const QStringList& values, int index)
{
    return values.value(index);
}

bool isBabyStep(const QStringList& data, int step)
{
    return NumberText::intValue(slot(data, 3)) == step && NumberText::intValue(slot(data, 4)) == 0;
}

} // namespace

ReadingIntake::ReadingIntake(WeighingState& state, ReadingIntakeHost& host, QObject* parent)
    : QObject(parent), m_state(state), m_host(host)
{
}

// ---------------------------------------------------------------------------------------------
// 0x01 and 0x11 scales, and the link's own events.

void ReadingIntake::GetBLEData(const std::optional<QStringList>& data, int type)
{
    if (handleLinkEvent(data, type))
        return;
    handleClassicReading(data.value_or(QStringList()), type);
}

bool ReadingIntake::handleLinkEvent(const std::optional<QStringList>& data, int type)
{
    static const QHash<int, QString> kinds{{-400, "0"}, {-499, "0"}, {-401, "1"}, {-402, "2"},
                                           {-405, "4"}, {-406, "5"}, {-407, "6"}, {-408, "7"},
                                           {-409, "9"}, {-410, "10"}};
    if (kinds.contains(type)) {
        m_state._scale_type = kinds.value(type);
        return true;
    }
    switch (type) {
    case -403:  // a weight-only scale: its handler sets the kind with its first reading
        return true;
    case -404:
        if (data && !data->isEmpty())
            m_state._scale_mac = data->first();
        return true;
    case -1000:
        if (data && !data->isEmpty())
            m_state._scale_ble_name = data->first();
        return true;
    case 501:
        m_state._scale_profile = QStringLiteral("01");
        return true;
    case 511:
        m_state._scale_profile = QStringLiteral("11");
        return true;
    case 601:
        m_state._scale_mode = QStringLiteral("01");
        stopModeTimer(false);
        return true;
    case 602:
    case 603:
        m_state._scale_mode = QStringLiteral("02");
        stopModeTimer(true);
        return true;
    case -200:
    case -300:
        m_state._isBLEOn = type == -300;
        m_host.showBluetoothOffSign(!m_state._isBLEOn);
        return true;
    case -100:
        m_host.removeani();
        return true;
    case -101:
        if (m_state._isGettingSvedData) {
            m_state._isGettingSvedData = false;
            closeCover();
        }
        m_state.stopModeTimers();
        m_state._scale_mode = QStringLiteral("00");
        return true;
    default:
        return false;
    }
}

void ReadingIntake::handleClassicReading(const QStringList& data, int type)
{
    switch (type) {
    case 0:
        m_host.setupInitialWeight();
        WeighingState::finalReadingCount() = 0;
        return;
    case 1:
        stopModeTimer(false);
        m_host.setupInitialWeight();
        m_state._ble->didSendUserInfo(getUserInfoForSavedData(m_host.getCurrentUserInfo()));
        WeighingState::finalReadingCount() = 0;
        return;
    case 10:
        if (data.size() < 11)
            return;
        // The step frames carry the weight of that step; the road reads it from the reading.
        if (isBabyStep(data, 1)) {
            m_state._measurement = data;
            theBabyWeight(1, NumberText::floatValue(slot(data, 2)));
            m_state._ble->baby2ButtonPressed(float(m_state._newbabyWeight));
            finalReadingRoad(Family::Classic);
        } else if (isBabyStep(data, 2)) {
            m_state._measurement = data;
            theBabyWeight(2, NumberText::floatValue(slot(data, 2)));
            m_state._ble->didSendOverForBaby();
            finalReadingRoad(Family::Classic);
        } else if (m_state._user_mode != QLatin1String("3")) {
            classicFinal(data);
        } else {
            m_state._measurement = data;
            finalReadingRoad(Family::Classic);
        }
        return;
    case 2:
        classicFinal(data);
        return;
    case 5:
        scaleAnnounced();
        m_state._hasGetAllUsersMeasurement = false;
        m_state._storedReadingFitsNobody = false;
        m_state._numberOfAllUsersForSavedData = 0;
        m_state._measurementForAutoSelect.clear();
        m_state._ble->didSendUserInfoForSavedData(getUserInfoForSavedData(m_host.getCurrentUserInfo()));
        return;
    case 4:
        m_state._hasGetAllUsersMeasurement = false;
        m_state._storedReadingFitsNobody = false;
        m_state._ble->didSendOverForSavedData();
        reassertMode();
        return;
    case 3:
        classicStoredRecord(data);
        return;
    default:
        // Codes the scale does not define never take the previous reading again.
        return;
    }
}

void ReadingIntake::classicFinal(const QStringList& data)
{
    m_state._measurement = data;
    m_host.removeani();
    const bool babyMode = m_state._user_mode == QLatin1String("3");
    if (!babyMode) {
        theBabyWeight(0, 0);
        m_state._ble->didSendOver();
    } else if (m_state._scale_profile == QLatin1String("01")) {
        m_state._ble->didSendOver();
    }
    finalReadingRoad(Family::Classic);
}

// The scale sends a record computed with the information last sent; it is asked again with each
// candidate's information and one record per candidate is kept. A record nobody is close to is
// computed for everyone but babies and offered in the chooser, as the other families do.
void ReadingIntake::classicStoredRecord(const QStringList& data)
{
    const float weight = NumberText::floatValue(slot(data, 2));
    if (!m_state._hasGetAllUsersMeasurement) {
        QVariantList candidates = m_state._dbData.findAllUsersCloseWeight(
            weight, NumberText::intValue(slot(data, 0)), false, true);
        m_state._storedReadingFitsNobody = candidates.isEmpty();
        if (m_state._storedReadingFitsNobody)
            candidates = m_state._userDB.getAllUsersWithoutBaby();
        if (candidates.isEmpty()) {
            m_state._allUsersCloseWeight.clear();
            m_state._measurementForAutoSelect.clear();
            m_state._hasGetAllUsersMeasurement = true;
            m_host.alertWithMessage(kNoOwner);
            return;
        }
        if (candidates.size() == 1 && !m_state._storedReadingFitsNobody) {
            m_state._allUsersCloseWeight = candidates;
            m_state._ble->didSendUserInfoForSavedData(getUserInfoForSavedData(candidates.first().toMap()));
            m_state._hasGetAllUsersMeasurement = true;
            return;
        }
        m_host.messageWhenGettingSavedData();
        if (m_state._scale_profile == QLatin1String("01"))
            candidates = candidates.mid(0, 2);
        m_state._allUsersCloseWeight = candidates;
        const int next = m_state._numberOfAllUsersForSavedData;
        m_state._ble->didSendUserInfoForSavedData(
            getUserInfoForSavedData(candidates.value(next).toMap()));
        if (next != 0)
            m_state._measurementForAutoSelect.append(data);
        m_state._numberOfAllUsersForSavedData = next + 1;
        if (m_state._numberOfAllUsersForSavedData == candidates.size())
            m_state._hasGetAllUsersMeasurement = true;
        return;
    }

    // This record was computed for the last candidate.
    closeCover();
    m_state._measurementForAutoSelect.append(data);
    m_state._ble->didSendOverForSavedData();
    reassertMode();
    clearLinkReading();

    const QVariantList& candidates = m_state._allUsersCloseWeight;
    if (candidates.size() == 1 && !m_state._storedReadingFitsNobody) {
        m_state._isGettingSvedData = false;
        const QVariantMap member = candidates.first().toMap();
        m_state._measurement = data;
        m_state._measurementUserInfo = member;
        m_host.savaMeasuremrnt(data, std::nullopt, member, sameAsCurrentUser(member));
        m_host.messageForHaveSavedTheOnlyOne();
    } else if (!candidates.isEmpty()) {
        m_state._allSavedData = {readingEntry(weight, Clock::now())};
        m_host.showChooseSavedDataViewWithOnlyOneDataFlag(true);
    }
}

// ---------------------------------------------------------------------------------------------
// 0x20 and 0x21 scales: weight only, armed once per weighing.

void ReadingIntake::GetBLEData20(const std::optional<QStringList>& data, int type)
{
    // While the stored readings are being assigned only a live weighing is taken, and kept.
    const bool covered = m_host.hasChooseSavedDataBackView();
    switch (type) {
    case -1:
        m_state.isValibeHealthScale = true;
        return;
    case 0:
        m_state.isValibeHealthScale = true;
        if (!covered)
            m_host.setupInitialWeight();
        return;
    case 1:
    case 2:
        if (!m_state.isValibeHealthScale || !data || data->isEmpty())
            return;
        if (covered) {
            if (type == 1) {
                m_state.isValibeHealthScale = false;
                holdLiveReading(Family::WeightOnly, *data);
            }
            return;
        }
        m_state.isValibeHealthScale = false;
        if (m_state._scale_type != QLatin1String("7"))
            m_state._scale_type = QStringLiteral("3");
        m_host.removeani();
        if (type == 1)
            weightOnlyLive(*data);
        else
            weightOnlyStored(*data);
        return;
    default:
        return;
    }
}

void ReadingIntake::weightOnlyLive(const QStringList& data)
{
    const bool babyMode = m_state._user_mode == QLatin1String("3") && !QuenvarUserDefault::IsVistorInfo();
    const float weight = NumberText::floatValue(slot(data, 0));
    if (babyMode) {
        const std::optional<QString> babyWeight = babyStep(weight, false);
        if (!babyWeight)
            return;
        m_state._measurement = QStringList{QStringLiteral("0"), m_state._scale_type, *babyWeight}
                               << QStringList(8, QStringLiteral("0"));
        m_state._measurementUserInfo = QuenvarUserDefault::GetCurrentUser();
    } else {
        m_state._measurementUserInfo = m_host.getCurrentUserInfo();
        m_state._measurement = HealthScalesAlgorithm::getDataForBLE20(m_state._measurementUserInfo, weight);
    }
    if (m_host.isValidData(m_state._measurement, m_state._measurementUserInfo))
        m_host.savaMeasuremrnt(m_state._measurement, std::nullopt, m_state._measurementUserInfo, true);
    clearLinkReading();
}

void ReadingIntake::weightOnlyStored(const QStringList& data)
{
    m_host.messageWhenGettingSavedData();
    const float weight = NumberText::floatValue(slot(data, 0));
    const QVariantList candidates = m_state._dbData.findAllUsersCloseWeight(weight, 0, false, false);
    m_state._allUsersCloseWeight = candidates;
    if (candidates.size() == 1) {
        const QVariantMap member = candidates.first().toMap();
        closeCover();
        m_state._isGettingSvedData = false;
        m_state._measurementUserInfo = member;
        m_state._measurement = HealthScalesAlgorithm::getDataForBLE20(member, weight);
        const bool same = sameAsCurrentUser(member);
        m_host.savaMeasuremrnt(m_state._measurement, std::nullopt, member, same);
        m_host.messageForHaveSavedTheOnlyOne();
        if (!same)
            m_host.syncMeasurement();
        clearLinkReading();
        return;
    }
    offerToChooser(readingEntry(weight, Clock::now()), candidates.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// 0x12 scales: the link has computed the composition for the person on the screen.

void ReadingIntake::getBLEData12(const QStringList& data, int type)
{
    // While the stored readings are being assigned, a live weighing is still answered and kept
    // (the final-reading road holds it); the stored-reading exchange waits.
    if (m_host.hasChooseSavedDataBackView() && type != 0 && type != 1 && type != 10)
        return;
    const bool babyMode = m_state._user_mode == QLatin1String("3");
    switch (type) {
    case 0:
        m_host.setupInitialWeight();
        WeighingState::finalReadingCount() = 0;
        return;
    case 10:
        if (data.size() < 11)
            return;
        if (babyMode) {
            m_state._measurement = data;
            finalReadingRoad(Family::Impedance);
            return;
        }
        [[fallthrough]];
    case 1:
        m_state._measurement = data;
        m_host.removeani();
        if (!babyMode)
            theBabyWeight(0, 0);
        m_state._ble->didSendOver();
        finalReadingRoad(Family::Impedance);
        return;
    case 5:
        scaleAnnounced();
        m_state._ble->didSendUserInfoForSavedData(getUserInfoForSavedData(m_host.getCurrentUserInfo()));
        return;
    case 4:
        m_state._ble->didSendOverForSavedData();
        return;
    case 3:
        impedanceStored(data);
        return;
    default:
        return;
    }
}

void ReadingIntake::impedanceStored(const QStringList& data)
{
    m_state._ble->didSendOverForSavedData();
    m_host.messageWhenGettingSavedData();
    const float weight = NumberText::floatValue(slot(data, 2));
    const int impedance = NumberText::intValue(slot(data, 0));
    const QVariantList candidates = m_state._dbData.findAllUsersCloseWeight(weight, impedance, false, false);
    m_state._allUsersCloseWeight = candidates;
    if (candidates.size() == 1) {
        const QVariantMap member = candidates.first().toMap();
        OwnerReadingValues::Reading reading;
        reading.weight = weight;
        reading.impedance = impedance;
        reading.secondImpedance = impedance;
        reading.impedanceText = slot(data, 0);
        reading.kindText = slot(data, 1);
        reading.weightText = slot(data, 2);
        reading.secondImpedanceText = slot(data, 13);
        saveForTheOnlyOne(OwnerReadingValues::forMember(member, reading), member, std::nullopt,
                          sameAsCurrentUser(member));
    } else {
        QVariantMap entry = readingEntry(weight, Clock::now());
        entry.insert(QStringLiteral("resistance"), slot(data, 0));
        entry.insert(QStringLiteral("second_resistance"), slot(data, 13));
        offerToChooser(entry, candidates.isEmpty());
    }
    clearLinkReading();
}

// ---------------------------------------------------------------------------------------------
// 0x15 and 0x16 scales: a clock, and stored records in numbered series.

void ReadingIntake::getBLEData12New(const QStringList& data, int type)
{
    switch (type) {
    case 0:
        m_host.setupInitialWeight();
        WeighingState::finalReadingCount() = 0;
        return;
    case 10:
        if (data.size() < 11)
            return;
        if (m_state._user_mode == QLatin1String("3")) {
            m_state._measurement = data;
            finalReadingRoad(Family::Dated, m_state._decimalDigitFlag == 1 ? 10 : 1);
            return;
        }
        datedLive(data);
        return;
    case 1:
        datedLive(data);
        return;
    case 5:
        m_state._decimalDigitFlag = NumberText::intValue(slot(data, 10));
        scaleAnnounced();
        m_state._ble->didSend13ForControllNew(getUserInfoForSavedData(m_host.getCurrentUserInfo()));
        m_state._ble->didSendDateForSavedDataNew(Clock::now(), DatedStoredRecord::baseDate());
        return;
    case 6:
        m_state._ble->didSendUserInfoForSavedDataNew(getUserInfoForSavedData(m_host.getCurrentUserInfo()));
        return;
    case 4:
        return;
    case 3:
        datedStored(data);
        return;
    default:
        return;
    }
}

void ReadingIntake::datedLive(QStringList data)
{
    if (m_state._decimalDigitFlag == 1 && data.size() >= 14) {
        // Hundredths: the weight first, then the composition from the true weight.
        const float weight = NumberText::floatValue(slot(data, 2)) / 10;
        data[2] = NumberText::sixDecimals(weight);
        const QStringList composition = ScaleBodyComposition(std::make_shared<StoreScaleUserSource>())
                                            .slotsFor(weight, NumberText::intValue(slot(data, 0)),
                                                      NumberText::intValue(slot(data, 13)));
        for (int i = 0; i < 10 && i < composition.size(); ++i)
            data[3 + i] = composition.at(i);
    } else if (m_state._decimalDigitFlag == 1 && data.size() > 2) {
        data[2] = NumberText::sixDecimals(NumberText::floatValue(slot(data, 2)) / 10);
    }
    m_state._measurement = data;
    m_host.removeani();
    if (m_state._user_mode != QLatin1String("3"))
        theBabyWeight(0, 0);
    m_state._ble->didSendOverNew();
    finalReadingRoad(Family::Dated);
}

void ReadingIntake::datedStored(const QStringList& data)
{
    const std::optional<DatedStoredRecord> record =
        DatedStoredRecord::parse(data, m_state._decimalDigitFlag, DatedStoredRecord::baseDate());
    if (!record || record->number > record->total) {
        clearLinkReading();
        return;
    }
    m_host.messageWhenGettingSavedData();
    const QVariantList candidates =
        m_state._dbData.findAllUsersCloseWeight(record->weight, record->impedance, true, false);
    m_state._allUsersCloseWeight = candidates;
    if (candidates.size() == 1) {
        const QVariantMap member = candidates.first().toMap();
        OwnerReadingValues::Reading reading;
        reading.weight = float(record->weight);
        reading.impedance = record->impedance;
        reading.secondImpedance = record->secondImpedance;
        reading.impedanceText = NumberText::integer(record->impedance);
        reading.kindText = m_state._scale_type;
        reading.weightText = CommonHelp::getStringWeightWithFloatWeight(record->weight);
        reading.secondImpedanceText = NumberText::integer(record->secondImpedance);
        saveForTheOnlyOne(OwnerReadingValues::forMember(member, reading), member, record->date,
                          sameAsCurrentUser(member) && record->total == 1);
    } else {
        QVariantMap entry = readingEntry(record->weight, record->date);
        entry.insert(QStringLiteral("resistance"), NumberText::integer(record->impedance));
        entry.insert(QStringLiteral("second_resistance"), NumberText::integer(record->secondImpedance));
        if (record->total != 1)
            entry.remove(QStringLiteral("selected_flag"));
        m_state._allSavedData.prepend(entry);
    }
    if (record->number == record->total && !m_state._allSavedData.isEmpty()) {
        m_state._allUsersCloseWeight = m_state._userDB.getAllUsersWithoutBaby();
        m_host.showChooseSavedDataViewWithOnlyOneDataFlag(record->total == 1);
    }
    clearLinkReading();
}

// ---------------------------------------------------------------------------------------------
// Shared steps.

void ReadingIntake::scaleAnnounced()
{
    m_state._scale_mode = QStringLiteral("00");
    m_state.stopModeTimers();
    if (NumberText::intValue(QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("usertype"))) != 3)
        m_host.setupInitialWeight();
    WeighingState::finalReadingCount() = 0;
}

void ReadingIntake::finalReadingRoad(Family family, double weightDivisor)
{
    if (++WeighingState::finalReadingCount() > 1)
        return;
    if (m_host.hasChooseSavedDataBackView()) {
        holdLiveReading(family, m_state._measurement, weightDivisor);
        return;
    }
    const QString mode = QuenvarUserDefault::IsVistorInfo() ? QStringLiteral("1") : m_state._user_mode;
    if (mode == QLatin1String("3")) {
        const float weight = float(NumberText::doubleValue(slot(m_state._measurement, 2)) / weightDivisor);
        const bool scaleReported = family == Family::Classic && m_state._newbabyWeight == -1;
        const std::optional<QString> babyWeight = babyStep(weight, scaleReported);
        if (!babyWeight)
            return;
        if (m_state._measurement.size() > 2)
            m_state._measurement[2] = *babyWeight;
    }
    m_state._measurementUserInfo = m_host.getCurrentUserInfo();
    if (m_host.isValidData(m_state._measurement, m_state._measurementUserInfo))
        m_host.savaMeasuremrnt(m_state._measurement, std::nullopt, m_state._measurementUserInfo, true);
    clearLinkReading();
}

std::optional<QString> ReadingIntake::babyStep(float readingWeight, bool scaleReportedBaby)
{
    const QVariantMap baby = QuenvarUserDefault::GetCurrentUserInfo();
    const std::optional<QVariantMap> clothes = BabyModelManager().getBabyClothesAndShoesWeightWithCurrentBabyServerID(
        BabyModelManager::fileKeyForBaby(baby));
    const int monthAge = CommonHelp::getBabyMonthAgeWithBirthday(baby.value(QStringLiteral("birthday")).toString(),
                                                                 CommonHelp::getTodayDateStr());
    const BabyTwoStepRule::Result result =
        BabyTwoStepRule::apply(m_state._babyWeight, scaleReportedBaby, readingWeight, clothes, monthAge);
    switch (result.outcome) {
    case BabyTwoStepRule::Outcome::FirstStep:
        m_host.playBabyFirstStepSound();
        m_state._babyWeight = result.heldWeight;
        m_host.showBabyPrompt(ReadingIntakeHost::BabyPrompt::FirstStep);
        return std::nullopt;
    case BabyTwoStepRule::Outcome::TooLight:
        m_host.playVoiceWhenMeasureDownWithWeight(0, 0);
        m_state._babyWeight = 0;
        m_host.showBabyPrompt(ReadingIntakeHost::BabyPrompt::TooLight);
        return std::nullopt;
    case BabyTwoStepRule::Outcome::Accepted:
        break;
    }
    m_host.showBabyPrompt(result.threeYearsOrMore ? ReadingIntakeHost::BabyPrompt::ThreeYearsOrMore
                                                  : ReadingIntakeHost::BabyPrompt::ReferenceViews);
    m_state._babyWeight = 0;
    theBabyWeight(0, 0);
    return result.babyWeightText;
}

bool ReadingIntake::sameAsCurrentUser(const QVariantMap& member) const
{
    return NumberText::integerValue(member.value(QStringLiteral("serverID")))
           == NumberText::integerValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")));
}

void ReadingIntake::saveForTheOnlyOne(const QStringList& values, const QVariantMap& member,
                                      const std::optional<QDateTime>& date, bool voice)
{
    closeCover();
    m_state._isGettingSvedData = false;
    m_state._measurementUserInfo = member;
    m_state._measurement = values;
    const bool stored = m_host.savaMeasuremrnt(values, date, member, voice);
    // A reading the scale dated itself that the person already has is that weighing again.
    if (!stored && date
        && m_state._dbData.isExitTheDATA(member.value(QStringLiteral("id")).toString(),
                                         CommonHelp::stringFromDateWithSecond(*date))) {
        m_host.alertWithMessage(MeasurementSaving::alreadyStoredMessage());
        return;
    }
    m_host.messageForHaveSavedTheOnlyOne();
}

// A reading nobody fits is offered to every member but babies, so the cover never stays up.
void ReadingIntake::offerToChooser(const QVariantMap& entry, bool matchedNobody)
{
    if (matchedNobody)
        m_state._allUsersCloseWeight = m_state._userDB.getAllUsersWithoutBaby();
    m_state._allSavedData = {entry};
    m_host.showChooseSavedDataViewWithOnlyOneDataFlag(true);
}

QVariantMap ReadingIntake::readingEntry(double weight, const QDateTime& date)
{
    return {{QStringLiteral("weight"), CommonHelp::getStringWeightWithFloatWeight(weight)},
            {QStringLiteral("date"), CommonHelp::stringFromDateWithSecond(date)},
            {QStringLiteral("selected_flag"), QStringLiteral("1")}};
}

void ReadingIntake::holdLiveReading(Family family, const QStringList& data, double weightDivisor)
{
    // The newest weighing is the one kept: a person who weighs twice meanwhile means the second.
    m_heldLive = HeldReading{family, data, weightDivisor};
    clearLinkReading();
}

void ReadingIntake::closeCover()
{
    m_host.removeChooseSavedDataBackView();
    // After the step that closed the cover has finished with the weighing state.
    if (m_heldLive)
        QTimer::singleShot(0, this, &ReadingIntake::takeHeldLiveReading);
}

void ReadingIntake::takeHeldLiveReading()
{
    // Opened again meanwhile (the next stored reading): the weighing waits for that one too.
    if (!m_heldLive || m_host.hasChooseSavedDataBackView())
        return;
    const HeldReading held = *std::exchange(m_heldLive, std::nullopt);
    m_host.removeani();
    if (held.family == Family::WeightOnly) {
        weightOnlyLive(held.data);
        return;
    }
    m_state._measurement = held.data;
    WeighingState::finalReadingCount() = 0;
    finalReadingRoad(held.family, held.weightDivisor);
}

void ReadingIntake::clearLinkReading()
{
    if (m_state._ble)
        m_state._ble->BLEData().clear();
}

// ---------------------------------------------------------------------------------------------
// The stored-readings chooser.

void ReadingIntake::chooseUserAtRow(int row)
{
    if (row < 0 || row >= m_state._allUsersCloseWeight.size())
        return;
    const QVariantMap user = m_state._allUsersCloseWeight.at(row).toMap();
    SavedDataChoice choice(m_state._allSavedData, m_state._selectedMeasurementDataIndexPaths);
    int alreadyStored = 0;
    const bool assigned = choice.assign([&](const QVariantMap& entry) {
        const bool stored = saveSavedDataWithUserInfo(user, row, entry);
        if (!stored && isStoredFor(user, entry))
            ++alreadyStored;
        return stored;
    });
    if (!assigned) {
        m_host.alertWithMessage(QStringLiteral("请先选择数据！"));
        return;
    }
    // The readings refused stay listed; the person is told why.
    if (alreadyStored > 0)
        m_host.alertWithMessage(MeasurementSaving::alreadyStoredMessage());
    if (m_state._allSavedData.isEmpty()) {
        closeCover();
        m_host.syncMeasurement();
    }
}

bool ReadingIntake::isStoredFor(const QVariantMap& user, const QVariantMap& entry) const
{
    // A reading without a date of its own is saved at the person's next free second: never
    // one already stored.
    const SavedDataAssignment::Plan plan = SavedDataAssignment::plan(m_state._scale_type, m_state._scale_ble_name);
    return plan.keepsOwnDate
           && m_state._dbData.isExitTheDATA(user.value(QStringLiteral("id")).toString(),
                                            entry.value(QStringLiteral("date")).toString());
}

void ReadingIntake::exitAndDeleteMeasurementData()
{
    m_state._selectedMeasurementDataIndexPaths.clear();
    m_state._allSavedData.clear();
    closeCover();
    m_host.syncMeasurement();
}

bool ReadingIntake::saveSavedDataWithUserInfo(const QVariantMap& user, int userRow, const QVariantMap& entry)
{
    const SavedDataAssignment::Plan plan = SavedDataAssignment::plan(m_state._scale_type, m_state._scale_ble_name);
    const bool currentUser = sameAsCurrentUser(user);
    const QString weightText = entry.value(QStringLiteral("weight")).toString();
    std::optional<QDateTime> date;
    QStringList values;
    switch (plan.path) {
    case SavedDataAssignment::Path::ScaleComputed:
        // The record the scale computed with this person's information.
        if (userRow < 0 || userRow >= m_state._measurementForAutoSelect.size())
            return false;
        values = m_state._measurementForAutoSelect.at(userRow);
        break;
    case SavedDataAssignment::Path::Impedance: {
        OwnerReadingValues::Reading reading;
        reading.weight = NumberText::floatValue(weightText);
        reading.impedance = NumberText::intValue(entry.value(QStringLiteral("resistance")));
        reading.secondImpedance = NumberText::intValue(entry.value(QStringLiteral("second_resistance")));
        reading.impedanceText = entry.value(QStringLiteral("resistance")).toString();
        reading.kindText = m_state._scale_type;
        reading.weightText = weightText;
        reading.secondImpedanceText = entry.value(QStringLiteral("second_resistance")).toString();
        values = OwnerReadingValues::forMember(user, reading);
        if (plan.keepsOwnDate)
            date = CommonHelp::dateFromStringWithSecond(entry.value(QStringLiteral("date")).toString());
        break;
    }
    case SavedDataAssignment::Path::WeightOnly:
        // Each reading with its own weight.
        values = HealthScalesAlgorithm::getDataForBLE20(user, NumberText::floatValue(weightText));
        break;
    case SavedDataAssignment::Path::None:
        return false;
    }
    m_state._measurementUserInfo = user;
    m_state._measurement = values;
    const bool stored = m_host.savaMeasuremrnt(values, date, user, plan.voiceForCurrentUser && currentUser);
    if (plan.path == SavedDataAssignment::Path::WeightOnly)
        clearLinkReading();
    return stored;
}

// ---------------------------------------------------------------------------------------------
// Baby steps and the mode commands of 0x11 scales.

void ReadingIntake::theBabyWeight(int step, float weight)
{
    switch (step) {
    case 1:
        m_state._newbabyWeight = double(weight);
        m_state._babyWeight = 0;
        break;
    case 2:
        m_state._newbabyWeight = -1;
        m_state._babyWeight = double(weight);
        break;
    case 0:
        m_state._newbabyWeight = 0;
        m_state._babyWeight = 0;
        break;
    default:
        break;
    }
}

// After a refused scale-side step 2 the marker is -1: the weighing starts again at step 1, so
// no step-2 frame is ever built from it.
void ReadingIntake::goTheBaby()
{
    if (m_state._newbabyWeight > 0)
        m_state._ble->baby2ButtonPressed(float(m_state._newbabyWeight));
    else
        m_state._ble->baby1ButtonPressed();
}

void ReadingIntake::goTheNormal()
{
    m_state._ble->normalButtonPressed();
}

void ReadingIntake::reassertMode()
{
    if (m_state._scale_profile != QLatin1String("11"))
        return;
    if (m_state._user_mode == QLatin1String("3")) {
        if (m_state._scale_mode != QLatin1String("02") && !m_state._babyTimer)
            startModeTimer(true);
    } else if (m_state._scale_mode != QLatin1String("01") && !m_state._normalTimer) {
        startModeTimer(false);
    }
}

void ReadingIntake::startModeTimer(bool baby)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(kModeInterval);
    connect(timer.get(), &QTimer::timeout, this, baby ? &ReadingIntake::goTheBaby : &ReadingIntake::goTheNormal);
    timer->start();
    (baby ? m_state._babyTimer : m_state._normalTimer) = std::move(timer);
}

void ReadingIntake::stopModeTimer(bool baby)
{
    std::unique_ptr<QTimer>& timer = baby ? m_state._babyTimer : m_state._normalTimer;
    if (timer) {
        timer->stop();
        timer.reset();
    }
}

QStringList ReadingIntake::getUserInfoForSavedData(const QVariantMap& record)
{
    QStringList info;
    const QVariant values[] = {CommonHelp::getNickName(record),
                               record.value(QStringLiteral("avatar")),
                               record.value(QStringLiteral("gender")),
                               record.value(QStringLiteral("birthday")),
                               record.value(QStringLiteral("height")),
                               QStringLiteral("1"),
                               QStringLiteral("1"),
                               record.value(QStringLiteral("rank")),
                               record.value(QStringLiteral("waistline")),
                               record.value(QStringLiteral("hip"))};
    for (const QVariant& value : values) {
        if (!value.isValid())
            break;
        info << value.toString();
    }
    return info;
}
