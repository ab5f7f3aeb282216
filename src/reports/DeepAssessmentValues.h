#pragma once

#include "reports/rules/ReportInputs.h"

#include <QMap>
#include <QString>

// Everything the deep assessment shows, worked out once from the report inputs: control weights,
// verdicts, levels, the body type and the score level, as texts under the keys the deep pages
// read (the result dictionary).
namespace DeepAssessmentValues {

using ResultDic = QMap<QString, QString>;

// `inputs` in the normalised form; `age` in calendar years.
ResultDic compute(const ReportInputs& inputs, int age);

// The score level: 0 from 90 up, 1 from 80, 2 from 60, 3 below.
int scoreLevel(double score);

// Fat, muscle and weight to change towards the standard weight and the ideal fat rate; the
// three control keys are left out when no control is needed.
void setControlWeight(ResultDic& result, int gender, double height, double weight, double fatRate);

// 0 below the band, 1 within it (both ends standard), 2 above it or a text of five or more
// characters.
int threeLevel(const QString& value, const QString& lower, const QString& upper);

// A control weight as shown: "无需控制" without one, a plus sign before a gain ("+4.1kg").
QString controlText(const QString& value, const QString& unit);

// The cell of the body-type grid (row by row from the top left) that shows a body type; any
// other number shows in cell 0.
int bodyTypeCell(int bodyType);

} // namespace DeepAssessmentValues
