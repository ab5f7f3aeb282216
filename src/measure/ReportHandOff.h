#pragma once

#include "reports/rules/ReportInputs.h"

#include <QString>
#include <QVariantMap>

// The score tap's checks before the analysis report opens, and the inputs it opens with.
struct ReportHandOff
{
    enum class Refusal { None, Busy, Baby, NoRecord, TooYoung, BodyFatOutOfRange };

    struct Check
    {
        Refusal refusal = Refusal::None;
        QString alert;  // the text to show; null for None and Busy
    };

    // In this order: a shortcut awaiting its reply, a baby, no record, ten years or younger, a
    // body fat of 5 or less or 75 or more.
    static Check check(bool shortcutInFlight, bool baby, const QVariantMap& record, int age);

    // The report's inputs: the user's own fields with the body values the record was measured
    // with; a visitor's or experience profile goes as stored.
    static ReportInputs inputs(const QVariantMap& user, const QVariantMap& record, bool visitorOrExperience);
};
