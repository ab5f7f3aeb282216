#pragma once

#include <QDateTime>
#include <QStringList>

#include <optional>

// One stored record of a 0x15/0x16 scale as its reply carries it (one decimal text per byte):
// byte 3 the series' total, byte 4 this record's number, bytes 5-8 the seconds since the scale's
// base date (little-endian, signed), 9-10 the weight, 11-12 and 13-14 the two impedances.
struct DatedStoredRecord
{
    int total = 0;
    int number = 0;
    QDateTime date;
    double weight = 0;  // kg
    int impedance = 0;
    int secondImpedance = 0;

    // Nothing when the reply is too short to hold a record. `decimalFlag` 1: the weight counts
    // hundredths of a kilogram instead of tenths.
    static std::optional<DatedStoredRecord> parse(const QStringList& reply, int decimalFlag, const QDateTime& base);

    // "2000-01-01 00:00:00" in the phone's time zone: the scale counts local time from it.
    static QDateTime baseDate();
};
