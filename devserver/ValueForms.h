#pragma once

#include <QString>

#include <functional>

// The forms the app gives the values it sends: decimal numbers as text (never an exponent,
// NaN or infinity), dates and times as its pickers and clock write them, ids as whole numbers.
namespace ValueForms {

// The heaviest weight a scale's two-byte field of tenths of a kilogram holds.
constexpr double heaviestWeight = 6553.5;
// The longest one-line text kept (a name, a remark, a scale's name): the app's fields set no
// limit of their own or let a pasted text past it, so the bound lies far beyond anything typed.
constexpr qsizetype lineLimit = 200;
// The longest text of several lines kept (a post, a comment, a feedback, a description).
constexpr qsizetype textLimit = 20000;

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
// At most `limit` UTF-16 units; line breaks and tabs but no other control character.
bool isText(const QString& text, qsizetype limit);

// A test of one value's text, for tables of fields.
using Form = std::function<bool(const QString&)>;
Form line();                           // isLineOfText up to lineLimit
Form text();                           // isText up to textLimit
Form wholeIn(qint64 lowest, qint64 highest);

} // namespace ValueForms
