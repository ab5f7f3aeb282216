#pragma once

#include <QString>
#include <QVariant>

// Numbers travel as decimal texts. These read and write them the way the phone platform did,
// always in the C locale, whatever locale the process runs in.
namespace NumberText {

// Leading blanks, an optional sign, digits; stops at the first other character.
// "512.0" -> 512, "abc" -> 0. Saturates on overflow.
int intValue(const QString& text);
qint64 integerValue(const QString& text);
// Leading blanks, sign, digits, an optional fraction and exponent; "abc" -> 0.
double doubleValue(const QString& text);
float floatValue(const QString& text);
// YES for a leading "Y", "y", "T", "t" or a non-zero digit (after blanks, a sign and zeros).
bool boolValue(const QString& text);

// The same readings of a value that may be a text, a number, the null marker or nothing.
int intValue(const QVariant& value);
qint64 integerValue(const QVariant& value);
double doubleValue(const QVariant& value);
float floatValue(const QVariant& value);
bool boolValue(const QVariant& value);

// printf in the C locale.
QString format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
QString oneDecimal(double v);   // "%.1f"
QString noDecimals(double v);   // "%.f"
QString sixDecimals(double v);  // "%f"
QString integer(qint64 v);      // "%d"
// A count of tenths as "%.1f" prints it divided by ten ("653" -> "65.3"), without a division
// that could round.
QString tenths(qint64 tenths);

// The text a value shows as when formatted with "%@": texts as they are, numbers in their
// shortest form, the null marker as "<null>", nothing as "(null)".
QString describe(const QVariant& value);

// Pins LC_NUMERIC to "C" and Qt's default locale to C; call once after the application object
// exists (it resets the C library's locale from the environment).
void installCLocale();

} // namespace NumberText
