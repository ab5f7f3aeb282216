#pragma once

#include <QByteArray>

// What a scale that computes body composition itself reports with a final reading.
struct SimulatedComposition
{
    int bodyFatTenths = 0;
    int subcutaneousFatTenths = 0;
    int visceralFat = 0;
    int waterTenths = 0;
    int metabolicRateTenths = 0;
    int bodyAge = 0;
    int muscleTenths = 0;
    int bone = 0;
};

// Reply frames as the scales put them on the wire: [type][length][family][payload][checksum],
// the checksum being the low byte of the sum of every earlier byte. Weight-only scales carry
// their state where the others carry the length.
class SimulatedScaleFrames
{
public:
    using Composition = SimulatedComposition;

    static quint8 checksum(const QByteArray& bytes);
    // Appends the checksum; fills in the length byte first when `withLength`.
    static QByteArray seal(QByteArray body, bool withLength = true);

    // 20-byte frame of the 0x01 and 0x11 families. `bytes6And7` is the impedance on live frames.
    static QByteArray classic(quint8 type, quint8 family, int weightTenths, quint8 state,
                              int bytes6And7, const Composition& composition = {});
    // 11-byte frame of the 0x12 family and type-0x10 frame of the 0x15/0x16 family.
    static QByteArray impedance(quint8 type, quint8 family, int weight, quint8 state, int impedance,
                                int secondImpedance);
    // 6-byte frame of the 0x20 and 0x21 families.
    static QByteArray weightOnly(quint8 type, quint8 family, quint8 state, int weightTenths);
    // A short frame: type, length, family, then `payload`.
    static QByteArray shortFrame(quint8 type, quint8 family, const QByteArray& payload = {});
    // Stored record of the 0x15/0x16 family: the series' total in byte 3, this record's number in
    // byte 4; `seconds` since 2000-01-01, little-endian.
    static QByteArray storedRecordNew(quint8 family, int number, int count, quint32 seconds,
                                      int weight, int impedance, int secondImpedance);

private:
    static void appendWord(QByteArray& bytes, int value);
};
