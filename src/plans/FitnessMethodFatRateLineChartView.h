#pragma once

#include "plans/PlanLineChartView.h"

#include <QLabel>
#include <QList>
#include <QPointer>


// The phase report's body-fat line: 41 points of scale and the day of the month under every
// slot; it reports only taps.
class FitnessMethodFatRateLineChartView : public PlanLineChartView
{
    Q_OBJECT
public:
    explicit FitnessMethodFatRateLineChartView(QWidget* parent = nullptr);

protected:
    void addLabels() override;

private:
    QList<QPointer<QLabel>> m_dayLabels;
};
