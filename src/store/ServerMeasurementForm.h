#pragma once

#include <QVariant>
#include <QVariantMap>

// The forms a server's answer gives the values the phone keeps of a measurement. An answer value
// in any other form is broken or forged: the row it would write stays as it was.
class ServerMeasurementForm
{
public:
    // A server id: a whole number above 0, as a JSON number or its decimal text.
    static bool isServerId(const QVariant& value);
    // The "data_id" 0 of an upload's answer: the server kept no row for the entry.
    static bool isNotStored(const QVariant& value);
    // "yyyy-MM-dd HH:mm:ss", a real moment no earlier than a measurement can be dated.
    static bool isMoment(const QVariant& value);
    // A plain decimal number (a JSON number or its text, no exponent) from `lowest` to `highest`.
    static bool isNumberIn(const QVariant& value, double lowest, double highest);
    // A weight the scale's field of tenths of a kilogram can hold.
    static bool isWeight(const QVariant& value);
    static constexpr double lightestWeight = 0.1;
    static constexpr double heaviestWeight = 6553.5;

    // A downloaded measurement (the server's "measurement" object) whose every value the phone
    // stores has its form: ids, time and weight as above; each other value a number or one line
    // of text no longer than a server keeps (200 characters).
    static bool isMeasurement(const QVariantMap& measurement);
};
