#pragma once

#include "platform/kit/TableViewCell.h"

#include <functional>

class Button;
class ImageView;
class QLabel;

// A row of the base-measurement chooser: day and time, weight, body fat, the report button and
// the mark of the chosen row, in the columns of the chooser's headings.
class FitnessMethodChooseMeasurementDataCellTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit FitnessMethodChooseMeasurementDataCellTableViewCell(QWidget* parent = nullptr);

    void showRecord(const QVariantMap& record);
    void setChosen(bool chosen);

    QLabel* dateLabel() const { return m_date; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* weightLabel() const { return m_weight; }
    QLabel* fatRateLabel() const { return m_fatRate; }
    Button* analysisReportButton() const { return m_report; }
    ImageView* selectSignImageView() const { return m_sign; }

    // The report button of this row was tapped.
    std::function<void(const IndexPath&)> onCheckAnalysisReport;

private:
    QLabel* m_date;
    QLabel* m_time;
    QLabel* m_weight;
    QLabel* m_fatRate;
    Button* m_report;
    ImageView* m_sign;
};
