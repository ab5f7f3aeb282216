#pragma once

#include "ui/QuenvarBaseViewController.h"

class ScrollView;

// The help page that says why the forms ask for waist and hip and how to measure them.
class WaistHipRatioExplainViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit WaistHipRatioExplainViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void setNavigationbarItem();
    void addLabelAndImageView();
    void back();

    ScrollView* scrollView() const { return _scrollView; }

    // Before any label grows to show its text whole.
    static constexpr int contentHeight = 970;

private:
    ScrollView* _scrollView = nullptr;
};
