#include "measure/HealthStoreWriter.h"

#include "body/CommonHelpBody.h"
#include "platform/foundation/NumberText.h"
#include "platform/health/HealthStore.h"
#include "store/QuenvarUserDefault.h"

#include <QTime>


namespace {

bool isBodyFatMeasured(double percent) { return percent > 5.0 && percent < 75.0; }

} // namespace

HealthStoreWriter::HealthStoreWriter(HealthStore* store) : m_store(store) {}

QList<HealthQuantityType> HealthStoreWriter::dataTypesToWrite()
{
    return {HealthQuantityType::Height,        HealthQuantityType::BodyMass,
            HealthQuantityType::BodyFatPercentage, HealthQuantityType::LeanBodyMass,
            HealthQuantityType::BodyMassIndex, HealthQuantityType::BasalEnergyBurned};
}

void HealthStoreWriter::requestAuthorization()
{
    if (m_store && HealthStore::isHealthDataAvailable())
        m_store->requestAuthorizationToShareTypes(dataTypesToWrite(), {}, nullptr);
}

HealthStoreWriter::DayWindow HealthStoreWriter::dayWindowOf(const QDate& day)
{
    const QDateTime start(day, QTime(0, 0));
    return {start, start.addSecs(23 * 3600 + 59 * 60 + 59)};
}

bool HealthStoreWriter::writesFor(const QVariantMap& userInfo) const
{
    return userInfo.value(QStringLiteral("usertype")).toString() == QLatin1String("0")
           && !QuenvarUserDefault::IsVistorInfo() && m_store && HealthStore::isHealthDataAvailable();
}

void HealthStoreWriter::saveMeasurement(const QStringList& values, const QVariantMap& userInfo,
                                        const QDateTime& takenAt, const QUuid& identity,
                                        std::function<void(bool written)> answered)
{
    if (!writesFor(userInfo)) {
        if (answered)
            answered(true);
        return;
    }
    m_store->saveObjects(samplesOf(values, userInfo, takenAt, identity), [answered](bool success, const QString&) {
        if (answered)
            answered(success);
    });
}

void HealthStoreWriter::saveAllToHealthKit(const QStringList& values, const QVariantMap& userInfo,
                                           const QDateTime& takenAt)
{
    if (writesFor(userInfo))
        m_store->saveObjects(samplesOf(values, userInfo, takenAt, QUuid()), nullptr);
}

QList<HealthStore::SampleSave> HealthStoreWriter::samplesOf(const QStringList& values, const QVariantMap& userInfo,
                                                            const QDateTime& takenAt, const QUuid& identity)
{
    QList<HealthStore::SampleSave> saves;
    auto add = [&saves, &identity](HealthQuantityType type, double value, const QString& unit,
                                   const QDateTime& start, const QDateTime& end) {
        HealthQuantitySample made = HealthQuantitySample::make(type, value, unit, start, end);
        if (!identity.isNull())
            made.uuid = QUuid::createUuidV5(identity, HealthQuantitySample::identifier(type)).toString(QUuid::WithoutBraces);
        // The app keeps one basal sample a day: a later measurement of the day replaces it.
        saves.append({made, type == HealthQuantityType::BasalEnergyBurned});
    };
    const double weight = NumberText::doubleValue(values.value(2));
    const double fat = NumberText::doubleValue(values.value(3));
    add(HealthQuantityType::BodyMass, weight * 1000, QStringLiteral("g"), takenAt, takenAt);
    if (isBodyFatMeasured(fat))
        add(HealthQuantityType::BodyFatPercentage, fat / 100, QStringLiteral("%"), takenAt, takenAt);
    // The app's own formula for every scale kind, also when the scale sent a rate; in tens of kcal.
    const DayWindow day = dayWindowOf(takenAt.date());
    add(HealthQuantityType::BasalEnergyBurned, NumberText::doubleValue(CommonHelp::getNewBMR(fat, weight)) * 10,
        QStringLiteral("kcal"), day.start, day.end);
    // Without a height there is no index to write.
    const double metres = NumberText::doubleValue(userInfo.value(QStringLiteral("height"))) / 100;
    if (metres > 0)
        add(HealthQuantityType::BodyMassIndex, NumberText::doubleValue(NumberText::oneDecimal(weight / (metres * metres))),
            QStringLiteral("count"), takenAt, takenAt);
    if (isBodyFatMeasured(fat))
        add(HealthQuantityType::LeanBodyMass, weight * (1 - fat / 100) * 1000, QStringLiteral("g"), takenAt, takenAt);
    return saves;
}
