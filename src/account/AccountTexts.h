#pragma once

#include <QString>

// The sign-in and credentials screens' texts behind localisation keys. The app's table comes
// first; keys it does not hold yet are read from this subsystem's own table
// (":/strings/Account.strings"), and the key itself shows when neither has it.
class AccountTexts
{
public:
    static QString text(const QString& key);
    // A countdown text: the table's format with its one whole-number placeholder ("%ld", "%d",
    // "%lld" or "%@") filled with the seconds; a format without one gets the number in front.
    static QString secondsText(const QString& key, qint64 seconds);
    static QString fillSeconds(const QString& format, qint64 seconds);
};
