// The report's band between its divider lines: the weight and fat-rate trends on the left and
// the calorie contrast on the right.
#include "plans/PhaseAnalysisReportViewController.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "plans/FitnessMethodFatRateLineChartView.h"
#include "plans/FitnessMethodWeightLineChartView.h"
#include "plans/PlanBarView.h"
#include "plans/rules/EnergyText.h"
#include "plans/rules/PlanCalorieBars.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QDate>
#include <QLabel>

#include <cmath>

namespace {

QLabel* chartLabel(const QRectF& frame, const QColor& colour, qreal size, QWidget* parent, const QString& text = QString())
{
    QLabel* label = CommonHelp::createLabelWithFrame(frame, text, colour, AppFont::font(size), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

struct BarLook
{
    const char* picture;
    double barX;
    double labelX;
    QColor labelColour;
};

const BarLook kBars[] = {
    {"fitnessMethod_phaseAnalysis_expectIntakeHistogram.png", 195, 185, QColor(197, 233, 50)},
    {"fitnessMethod_phaseAnalysis_actualIntakeHistogram.png", 215, 205, QColor(255, 120, 92)},
    {"fitnessMethod_phaseAnalysis_expectConsumeHistogram.png", 250, 240, QColor(0, 143, 248)},
    {"fitnessMethod_phaseAnalysis_actualConsumeHistogram.png", 270, 260, QColor(186, 59, 0)},
};

} // namespace

void PhaseAnalysisReportViewController::addIndexTrend()
{
    addWeightLineChartView();
    addFatRateChartView();
    const double top = m_fatRateCard->geometry().bottom() + 1 + 10;
    struct Key { double x; QColor colour; const char* text; };
    for (const Key& key : {Key{20, QColor(122, 219, 214), "体重 kg"}, Key{80, QColor(255, 120, 92), "脂肪率 %"}}) {
        CommonHelp::createViewWithFrame(QRectF(key.x, top, 10, 10), key.colour, m_page);
        chartLabel(QRectF(key.x + 12, top, 60, 10), Qt::black, 10, m_page, QString::fromUtf8(key.text));
    }
    fillCharts();
}

void PhaseAnalysisReportViewController::addWeightLineChartView()
{
    QLabel* title = chartLabel(QRectF(0, m_aboveLineY + 5, 160, 15), Qt::black, 12, m_page, QStringLiteral("指标趋势"));
    title->setAlignment(Qt::AlignCenter);
    m_weightCard = CommonHelp::createImageViewWithFrame(QRectF(13, title->geometry().bottom() + 1 + 5, 136, 61),
                                                        QStringLiteral("fitnessMethod_phaseAnalysis_weightLineChartBack.png"),
                                                        m_page);
    m_weightCard->setObjectName(QStringLiteral("weightLineChartBackView"));
    m_weightCard->setUserInteractionEnabled(true);
    m_clickPointDateLabel = chartLabel(QRectF(5, 2, 100, 12), Qt::white, 10, m_weightCard);
    m_clickPointDateLabel->setObjectName(QStringLiteral("clickPointDateLabel"));
    m_clickPointWeightLabel = chartLabel(QRectF(100, 2, 35, 12), Qt::white, 10, m_weightCard);
    m_clickPointWeightLabel->setObjectName(QStringLiteral("clickPointWeightLabel"));
    m_weightMaxLabel = chartLabel(QRectF(115, 14, 20, 10), Qt::white, 8, m_weightCard);
    m_weightMaxLabel->setObjectName(QStringLiteral("weightMaxLabel"));
    m_weightMinLabel = chartLabel(QRectF(115, 46, 20, 10), Qt::white, 8, m_weightCard);
    m_weightMinLabel->setObjectName(QStringLiteral("weightMinLabel"));
}

void PhaseAnalysisReportViewController::addFatRateChartView()
{
    m_fatRateCard = CommonHelp::createImageViewWithFrame(QRectF(13, m_weightCard->geometry().bottom() + 1, 136, 61),
                                                         QStringLiteral("fitnessMethod_phaseAnalysis_fatRateLineChartBack.png"),
                                                         m_page);
    m_fatRateCard->setObjectName(QStringLiteral("fatRateLineChartBackView"));
    m_fatRateCard->setUserInteractionEnabled(true);
    m_clickPointFatRateLabel = chartLabel(QRectF(106, 49, 30, 12), Qt::white, 10, m_fatRateCard);
    m_clickPointFatRateLabel->setObjectName(QStringLiteral("clickPointFatRateLabel"));
    m_fatRateMaxLabel = chartLabel(QRectF(115, 5, 20, 10), Qt::white, 8, m_fatRateCard);
    m_fatRateMaxLabel->setObjectName(QStringLiteral("fatRateMaxLabel"));
    m_fatRateMinLabel = chartLabel(QRectF(115, 36, 20, 10), Qt::white, 8, m_fatRateCard);
    m_fatRateMinLabel->setObjectName(QStringLiteral("fatRateMinLabel"));
}

void PhaseAnalysisReportViewController::fillCharts()
{
    delete m_weightChart;
    delete m_fatRateChart;
    const PlanStepRecords records = shownRecords();
    auto seriesOf = [&](PlanTrendSeries::Measure measure) {
        if (m_phaseType == 1 || m_phaseType == 2)
            return PlanTrendSeries::stage(records, m_phaseType,
                                          QDate::fromString(m_currentPlanStartDateStr, QStringLiteral("yyyy-MM-dd")), measure);
        return PlanTrendSeries::wholePlan(records, m_currentPlanStartDateStr, measure);
    };
    const PlanChartSeries weights = seriesOf(PlanTrendSeries::Measure::Weight);
    const PlanChartSeries fatRates = seriesOf(PlanTrendSeries::Measure::BodyFat);
    const PlanTrendSeries::Bounds weightBounds = PlanTrendSeries::bounds(weights);
    const PlanTrendSeries::Bounds fatRateBounds = PlanTrendSeries::bounds(fatRates);

    m_weightChart = new FitnessMethodWeightLineChartView(m_weightCard);
    m_weightChart->setGeometry(0, 15, 110, 40);
    m_weightChart->setSeries(weights, weightBounds.max, weightBounds.min);
    m_weightChart->setPointPicked([this](const PlanChartPoint& point, Button* button, int slot) {
        weightPointPicked(point, button, slot);
    });
    m_weightMaxLabel->setText(weightBounds.maxText);
    m_weightMinLabel->setText(weightBounds.minText);

    // Tall enough for the days under the 41-point scale.
    m_fatRateChart = new FitnessMethodFatRateLineChartView(m_fatRateCard);
    m_fatRateChart->setGeometry(0, 5, 110, 53);
    m_fatRateChart->setSeries(fatRates, fatRateBounds.max, fatRateBounds.min);
    m_fatRateChart->setPointPicked([this](const PlanChartPoint& point, Button* button, int slot) {
        fatRatePointPicked(point, button, slot);
    });
    m_fatRateMaxLabel->setText(fatRateBounds.maxText);
    m_fatRateMinLabel->setText(fatRateBounds.minText);

    m_weightChart->show();
    m_fatRateChart->show();
    m_clickPointFatRateLabel->raise();
    m_weightChart->selectLastPoint();
}

void PhaseAnalysisReportViewController::weightPointPicked(const PlanChartPoint& point, Button* button, int slot)
{
    m_clickPointWeightLabel->setText(point.value + QStringLiteral("kg"));
    m_clickPointDateLabel->setText(point.date);
    if (Button* twin = m_fatRateChart->buttonAtX(QRectF(button->geometry()).center().x())) {
        m_fatRateChart->setCurrentButton(twin);
        m_clickPointFatRateLabel->setText(m_fatRateChart->series().value(slot).value + QStringLiteral("%"));
    }
}

void PhaseAnalysisReportViewController::fatRatePointPicked(const PlanChartPoint& point, Button* button, int slot)
{
    m_clickPointFatRateLabel->setText(point.value + QStringLiteral("%"));
    m_clickPointDateLabel->setText(point.date);
    if (Button* twin = m_weightChart->buttonAtX(QRectF(button->geometry()).center().x())) {
        m_weightChart->setCurrentButton(twin);
        m_clickPointWeightLabel->setText(m_weightChart->series().value(slot).value + QStringLiteral("kg"));
    }
}

void PhaseAnalysisReportViewController::addStageIndexContrast()
{
    const double y0 = m_aboveLineY;
    chartLabel(QRectF(220, y0 + 7, 55, 15), Qt::black, 12, m_page, QStringLiteral("热量对比"));
    CommonHelp::createImageViewWithFrame(QRectF(275, y0 + 7, 40, 48), QStringLiteral("fitnessMethod_standardDisplay.png"), m_page);
    CommonHelp::createImageViewWithFrame(QRectF(170, y0 + 40, 140, 105), QStringLiteral("fitnessMethod_coordinate.png"), m_page);
    for (int bar = 0; bar < PlanCalorieBars::BarCount; ++bar) {
        auto* view = new PlanBarView(ImageLibrary::imageNamed(QLatin1String(kBars[bar].picture)), m_page);
        view->setObjectName(QStringLiteral("calorieBar%1").arg(bar));
        view->setGeometry(QRectF(kBars[bar].barX, y0 + 140, 15, 0).toRect());
        view->show();
        m_barViews[bar] = view;
        m_barLabels[bar] = chartLabel(QRectF(kBars[bar].labelX, y0 + 120, 35, 20), kBars[bar].labelColour, 8, m_page);
        m_barLabels[bar]->setAlignment(Qt::AlignCenter);
        m_barLabels[bar]->setObjectName(QStringLiteral("calorieBarLabel%1").arg(bar));
    }
    const QString unit = EnergyText::unitName(EnergyText::preferredUnit());
    chartLabel(QRectF(188, y0 + 150, 55, 20), Qt::black, 10, m_page, QStringLiteral("摄入(") + unit + QLatin1Char(')'));
    chartLabel(QRectF(243, y0 + 150, 60, 20), Qt::black, 10, m_page, QStringLiteral("消耗(") + unit + QLatin1Char(')'));
    addStageIndexHistogram();
}

void PhaseAnalysisReportViewController::addStageIndexHistogram()
{
    const PlanCalorieBars bars = PlanCalorieBars::forPhase(shownRecords(), isHistoryMode() ? 0 : m_phaseType);
    const EnergyUnit unit = EnergyText::preferredUnit();
    const double base = m_aboveLineY + 140;
    double labelTops[PlanCalorieBars::BarCount];
    for (int bar = 0; bar < PlanCalorieBars::BarCount; ++bar) {
        const PlanCalorieBars::Shown shown = bars.shown(PlanCalorieBars::Bar(bar), unit);
        m_barViews[bar]->setGeometry(QRectF(kBars[bar].barX, base - shown.height, 15, shown.height).toRect());
        labelTops[bar] = base - 20 - shown.height;
        m_barLabels[bar]->setText(shown.label);
    }
    // The two bars of a pair stand 20 points apart: five-digit sums at about the same height
    // would run into each other, so the taller bar's figure moves up out of the way.
    for (int first : {0, 2}) {
        const int taller = labelTops[first] <= labelTops[first + 1] ? first : first + 1;
        const double gap = std::fabs(labelTops[first] - labelTops[first + 1]);
        if (gap < 11)
            labelTops[taller] -= 11 - gap;
    }
    for (int bar = 0; bar < PlanCalorieBars::BarCount; ++bar)
        m_barLabels[bar]->setGeometry(QRectF(kBars[bar].labelX, labelTops[bar], 35, 20).toRect());
}
