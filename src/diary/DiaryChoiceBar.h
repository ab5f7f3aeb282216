#pragma once

#include <QWidget>

class Button;

// The white bar of four 80-point cells under a diary screen's navigation bar: mood, weather, and
// two more the screen chooses, with grey dividers and a line along the bottom.
class DiaryChoiceBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 59;

    explicit DiaryChoiceBar(QWidget* parent);
    Button* cell(int index) const { return m_cells[index]; }

private:
    Button* m_cells[4] = {};
};
