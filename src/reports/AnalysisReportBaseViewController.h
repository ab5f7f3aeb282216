#pragma once

#include "reports/rules/ReportInputs.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

#include "platform/kit/SegmentedControl.h"
#include "ui/ShareViewDelegate.h"

class ScrollView;

// The report of one measurement: the analysis report and, for adults measured on a scale that
// measures the whole body, the deep assessment, switched by a segmented control in the bar.
// Builders set the three inputs, then push it.
class AnalysisReportBaseViewController : public QuenvarBaseViewController, public ShareViewDelegate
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

    // The signed-in user may share the picture of a report of his own measurement: the whole
    // column of the page on show with the app's logo at its top right.
    bool offersSharing() const;
    void share();
    void shareTo(int target) override;
    QImage cutScreenView() const;

private:
    void setNavigationbarItem();
    void setSegmentedControl();
    void createChildViewControllers();
    ScrollView* shownColumn() const;

    ReportInputs m_given;
    ReportInputs m_normal;
    QPointer<SegmentedControl> m_segmentControl;
    QList<ViewController*> m_pages;
    QPointer<ViewController> m_current;
};
