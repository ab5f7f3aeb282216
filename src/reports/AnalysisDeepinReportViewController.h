#pragma once

#include "reports/DeepAssessmentValues.h"
#include "reports/rules/ReportInputs.h"
#include "ui/QuenvarBaseViewController.h"

#include <QImage>

class AnalysisDeepinReportView;

// The page "深度评估": works out the control weights, verdicts and levels once and hands them to
// its view.
class AnalysisDeepinReportViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit AnalysisDeepinReportViewController(QWidget* parent = nullptr);

    // In the container's normalised form.
    void setSingleMeasurementDataFromDiary(const QStringList& values) { m_inputs.measuredData = values; }
    void setSingleMeasurementUserInfoFromDiary(const QStringList& user) { m_inputs.userInfo = user; }
    void setSingleMeasurementScoreFromDiary(const QString& score) { m_inputs.score = score; }
    // Replaces the avatar of the user fields when set.
    void setHeadImage(const QImage& image) { m_headImage = image; }

    void viewDidLoad() override;
    // A child page: the container's own page logging stands for it.
    void viewWillAppear(bool) override {}
    void viewWillDisappear(bool) override {}

    const DeepAssessmentValues::ResultDic& resultDic() const { return m_resultDic; }
    AnalysisDeepinReportView* reportView() const { return m_view; }

private:
    ReportInputs m_inputs;
    QImage m_headImage;
    DeepAssessmentValues::ResultDic m_resultDic;
    AnalysisDeepinReportView* m_view = nullptr;
};
