#include "platform/ble/SimulatedScale.h"

#include <QTimeZone>

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

QByteArray zeros(int count)
{
    return QByteArray(count, '\0');
}

bool hasValidChecksum(const QByteArray& frame)
{
    return frame.size() >= 2
           && quint8(frame.back()) == SimulatedScaleFrames::checksum(frame.left(frame.size() - 1));
}

} // namespace

SimulatedScale::SimulatedScale(const SimulatedScaleModel& model, QObject* parent)
    : QObject(parent), m_model(model), m_family(model.family())
{
    m_sendTimer.setInterval(0);
    connect(&m_sendTimer, &QTimer::timeout, this, &SimulatedScale::sendNext);
    m_sleepTimer.setSingleShot(true);
    connect(&m_sleepTimer, &QTimer::timeout, this, &SimulatedScale::fallAsleep);
}

void SimulatedScale::setSleepDelay(int milliseconds)
{
    m_sleepDelay = milliseconds;
    m_sleepTimer.stop();
    stillInUse();
}

void SimulatedScale::stillInUse()
{
    // The time to switch off runs from the moment the scale has sent all it had to send.
    if (!m_outgoing.isEmpty())
        m_sleepTimer.stop();
    else if (m_awake && m_everConnected && m_sleepDelay >= 0)
        m_sleepTimer.start(m_sleepDelay);
}

void SimulatedScale::fallAsleep()
{
    // A step no link took in time was measured all the same: it is kept, as a reading taken
    // while no phone was near, and handed over with the stored readings at the next link.
    if (std::exchange(m_weighAtSession, false))
        m_stored.append({m_weight, m_impedance, m_secondImpedance, m_stepTime});
    m_awake = false;
    m_outgoing.clear();
    m_sendTimer.stop();
    emit awakeChanged(false);
}

void SimulatedScale::stepOn(const QDateTime& when)
{
    m_stepTime = when.isValid() ? when : QDateTime::currentDateTime();
    if (!m_awake) {
        m_awake = true;
        emit awakeChanged(true);
    }
    if (m_connected && m_sessionStarted) {
        startWeighing();
    } else {
        m_weighAtSession = true;
        stillInUse();
    }
}

QList<SimulatedScale::GattService> SimulatedScale::gatt()
{
    namespace P = BleProperty;
    return {
        {QBluetoothUuid(quint16(0x180A)), {{QBluetoothUuid(quint16(0x2A27)), P::Read}}},
        {serviceUuid(),
         {{replyUuid(), P::Notify},
          {storedReplyUuid(), P::Notify},
          {commandUuid(), P::WriteWithoutResponse | P::Write},
          {storedCommandUuid(), P::Write},
          {QBluetoothUuid(quint16(0xFFE5)), P::Read}}},
    };
}

QString SimulatedScale::peripheralName() const
{
    return m_nameOverride.isEmpty() ? m_model.peripheralName() : m_nameOverride;
}

BleAdvertisement SimulatedScale::advertisement() const
{
    if (m_advertisementOverride)
        return *m_advertisementOverride;
    BleAdvertisement ad = m_model.advertisement(m_address);
    if (!m_nameOverride.isEmpty() && ad.localName == m_model.peripheralName())
        ad.localName = m_nameOverride;
    return ad;
}

void SimulatedScale::setAdvertisementOverride(const std::optional<BleAdvertisement>& advertisement)
{
    m_advertisementOverride = advertisement;
}

void SimulatedScale::breakNextFrames(FrameFault fault, int count)
{
    m_fault = fault;
    m_faultCount = count;
}

int SimulatedScale::tenths(float kilograms) const
{
    return std::clamp(int(std::lround(kilograms * 10.0f)), 0, 0xFFFF);
}

int SimulatedScale::scaleWeight(float kilograms) const
{
    if (isNewFamily() && m_twoDecimals)
        return std::clamp(int(std::lround(kilograms * 100.0f)), 0, 0xFFFF);
    return tenths(kilograms);
}

