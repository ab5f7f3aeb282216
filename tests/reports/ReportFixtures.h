#pragma once

#include "reports/rules/ReportInputs.h"

#include <QStringList>

// A measurement as the report container hands it on: slot 0 "%.2f", every other "%.1f".
// Defaults: a 175 cm man of 70 kg, everything in band, scale type 1, no waistline.
struct ReportFixture
{
    QStringList values{"70.00", "22.9", "15.0", "52.0", "5.0", "1600.0", "60.0", "2.9", "25.0",
                       "12.0", "1.0", "500.0", "0.0", "4.0", "0.0", "17.0", "55.0"};
    QStringList user{"老王", "", "1", "1996-05-01", "175", "1", "1", "0", "0", "12"};
    QString score = QStringLiteral("86.5");

    ReportFixture& set(ReportInputs::ValueSlot slot, const QString& text)
    {
        values[slot] = text;
        return *this;
    }
    ReportFixture& set(ReportInputs::UserSlot slot, const QString& text)
    {
        user[slot] = text;
        return *this;
    }
    ReportFixture& woman(const QString& height)
    {
        user[ReportInputs::Sex] = QStringLiteral("0");
        user[ReportInputs::Height] = height;
        return *this;
    }
    ReportInputs inputs() const { return {values, user, score}; }
};

// The app's sky-blue theme, as a signed-in user sees the pages.
void useSkyBlueTheme();
