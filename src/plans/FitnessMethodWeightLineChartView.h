#pragma once

#include "plans/PlanLineChartView.h"

// The phase report's weight line: 40 points of scale; it selects and reports its latest point
// once filled.
class FitnessMethodWeightLineChartView : public PlanLineChartView
{
    Q_OBJECT
public:
    explicit FitnessMethodWeightLineChartView(QWidget* parent = nullptr) : PlanLineChartView(40, parent)
    {
        setObjectName(QStringLiteral("FitnessMethodWeightLineChartView"));
    }
};