// The scale's own rough estimate from the user it was sent; only plausible, not precise.
SimulatedScaleFrames::Composition SimulatedScale::estimate(float kilograms) const
{
    const int height = m_user.value(0, 170);
    const int age = m_user.value(1, 30);
    const int sex = m_user.value(2, 1) == 1 ? 1 : 0;
    const double metres = std::max(height, 60) / 100.0;
    const double bmi = kilograms / (metres * metres);
    const double fat = std::clamp(1.2 * bmi + 0.23 * age - 10.8 * sex - 5.4, 5.0, 60.0);
    SimulatedScaleFrames::Composition c;
    c.bodyFatTenths = int(std::lround(fat * 10));
    c.subcutaneousFatTenths = int(std::lround(fat * 8.5));
    c.visceralFat = std::clamp(int(bmi) - 12, 1, 30);
    c.waterTenths = int(std::lround((100 - fat) * 7.2));
    c.metabolicRateTenths = std::clamp(
        int(std::lround((10 * kilograms + 6.25 * height - 5 * age + (sex ? 5 : -161)) * 10)), 0, 0xFFFF);
    c.bodyAge = std::clamp(age, 0, 255);
    c.muscleTenths = int(std::lround((100 - fat) * 4.8));
    c.bone = std::clamp(int(std::lround(kilograms * 0.45)), 0, 255);
    return c;
}

void SimulatedScale::didConnect()
{
    m_connected = true;
    m_everConnected = true;
    stillInUse();
    m_sessionStarted = false;
    m_phase = Phase::Idle;
    m_mode = 1;
}

void SimulatedScale::didDisconnect()
{
    m_connected = false;
    m_sessionStarted = false;
    m_phase = Phase::Idle;
    m_outgoing.clear();
    m_sendTimer.stop();
    stillInUse();
}

void SimulatedScale::notificationsChanged(const QBluetoothUuid& characteristic, bool enabled)
{
    stillInUse();
    if (enabled && characteristic == replyUuid() && m_connected && !m_sessionStarted) {
        m_sessionStarted = true;
        startSession();
    }
}

void SimulatedScale::startSession()
{
    if (isClassic()) {
        enqueue(SimulatedScaleFrames::shortFrame(0x12, m_family, zeros(1)));
    } else if (m_family == 0x12) {
        enqueue(SimulatedScaleFrames::shortFrame(0x12, m_family, zeros(8)));
    } else if (isNewFamily()) {
        QByteArray payload = zeros(8);
        payload[7] = char(m_twoDecimals ? 1 : 0);  // byte 10 of the frame
        enqueue(SimulatedScaleFrames::shortFrame(0x12, m_family, payload));
    } else if (isWeightOnly()) {
        for (const StoredRecord& r : std::as_const(m_stored))
            enqueue(SimulatedScaleFrames::weightOnly(0x11, m_family, 1, tenths(r.weight)));
        m_stored.clear();
        weighIfSteppedOn();
    }
    // A reconnection (a tab shown again, another member chosen) is nobody stepping on.
    if (m_autoWeighDelay >= 0 && !m_autoWeighed) {
        QTimer::singleShot(m_autoWeighDelay, this, [this] {
            if (!m_connected || m_autoWeighed)
                return;
            m_autoWeighed = true;
            weigh();
        });
    }
}

void SimulatedScale::weigh()
{
    m_stepTime = QDateTime::currentDateTime();
    startWeighing();
}

void SimulatedScale::startWeighing()
{
    using F = SimulatedScaleFrames;
    const int w = tenths(m_weight);
    if (isClassic()) {
        m_user.clear();
        m_phase = Phase::Live;
        enqueue(F::classic(0x10, m_family, 0, 0, 0));
        for (float share : {0.5f, 0.9f, 1.0f})
            enqueue(F::classic(0x10, m_family, tenths(m_weight * share), 1, m_impedance));
        enqueueMarker([this] {
            m_phase = Phase::WaitingForUser;
            if (!m_user.isEmpty())
                sendClassicFinal();
        });
    } else if (isWeightOnly()) {
        enqueue(F::weightOnly(0x10, m_family, 0, 0));
        for (float share : {0.5f, 0.9f})
            enqueue(F::weightOnly(0x10, m_family, 2, tenths(m_weight * share)));
        enqueueFinal(F::weightOnly(0x10, m_family, 1, w));
    } else {
        enqueue(F::impedance(0x10, m_family, 0, 0, 0, 0));
        enqueueFinal(F::impedance(0x10, m_family, scaleWeight(m_weight), 1, m_impedance, m_secondImpedance));
    }
}

