#pragma once

#include "plans/rules/PlanStepRecord.h"
#include "plans/rules/PlanTrendSeries.h"
#include "ui/QuenvarBaseViewController.h"
#include "plans/FitnessMethodWeightLineChartView.h"
#include "plans/FitnessMethodFatRateLineChartView.h"
#include <QLabel>
#include "platform/kit/ImageView.h"
#include "platform/kit/Button.h"
#include "ui/ShareViewDelegate.h"

#include <QImage>
#include <QPointer>
#include <QVariantList>


// The report that closes a stage of the 21-day plan (phase 1 or 2), the plan (3), or browses
// past plans (0): badge, verdict, completion bar, weight and fat-rate trends, calorie contrast
// and a closing word. Sent as a picture through the share panel.
class PhaseAnalysisReportViewController : public QuenvarBaseViewController, public ShareViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int phaseType READ phaseType WRITE setPhaseType)
    Q_PROPERTY(QString planName READ planName WRITE setPlanName)
    Q_PROPERTY(QString professionName READ professionName WRITE setProfessionName)
    Q_PROPERTY(QVariantList currentPlanDetails READ currentPlanDetails WRITE setCurrentPlanDetails)
    Q_PROPERTY(QString currentPlanStartDateStr READ currentPlanStartDateStr WRITE setCurrentPlanStartDateStr)
    Q_PROPERTY(double currentPlanIntentWeight READ currentPlanIntentWeight WRITE setCurrentPlanIntentWeight)
    Q_PROPERTY(QVariantList historyPlanList READ historyPlanList WRITE setHistoryPlanList)
public:
    explicit PhaseAnalysisReportViewController(QWidget* parent = nullptr);
    // The title view lives in the navigation bar; it goes with the report.
    ~PhaseAnalysisReportViewController() override { delete m_titleLabel; }

    int phaseType() const { return m_phaseType; }
    void setPhaseType(int type) { m_phaseType = type; }
    QString planName() const { return m_planName; }
    void setPlanName(const QString& name) { m_planName = name; }
    QString professionName() const { return m_professionName; }
    void setProfessionName(const QString& name) { m_professionName = name; }
    QVariantList currentPlanDetails() const { return m_currentPlanDetails; }
    void setCurrentPlanDetails(const QVariantList& records) { m_currentPlanDetails = records; }
    QString currentPlanStartDateStr() const { return m_currentPlanStartDateStr; }
    void setCurrentPlanStartDateStr(const QString& date) { m_currentPlanStartDateStr = date; }
    double currentPlanIntentWeight() const { return m_currentPlanIntentWeight; }
    void setCurrentPlanIntentWeight(double kg) { m_currentPlanIntentWeight = kg; }
    QVariantList historyPlanList() const { return m_historyPlanList; }
    void setHistoryPlanList(const QVariantList& plans) { m_historyPlanList = plans; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    int currentIndexInHistoryPlan() const { return m_currentIndexInHistoryPlan; }
    bool isHistoryMode() const { return m_phaseType < 1 || m_phaseType > 3; }
    FitnessMethodWeightLineChartView* weightChart() const { return m_weightChart; }
    FitnessMethodFatRateLineChartView* fatRateChart() const { return m_fatRateChart; }

    void share();
    void shareTo(int target) override;
    QImage cutScreenView();
    void back();
    void leftButtonClick();
    void rightButtonClick();

private:
    // The shown plan's records: the running plan's, or the history plan's on show.
    PlanStepRecords shownRecords() const;
    bool goalReached() const;

    void setTitleViewText();
    void setNavigationbarItem();
    void addPlanAndProfessionLabel();
    void addPhaseExplainLabel();
    void addCompleteSituationTool();
    void rebuildCompletedPart();
    void addThreeLines();
    void addIndexTrend();
    void addWeightLineChartView();
    void addFatRateChartView();
    void fillCharts();
    void weightPointPicked(const PlanChartPoint& point, Button* button, int slot);
    void fatRatePointPicked(const PlanChartPoint& point, Button* button, int slot);
    void addStageIndexContrast();
    void addStageIndexHistogram();
    void addTheEndDescriptionLabel();
    void addTheLeftAndRightButtons();
    void animation(bool fromLeft);

    int m_phaseType = 0;
    QString m_planName;
    QString m_professionName;
    QVariantList m_currentPlanDetails;
    QString m_currentPlanStartDateStr;
    double m_currentPlanIntentWeight = 0;
    QVariantList m_historyPlanList;

    int m_currentIndexInHistoryPlan = 0;
    double m_aboveLineY = 0;
    double m_underLineY = 0;
    QPointer<QWidget> m_page;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_planNameLabel, m_professionNameLabel, m_phaseExplainLabel;
    QPointer<QWidget> m_completeSituationTool, m_hasCompletedView;
    // The bar's frame as laid out, half points included: its parts are placed from it, not from
    // the widget's whole-point geometry.
    QRectF m_completeBarFrame;
    QPointer<ImageView> m_completeSituationToolBox;
    QPointer<ImageView> m_dayLabelBack;
    QPointer<QLabel> m_hasCompletedDayLabel;
    QPointer<ImageView> m_weightCard, m_fatRateCard;
    QPointer<FitnessMethodWeightLineChartView> m_weightChart;
    QPointer<FitnessMethodFatRateLineChartView> m_fatRateChart;
    QPointer<QLabel> m_clickPointDateLabel, m_clickPointWeightLabel, m_clickPointFatRateLabel;
    QPointer<QLabel> m_weightMaxLabel, m_weightMinLabel, m_fatRateMaxLabel, m_fatRateMinLabel;
    QPointer<QWidget> m_barViews[4];
    QPointer<QLabel> m_barLabels[4];
    QPointer<QLabel> m_theEndDescriptionLabel;
    QPointer<Button> m_leftButton, m_rightButton;
};
