#pragma once

#include "platform/kit/TableViewCell.h"

class QLabel;

// A record row of a day's kind: the name on the left, the energy right-aligned in grey. The
// user of the cell sets both labels' frames and texts.
class CalorieValueTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit CalorieValueTableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    QLabel* dietOrSportNameLabel() const { return m_name; }
    QLabel* calorieValueLabel() const { return m_calorie; }

private:
    QLabel* m_name;
    QLabel* m_calorie;
};
