#pragma once

#include "platform/ble/BleTypes.h"
#include "platform/ble/SimulatedScaleFrames.h"
#include "platform/ble/SimulatedScaleModel.h"

#include <QBluetoothUuid>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QTimer>

#include <functional>
#include <optional>

// A body-fat scale of the project's own, speaking the scale's side of the protocol for every
// reply family: it advertises like its model, answers command frames, sends live and final
// readings and its stored records, and can be told to break the frames it sends.
class SimulatedScale : public QObject
{
    Q_OBJECT
public:
    struct StoredRecord
    {
        float weight = 0;
        int impedance = 0;
        int secondImpedance = 0;
        QDateTime time;  // the 0x15/0x16 family reports it
    };

    struct Write
    {
        QBluetoothUuid characteristic;
        QByteArray value;
        BleWriteType type;
    };

    enum class FrameFault { None, BadChecksum, Truncated, WrongLength };

    explicit SimulatedScale(const SimulatedScaleModel& model, QObject* parent = nullptr);

    SimulatedScaleModel model() const { return m_model; }
    quint8 family() const { return m_family; }
    // Families the model leaves open (0x15 or 0x16, for example) can be chosen.
    void setFamily(quint8 family) { m_family = family; }

    QString address() const { return m_address; }
    void setAddress(const QString& address) { m_address = address; }
    QString peripheralName() const;
    void setPeripheralName(const QString& name) { m_nameOverride = name; }
    BleAdvertisement advertisement() const;
    // Replaces what the model would advertise, for broken or unusual advertisements.
    void setAdvertisementOverride(const std::optional<BleAdvertisement>& advertisement);
    int rssi() const { return m_rssi; }
    void setRssi(int rssi) { m_rssi = rssi; }

    float weight() const { return m_weight; }
    void setWeight(float kilograms) { m_weight = kilograms; }
    int impedance() const { return m_impedance; }
    void setImpedance(int ohms) { m_impedance = ohms; }
    int secondImpedance() const { return m_secondImpedance; }
    void setSecondImpedance(int ohms) { m_secondImpedance = ohms; }
    // 0x15/0x16 family: weights in hundredths instead of tenths.
    void setTwoDecimals(bool twoDecimals) { m_twoDecimals = twoDecimals; }

    void addStoredRecord(const StoredRecord& record) { m_stored.append(record); }
    QList<StoredRecord> storedRecords() const { return m_stored; }

    // Time between two frames the scale sends (0: one per event-loop turn).
    void setFrameInterval(int milliseconds) { m_sendTimer.setInterval(milliseconds); }
    // Weigh on its own once, this long after the first connection that lasts that long; a
    // negative delay never. Later weighings are somebody stepping on (weigh()).
    void setAutoWeighDelay(int milliseconds) { m_autoWeighDelay = milliseconds; }
    // Like a real scale, switch itself off once nobody has stood on it and nothing has passed
    // over its link for this long (negative: never); asleep, it neither advertises nor keeps a
    // link. It stays on until its first connection, as if just stepped on, and while it still
    // has frames to send: nobody steps off in the middle of a reading.
    void setSleepDelay(int milliseconds);
    bool isAwake() const { return m_awake; }
    // Somebody steps on: a scale asleep wakes up; it weighs at once when its replies are on,
    // else on the next link, once it has answered the app's request for its stored readings.
    // Asleep again before a link took the step, it keeps the reading among its stored ones,
    // dated `when` (the moment of the step; now when not given).
    void stepOn(const QDateTime& when = QDateTime());

    // The next `count` frames the scale queues go out broken in the given way.
    void breakNextFrames(FrameFault fault, int count = 1);
    // A scale whose length byte counts otherwise: byte 1 of every frame it sends is off by this
    // much, its checksum still right (the weight-only families keep their state there).
    void setLengthByteOffset(int offset) { m_lengthByteOffset = offset; }

    // Someone steps on: wake frame, live readings, then the final reading as the family sends it.
    void weigh();
    // Sends any bytes as a reply, on the stored-readings characteristic when `storedChannel`.
    void sendRaw(const QByteArray& frame, bool storedChannel = false);
    void sendLowBattery();

