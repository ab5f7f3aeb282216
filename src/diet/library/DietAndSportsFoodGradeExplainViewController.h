#pragma once

#include "ui/QuenvarBaseViewController.h"

class ScrollView;

// Explains the green, yellow and red lights of foods with one picture.
class DietAndSportsFoodGradeExplainViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit DietAndSportsFoodGradeExplainViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    ScrollView* scrollView() const { return m_scrollView; }

private:
    ScrollView* m_scrollView = nullptr;
};
