#include "measure/HealthStoreWriter.h"

#include "body/CommonHelpBody.h"
#include "platform/foundation/NumberText.h"
#include "platform/health/HealthStore.h"
#include "store/QuenvarUserDefault.h"

#include <QTime>

#include <deque>
#include <functional>
#include <utility>

namespace {

bool isBodyFatMeasured(double percent) { return percent > 5.0 && percent < 75.0; }

} // namespace

// Basal writes waiting for the one before them to finish.
struct HealthStoreWriter::BasalQueue {
    HealthStore* store = nullptr;
    std::deque<std::function<void(std::function<void()> done)>> pending;
    bool running = false;

    void enqueue(std::function<void(std::function<void()> done)> write, const std::shared_ptr<BasalQueue>& self)
    {
        pending.push_back(std::move(write));
        runNext(self);
    }

    static void runNext(const std::shared_ptr<BasalQueue>& self)
    {
        if (self->running || self->pending.empty())
            return;
        self->running = true;
        auto write = std::move(self->pending.front());
        self->pending.pop_front();
        write([self] {
            self->running = false;
            runNext(self);
        });
    }
};

// The samples of one measurement: their identities and who waits for all of them.
struct HealthStoreWriter::Batch {
    QUuid identity;
    int pending = 0;
    bool asking = true;  // until every sample has been asked for
    std::function<void()> written;

    HealthStore::Completion completion(const std::shared_ptr<Batch>& self)
    {
        ++pending;
        return [self](bool, const QString&) {
            --self->pending;
            self->finishIfDone();
        };
    }
    void finishIfDone()
    {
        if (asking || pending > 0 || !written)
            return;
        std::exchange(written, nullptr)();
    }
};

HealthStoreWriter::HealthStoreWriter(HealthStore* store) : m_store(store), m_basal(std::make_shared<BasalQueue>())
{
    m_basal->store = store;
}

HealthStoreWriter::~HealthStoreWriter() = default;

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
                                        const QDateTime& takenAt, const QUuid& identity, std::function<void()> written)
{
    auto batch = std::make_shared<Batch>();
    batch->identity = identity;
    batch->written = std::move(written);
    m_batch = batch;
    saveAllToHealthKit(values, userInfo, takenAt);
    m_batch.reset();
    batch->asking = false;
    batch->finishIfDone();
}

void HealthStoreWriter::saveAllToHealthKit(const QStringList& values, const QVariantMap& userInfo,
                                           const QDateTime& takenAt)
{
    if (!writesFor(userInfo))
        return;

    const double weight = NumberText::doubleValue(values.value(2));
    const double fat = NumberText::doubleValue(values.value(3));
    saveWeightIntoHealthStore(weight, takenAt);
    saveBodyFatIntoHealthStore(fat, takenAt);
    // The app's own formula for every scale kind, also when the scale sent a rate.
    saveBMRIntoHealthStore(NumberText::doubleValue(CommonHelp::getNewBMR(fat, weight)), takenAt);
    // Without a height there is no index to write.
    const double metres = NumberText::doubleValue(userInfo.value(QStringLiteral("height"))) / 100;
    if (metres > 0)
        saveBMIIntoHealthStore(NumberText::doubleValue(NumberText::oneDecimal(weight / (metres * metres))), takenAt);
    if (isBodyFatMeasured(fat))
        saveLBMIntoHealthStore(weight * (1 - fat / 100), takenAt);
}

HealthQuantitySample HealthStoreWriter::sample(HealthQuantityType type, double value, const QString& unit,
                                               const QDateTime& start, const QDateTime& end) const
{
    HealthQuantitySample made = HealthQuantitySample::make(type, value, unit, start, end);
    if (m_batch && !m_batch->identity.isNull())
        made.uuid = QUuid::createUuidV5(m_batch->identity, HealthQuantitySample::identifier(type))
                        .toString(QUuid::WithoutBraces);
    return made;
}

void HealthStoreWriter::save(HealthQuantityType type, double value, const QString& unit, const QDateTime& start,
                             const QDateTime& end)
{
    m_store->saveObject(sample(type, value, unit, start, end), m_batch ? m_batch->completion(m_batch) : nullptr);
}

void HealthStoreWriter::saveWeightIntoHealthStore(double kilograms, const QDateTime& at)
{
    save(HealthQuantityType::BodyMass, kilograms * 1000, QStringLiteral("g"), at, at);
}

void HealthStoreWriter::saveBodyFatIntoHealthStore(double percent, const QDateTime& at)
{
    if (isBodyFatMeasured(percent))
        save(HealthQuantityType::BodyFatPercentage, percent / 100, QStringLiteral("%"), at, at);
}

void HealthStoreWriter::saveBMIIntoHealthStore(double bmi, const QDateTime& at)
{
    save(HealthQuantityType::BodyMassIndex, bmi, QStringLiteral("count"), at, at);
}

void HealthStoreWriter::saveLBMIntoHealthStore(double kilograms, const QDateTime& at)
{
    save(HealthQuantityType::LeanBodyMass, kilograms * 1000, QStringLiteral("g"), at, at);
}

void HealthStoreWriter::saveBMRIntoHealthStore(double tensOfKcal, const QDateTime& at)
{
    const DayWindow window = dayWindowOf(at.date());
    const HealthQuantitySample basal =
        sample(HealthQuantityType::BasalEnergyBurned, tensOfKcal * 10, QStringLiteral("kcal"), window.start, window.end);
    HealthStore::Completion written = m_batch ? m_batch->completion(m_batch) : nullptr;
    m_basal->enqueue(
        [store = m_store, sample = basal, window, written](std::function<void()> done) {
            auto saveNew = [store, sample, done, written](bool, const QString&) {
                store->saveObject(sample, [done, written](bool ok, const QString& error) {
                    if (written)
                        written(ok, error);
                    done();
                });
            };
            // The lookup is limited to the day, so a newer sample of another day or source
            // cannot hide the app's sample of this day.
            store->mostRecentQuantitySampleOfType(
                HealthQuantityType::BasalEnergyBurned, HealthStore::DateWindow{window.start, window.end},
                [store, window, saveNew](const std::optional<HealthQuantitySample>& found, const QString&) {
                    if (found && found->startDate == window.start && found->endDate == window.end
                        && found->source == HealthQuantitySample::appSource())
                        store->deleteObject(*found, saveNew);
                    else
                        saveNew(true, QString());
                });
        },
        m_basal);
}
