#pragma once

#include "reports/IndicatorJudging.h"
#include "reports/rules/ReportInputs.h"
#include "ui/QuenvarBaseViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

class AnalysisReportView;
class Button;
class ImageView;
class QLabel;
class ScrollView;

// The page "分析报告": the score around the head portrait, then the advanced indicators, those
// outside their band and those inside it, one row each; a tap on a row opens its explanation
// panel below it and moves the rest of the sheet down. One panel is open at a time.
class AnalysisReportViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit AnalysisReportViewController(QWidget* parent = nullptr);
    ~AnalysisReportViewController() override;

    // In the container's normalised form.
    void setSingleMeasurementDataFromDiary(const QStringList& values) { m_inputs.measuredData = values; }
    void setSingleMeasurementUserInfoFromDiary(const QStringList& user) { m_inputs.userInfo = user; }
    void setSingleMeasurementScoreFromDiary(const QString& score) { m_inputs.score = score; }

    void viewDidLoad() override;

    ScrollView* scrollView() const { return m_scrollView; }
    const IndicatorJudging* judging() const { return m_judging.get(); }
    // The rows in sheet order.
    QList<AnalysisReportView*> rows() const;
    QWidget* openPanel() const { return m_showView; }

    // Opens, closes or moves the explanation panel for the row of the button.
    void expand(Button* button);

private:
    void addScrollView();
    void addHeadPortraitImageView();
    void addScoreLabelAndCaptionsLabel();
    void addSection(const QString& sign, const QList<IndicatorEntry>& entries);
    void addHeadWithStandardSign(const QString& sign);
    AnalysisReportView* addAnalysisViewWithArray(const QList<IndicatorEntry>& entries, int index);
    void addTheStatement();
    void addShowViewWithLastView(AnalysisReportView* row);
    void closePanel();
    void addToSheet(QWidget* view);
    void updateContentSize();
    double headerY(const QString& sign) const;
    int bottomOfLastSheetView() const;

    ReportInputs m_inputs;
    std::unique_ptr<IndicatorJudging> m_judging;
    int m_age = 0;
    ScrollView* m_scrollView = nullptr;
    ImageView* m_header = nullptr;
    double m_standardHeaderY = 0;
    int m_baseContentHeight = 0;
    // The sheet's views top to bottom; a panel is inserted right after its row.
    QList<QPointer<QWidget>> m_sheet;
    QPointer<Button> m_currentExpandBtn;
    QPointer<QWidget> m_showView;
};
