#include "platform/ble/SimulatedScaleFrames.h"

quint8 SimulatedScaleFrames::checksum(const QByteArray& bytes)
{
    unsigned sum = 0;
    for (char c : bytes)
        sum += quint8(c);
    return quint8(sum & 0xFF);
}

QByteArray SimulatedScaleFrames::seal(QByteArray body, bool withLength)
{
    if (withLength && body.size() > 1)
        body[1] = char(body.size() + 1);
    body.append(char(checksum(body)));
    return body;
}

void SimulatedScaleFrames::appendWord(QByteArray& bytes, int value)
{
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
}

QByteArray SimulatedScaleFrames::classic(quint8 type, quint8 family, int weightTenths, quint8 state,
                                         int bytes6And7, const Composition& c)
{
    QByteArray b;
    b.append(char(type)).append(char(0)).append(char(family));
    appendWord(b, weightTenths);
    b.append(char(state));
    appendWord(b, bytes6And7);
    appendWord(b, c.subcutaneousFatTenths);
    b.append(char(c.visceralFat));
    appendWord(b, c.waterTenths);
    appendWord(b, c.metabolicRateTenths);
    b.append(char(c.bodyAge));
    appendWord(b, c.muscleTenths);
    b.append(char(c.bone));
    return seal(b);
}

QByteArray SimulatedScaleFrames::impedance(quint8 type, quint8 family, int weight, quint8 state,
                                           int impedance, int secondImpedance)
{
    QByteArray b;
    b.append(char(type)).append(char(0)).append(char(family));
    appendWord(b, weight);
    b.append(char(state));
    appendWord(b, impedance);
    appendWord(b, secondImpedance);
    return seal(b);
}

QByteArray SimulatedScaleFrames::weightOnly(quint8 type, quint8 family, quint8 state, int weightTenths)
{
    QByteArray b;
    b.append(char(type)).append(char(state)).append(char(family));
    appendWord(b, weightTenths);
    return seal(b, false);
}

QByteArray SimulatedScaleFrames::shortFrame(quint8 type, quint8 family, const QByteArray& payload)
{
    QByteArray b;
    b.append(char(type)).append(char(0)).append(char(family)).append(payload);
    return seal(b);
}

QByteArray SimulatedScaleFrames::storedRecordNew(quint8 family, int number, int count, quint32 seconds,
                                                 int weight, int impedance, int secondImpedance)
{
    QByteArray b;
    b.append(char(0x23)).append(char(0)).append(char(family));
    b.append(char(count)).append(char(number));
    for (int i = 0; i < 4; ++i)
        b.append(char((seconds >> (8 * i)) & 0xFF));
    appendWord(b, weight);
    appendWord(b, impedance);
    appendWord(b, secondImpedance);
    return seal(b);
}
