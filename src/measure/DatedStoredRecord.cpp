#include "measure/DatedStoredRecord.h"

#include "platform/foundation/NumberText.h"
#include "ui/CommonHelp.h"

std::optional<DatedStoredRecord> DatedStoredRecord::parse(const QStringList& reply, int decimalFlag,
                                                          const QDateTime& base)
{
    if (reply.size() < 15)
        return std::nullopt;
    auto byte = [&](int i) { return quint32(NumberText::intValue(reply.at(i)) & 0xFF); };

    DatedStoredRecord record;
    record.total = int(byte(3));
    record.number = int(byte(4));
    const qint32 seconds = qint32(byte(5) | byte(6) << 8 | byte(7) << 16 | byte(8) << 24);
    record.date = base.addSecs(seconds);
    record.weight = (byte(9) * 256 + byte(10)) / 10.0;
    if (decimalFlag == 1)
        record.weight /= 10.0;
    record.impedance = int(byte(11) * 256 + byte(12));
    record.secondImpedance = int(byte(13) * 256 + byte(14));
    return record;
}

QDateTime DatedStoredRecord::baseDate()
{
    return CommonHelp::dateFromStringWithSecond(QStringLiteral("2000-01-01 00:00:00"));
}