    // What the app wrote to the scale, in order.
    QList<Write> writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }
    bool isConnected() const { return m_connected; }
    // The user last sent with a user-information command: height, age, sex.
    QList<int> lastUser() const { return m_user; }

    // GATT layout: service uuid with its characteristics and their property bits.
    struct GattCharacteristic
    {
        QBluetoothUuid uuid;
        int properties;
    };
    struct GattService
    {
        QBluetoothUuid uuid;
        QList<GattCharacteristic> characteristics;
    };
    static QList<GattService> gatt();
    static QBluetoothUuid serviceUuid() { return QBluetoothUuid(quint16(0xFFE0)); }
    static QBluetoothUuid replyUuid() { return QBluetoothUuid(quint16(0xFFE1)); }
    static QBluetoothUuid storedReplyUuid() { return QBluetoothUuid(quint16(0xFFE2)); }
    static QBluetoothUuid commandUuid() { return QBluetoothUuid(quint16(0xFFE3)); }
    static QBluetoothUuid storedCommandUuid() { return QBluetoothUuid(quint16(0xFFE4)); }

    // Called by the simulated central.
    void didConnect();
    void didDisconnect();
    void notificationsChanged(const QBluetoothUuid& characteristic, bool enabled);
    void receiveWrite(const QBluetoothUuid& characteristic, const QByteArray& value, BleWriteType type);

signals:
    // A plain QUuid: a signal argument's type is registered with Qt, and registering Qt
    // Bluetooth's own UUID type would load Qt Bluetooth at start-up.
    void notified(const QUuid& characteristic, const QByteArray& value);
    // The scale switched itself off, or woke up.
    void awakeChanged(bool awake);
    // The frame that ends a weighing (its final reading) has just gone out.
    void weighingSent();

private:
    enum class Phase { Idle, Live, WaitingForUser };

    bool isClassic() const { return m_family == 0x01 || m_family == 0x11; }
    bool isWeightOnly() const { return m_family == 0x20 || m_family == 0x21; }
    bool isNewFamily() const { return m_family == 0x15 || m_family == 0x16; }

    void startSession();
    void handleCommand(const QByteArray& frame);
    void sendClassicFinal();
    void weighIfSteppedOn();
    // The frames of a weighing of the step made at m_stepTime.
    void startWeighing();
    void sendNextStoredRecord();
    void sendStoredRecordsNew();
    int tenths(float kilograms) const;
    int scaleWeight(float kilograms) const;
    SimulatedScaleFrames::Composition estimate(float kilograms) const;

    // Something happened on the scale or its link: the time to switch off starts again.
    void stillInUse();
    void fallAsleep();
    void enqueue(const QByteArray& frame, bool storedChannel = false);
    // The frame that ends a weighing.
    void enqueueFinal(const QByteArray& frame);
    void enqueueMarker(std::function<void()> action);
    void sendNext();
    QByteArray applyFault(QByteArray frame);

    struct Outgoing
    {
        QByteArray frame;
        bool storedChannel = false;
        std::function<void()> action;
        bool endsWeighing = false;
    };

    SimulatedScaleModel m_model;
    quint8 m_family;
    QString m_address = QStringLiteral("C8:FD:19:A1:B2:C3");
    QString m_nameOverride;
    std::optional<BleAdvertisement> m_advertisementOverride;
    int m_rssi = -58;
    float m_weight = 65.3f;
    int m_impedance = 512;
    int m_secondImpedance = 486;
    bool m_twoDecimals = false;
    QList<StoredRecord> m_stored;
    int m_storedSent = 0;
    int m_autoWeighDelay = -1;
    bool m_autoWeighed = false;
    FrameFault m_fault = FrameFault::None;
    int m_faultCount = 0;
    int m_lengthByteOffset = 0;

    bool m_connected = false;
    bool m_everConnected = false;
    bool m_awake = true;
    bool m_weighAtSession = false;
    QDateTime m_stepTime;
    int m_sleepDelay = -1;
    QTimer m_sleepTimer;
    bool m_sessionStarted = false;
    Phase m_phase = Phase::Idle;
    int m_mode = 1;  // 1 normal, 2 baby step 1, 3 baby step 2
    QList<int> m_user;
    QList<Write> m_writes;
    QQueue<Outgoing> m_outgoing;
    QTimer m_sendTimer;
};
