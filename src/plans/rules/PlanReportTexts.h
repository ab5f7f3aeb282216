#pragma once

#include "PlanStepRecord.h"

#include <QRectF>
#include <QString>

// The phase report's words and its completion bar: stage 1 and 2 review a week, the whole plan
// (3) and a past plan (history mode, 0) judge the weight goal.
namespace PlanReportTexts {

QString stageTitle(int phaseType, bool goalReached);
QString closingText(int phaseType, bool stageWentWell, bool goalReached);

// The bar's completed part and the round day label over its end, for a bar in `barFrame`.
struct CompletionBar
{
    QRectF completed;
    QRectF dayLabel;
    QString dayText;  // "%.0f天"
};
CompletionBar completionBar(const QRectF& barFrame, int completedDays, int stageLength);

} // namespace PlanReportTexts
