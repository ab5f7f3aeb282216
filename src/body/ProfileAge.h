#pragma once

#include "platform/foundation/Clock.h"

#include <QDate>
#include <QVariant>

#include <optional>

// A person's age as the app counts it: this calendar year minus the birth year; month and day
// play no part.
class ProfileAge
{
public:
    // No age when the birthday carries no year (missing, empty or not a date): a person without
    // a birthday has no profile to compute with, rather than an age equal to the current year.
    static std::optional<int> fromBirthday(const QVariant& birthday,
                                           const QDate& today = Clock::today());
};
