#pragma once

#include "ui/QuenvarBaseViewController.h"

class ProfileValuePickers;

// A guest's birthday, height, sex and optional waist and hip. Confirming stores them as the
// visitor profile, which puts the app in visitor mode, and forgets the previous guest's result.
class VisitorViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit VisitorViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void back();
    void sureButtonClicked();
    void waistHipRatioExplainButtonClick2();

    ProfileValuePickers* pickers() const { return m_pickers; }

private:
    ProfileValuePickers* m_pickers = nullptr;
};