void SimulatedScale::sendClassicFinal()
{
    m_phase = Phase::Idle;
    SimulatedScaleFrames::Composition c = estimate(m_weight);
    int bytes6And7 = c.bodyFatTenths;
    if (m_family == 0x11 && m_mode > 1) {
        // Baby weighing reports the finished step instead of body fat.
        bytes6And7 = (m_mode - 1) * 10;
        c.subcutaneousFatTenths = 0;
    }
    enqueueFinal(SimulatedScaleFrames::classic(0x10, m_family, tenths(m_weight), 2, bytes6And7, c));
}

void SimulatedScale::weighIfSteppedOn()
{
    if (std::exchange(m_weighAtSession, false))
        startWeighing();
}

void SimulatedScale::sendNextStoredRecord()
{
    using F = SimulatedScaleFrames;
    if (m_stored.isEmpty()) {
        enqueue(isClassic() ? F::classic(0x14, m_family, 0, 0, 0) : F::impedance(0x14, m_family, 0, 0, 0, 0));
        weighIfSteppedOn();
        return;
    }
    // Asked again before the end command, the scale sends the same record, computed with the
    // user it was sent last; the end command takes it off.
    const StoredRecord r = m_stored.first();
    m_storedSent = 1;
    if (isClassic()) {
        const SimulatedScaleFrames::Composition c = estimate(r.weight);
        const quint8 state = m_family == 0x01 ? 2 : 1;
        enqueue(F::classic(0x14, m_family, tenths(r.weight), state, c.bodyFatTenths, c));
    } else {
        enqueue(F::impedance(0x14, m_family, tenths(r.weight), 1, r.impedance, r.secondImpedance));
    }
}

void SimulatedScale::sendStoredRecordsNew()
{
    if (m_stored.isEmpty()) {
        enqueue(SimulatedScaleFrames::shortFrame(0x23, m_family, zeros(2)), true);
        weighIfSteppedOn();
        return;
    }
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
    const int count = int(m_stored.size());
    for (int i = 0; i < count; ++i) {
        const StoredRecord& r = m_stored.at(i);
        const quint32 seconds = quint32(std::max<qint64>(0, base.secsTo(r.time)));
        enqueue(SimulatedScaleFrames::storedRecordNew(m_family, i + 1, count, seconds, scaleWeight(r.weight),
                                                      r.impedance, r.secondImpedance),
                true);
    }
    m_storedSent = count;
    weighIfSteppedOn();
}

void SimulatedScale::receiveWrite(const QBluetoothUuid& characteristic, const QByteArray& value, BleWriteType type)
{
    m_writes.append({characteristic, value, type});
    stillInUse();
    if (m_connected)
        handleCommand(value);
}

