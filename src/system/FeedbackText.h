#pragma once

#include <QString>

// The rules of a feedback text, counted in UTF-16 units (an emoji counts two): at least 20 to be
// sent, at most 500 kept.
class FeedbackText
{
public:
    static constexpr int minimumLength = 20;
    static constexpr int maximumLength = 500;

    // The counter: "<n>/500".
    static QString counterText(int length);
};
