#pragma once

#include "community/experts/PartnerApplicationPage.h"

class Button;
class TextField;

// The form with which a person applies to join as a health expert: qualification, form of
// address and mobile number, sent with "申请".
class ApplyForJoinTheHealthExpertsViewController : public PartnerApplicationPage
{
    Q_OBJECT
public:
    explicit ApplyForJoinTheHealthExpertsViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void applyJoinHealthExpert();

    TextField* categoryTextField() const { return m_categoryTextField; }
    TextField* accountTextField() const { return m_accountTextField; }
    TextField* phoneTextField() const { return m_phoneTextField; }
    Button* applyButton() const { return m_applyButton; }

private:
    TextField* m_categoryTextField = nullptr;
    TextField* m_accountTextField = nullptr;
    TextField* m_phoneTextField = nullptr;
    Button* m_applyButton = nullptr;
};
