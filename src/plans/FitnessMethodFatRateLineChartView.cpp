#include "plans/FitnessMethodFatRateLineChartView.h"

#include "plans/rules/PlanChartGeometry.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>

FitnessMethodFatRateLineChartView::FitnessMethodFatRateLineChartView(QWidget* parent) : PlanLineChartView(41, parent)
{
    setObjectName(QStringLiteral("FitnessMethodFatRateLineChartView"));
}

void FitnessMethodFatRateLineChartView::addLabels()
{
    for (const QPointer<QLabel>& label : m_dayLabels)
        delete label;
    m_dayLabels.clear();
    for (int slot = 0; slot < series().size(); ++slot) {
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(15.0 * slot + 5, 42, 10, 10),
                                                         PlanChartGeometry::dayOfMonth(series().at(slot)), Qt::white,
                                                         AppFont::font(8), this);
        label->setObjectName(QStringLiteral("chartDayLabel"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->show();
        m_dayLabels.append(label);
    }
}
