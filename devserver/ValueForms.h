#pragma once

#include <QString>

// The forms the app gives the values it sends: decimal numbers as text (never an exponent,
// NaN or infinity), dates and times as its pickers and clock write them, ids as whole numbers.
namespace ValueForms {

// The heaviest weight a scale's two-byte field of tenths of a kilogram holds.
constexpr double heaviestWeight = 6553.5;

// Plain decimal text ("61", "61.5") whose value lies from `lowest` to `highest`.
bool isDecimalIn(const QString& text, double lowest, double highest);
// Whole-number text from `lowest` to `highest`.
bool isWholeIn(const QString& text, qint64 lowest, qint64 highest);
// A server id: a whole number above 0.
bool isId(const QString& text);
// "yyyy-MM-dd", a real day.
bool isDay(const QString& text);
// "yyyy-MM-dd HH:mm:ss", a real moment.
bool isMoment(const QString& text);
// At most `limit` UTF-16 units and no control character.
bool isLineOfText(const QString& text, qsizetype limit);

} // namespace ValueForms
