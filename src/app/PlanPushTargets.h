#pragma once

#include <QString>
#include <QVariant>

// The 21-day plan pages a tapped push message leads to. Each asks the server for the account
// owner's plan data and pushes the page onto the shown tab of the five-tab container; without
// network, without a container to push onto or on a failed request nothing happens.
class PlanPushTargets
{
public:
    // "measurement": the day editor on the meal wheel, else the chooser of the day's measurement.
    static void getFiveMeasurementData();
    // "current_plan": the day editor; "day_complete": the day's read-only view.
    static void getTodayPlanDetailsWithCode(const QString& code);
    // "first_period_complete", "second_period_complete", "complete": the phase report.
    static void getPlanStepReportDataWithCode(const QString& code);

    // The page for each reply; exposed so the choice of page can be checked without a server.
    static void showFiveMeasurementPage(const QVariantMap& data);
    static void showTodayPlanPage(const QString& code, const QVariantMap& data);
    static void showPhaseReport(const QString& code, const QVariantMap& data);

    static int phaseTypeForCode(const QString& code);  // 1, 2, 3; 0 for any other code
};
