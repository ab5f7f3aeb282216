#pragma once

#include <QString>

class ApiRequest;

// The values a person's profile takes on the app's forms and pickers: the sex as "1" or "0",
// a birthday from 1 January eighty years back to today, a height of 30 to 220 whole
// centimetres, a waist and hip of 30 to 180 (or "0", none) in a ratio from 0.5 to 1.5, a goal
// of up to 150 kg on a real day and a signature of at most fifteen characters. A name is one
// line of text: the registration screens set it no limit, and the profile form keeps one it
// was given longer than its own ten.
class ProfileFieldRules
{
public:
    static constexpr qsizetype signLimit = 15;

    // The first profile field of the request in no form the app gives it; null when all fit.
    static QString misfit(const ApiRequest& request);
};
