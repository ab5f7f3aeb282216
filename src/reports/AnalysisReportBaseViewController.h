#pragma once

#include "app/QuenvarBaseViewController.h"
#include "reports/ReportInputs.h"

#include <QPointer>

#include "platform/kit/SegmentedControl.h"

// The report of one measurement: the analysis report and, for adults measured on a scale that
// measures the whole body, the deep assessment, switched by a segmented control in the bar.
// Builders set the three inputs, then push it.
class AnalysisReportBaseViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit AnalysisReportBaseViewController(QWidget* parent = nullptr);

    void setSingleMeasurementDataFromDiary(const QStringList& values) { m_given.measuredData = values; }
    void setSingleMeasurementUserInfoFromDiary(const QStringList& user) { m_given.userInfo = user; }
    void setSingleMeasurementScoreFromDiary(const QString& score) { m_given.score = score; }

    void viewDidLoad() override;
    // The container logs no page of its own; its pages do.
    void viewWillAppear(bool) override {}

    // The deep assessment is offered for scale types 1, 2 and 6 (as the builder gave the type)
    // and a measured person of 18 or more.
    static bool offersDeepAssessment(const QString& scaleTypeAsBuilt, int age);

    SegmentedControl* segmentControl() const { return m_segmentControl; }
    ViewController* currentSelectedController() const { return m_current; }
    ViewController* page(int index) const { return m_pages.value(index); }
    void setSelectController(int index);
    void back();

private:
    void setNavigationbarItem();
    void setSegmentedControl();
    void createChildViewControllers();

    ReportInputs m_given;
    ReportInputs m_normal;
    QPointer<SegmentedControl> m_segmentControl;
    QList<ViewController*> m_pages;
    QPointer<ViewController> m_current;
};