void SimulatedScale::handleCommand(const QByteArray& frame)
{
    // A scale ignores what it cannot read.
    if (frame.size() < 4 || quint8(frame.at(1)) != frame.size() || !hasValidChecksum(frame))
        return;
    const quint8 command = quint8(frame.at(0));
    const quint8 argument = quint8(frame.at(3));
    switch (command) {
    case 0x11:  // user information
        if (frame.size() >= 8) {
            m_user = {quint8(frame.at(3)), quint8(frame.at(4)), quint8(frame.at(5))};
            if (m_phase == Phase::WaitingForUser)
                sendClassicFinal();
        }
        break;
    case 0x13:  // stored readings request; the 0x15/0x16 control command carries 0x13 too
        if (isNewFamily())
            break;
        if (frame.size() >= 8)
            m_user = {quint8(frame.at(3)), quint8(frame.at(4)), quint8(frame.at(5))};
        sendNextStoredRecord();
        break;
    case 0x15:  // mode
        if (argument >= 1 && argument <= 3) {
            m_mode = argument;
            if (m_family == 0x11)
                enqueue(SimulatedScaleFrames::shortFrame(0x16, m_family, QByteArray(1, char(argument))));
        } else if (argument == 4) {
            m_mode = 1;
        }
        break;
    case 0x1F:  // end of reading (0x10) or of stored readings (0x14)
        if (argument == 0x14) {
            m_stored.erase(m_stored.begin(), m_stored.begin() + std::min<qsizetype>(m_storedSent, m_stored.size()));
            m_storedSent = 0;
            weighIfSteppedOn();
        } else if (argument == 0x10) {
            m_phase = Phase::Idle;
        }
        break;
    case 0x20:  // clock
        if (isNewFamily())
            enqueue(SimulatedScaleFrames::shortFrame(0x21, m_family, zeros(1)));
        break;
    case 0x22:  // stored readings request of the 0x15/0x16 family
        if (isNewFamily())
            sendStoredRecordsNew();
        break;
    default:
        break;
    }
}

void SimulatedScale::sendRaw(const QByteArray& frame, bool storedChannel)
{
    enqueue(frame, storedChannel);
}

void SimulatedScale::sendLowBattery()
{
    enqueue(SimulatedScaleFrames::shortFrame(0x01, 0x81, zeros(1)));
}

void SimulatedScale::enqueue(const QByteArray& frame, bool storedChannel)
{
    m_outgoing.enqueue({applyFault(frame), storedChannel, {}});
    if (!m_sendTimer.isActive())
        m_sendTimer.start();
    stillInUse();
}

void SimulatedScale::enqueueFinal(const QByteArray& frame)
{
    enqueue(frame);
    m_outgoing.last().endsWeighing = true;
}

void SimulatedScale::enqueueMarker(std::function<void()> action)
{
    m_outgoing.enqueue({{}, false, std::move(action)});
    if (!m_sendTimer.isActive())
        m_sendTimer.start();
    stillInUse();
}

void SimulatedScale::sendNext()
{
    if (m_outgoing.isEmpty() || !m_connected) {
        m_outgoing.clear();
        m_sendTimer.stop();
        stillInUse();
        return;
    }
    const Outgoing next = m_outgoing.dequeue();
    if (next.action)
        next.action();
    else
        emit notified(next.storedChannel ? storedReplyUuid() : replyUuid(), next.frame);
    if (next.endsWeighing)
        emit weighingSent();
    if (m_outgoing.isEmpty())
        m_sendTimer.stop();
    stillInUse();
}

QByteArray SimulatedScale::applyFault(QByteArray frame)
{
    if (m_lengthByteOffset != 0 && !isWeightOnly() && frame.size() >= 3) {
        frame[1] = char(quint8(frame.at(1)) + m_lengthByteOffset);
        frame.back() = char(SimulatedScaleFrames::checksum(frame.left(frame.size() - 1)));
    }
    if (m_faultCount <= 0 || m_fault == FrameFault::None || frame.isEmpty())
        return frame;
    --m_faultCount;
    switch (m_fault) {
    case FrameFault::BadChecksum:
        frame.back() = char(quint8(frame.back()) + 1);
        break;
    case FrameFault::Truncated:
        frame.chop(std::max<qsizetype>(1, frame.size() / 2));
        break;
    case FrameFault::WrongLength:
        // Only the length is wrong: the checksum still adds up.
        if (isWeightOnly() || frame.size() < 3) {
            frame.insert(frame.size() - 1, '\0');
        } else {
            frame[1] = char(quint8(frame.at(1)) + 1);
            frame.back() = char(SimulatedScaleFrames::checksum(frame.left(frame.size() - 1)));
        }
        break;
    case FrameFault::None:
        break;
    }
    return frame;
}
