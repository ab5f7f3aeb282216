#pragma once

#include "community/experts/PartnerApplicationPage.h"
#include "platform/kit/TextView.h"

class Button;
class TextField;

// The form with which a person applies for an institution: its name, a form of address, a
// mobile number and a short description of its services, sent with "申请". The page scrolls the
// field being edited clear of the keyboard.
class ApplyForJoinTheCircleViewController : public PartnerApplicationPage, private TextViewDelegate
{
    Q_OBJECT
public:
    explicit ApplyForJoinTheCircleViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void applyJoinCircle();

    TextField* accountTextField() const { return m_accountTextField; }
    TextField* namedTextField() const { return m_namedTextField; }
    TextField* phoneTextField() const { return m_phoneTextField; }
    TextView* textView() const { return m_textView; }
    Button* applyButton() const { return m_applyButton; }

private:
    void textViewDidBeginEditing(TextView* textView) override;

    TextField* m_accountTextField = nullptr;
    TextField* m_namedTextField = nullptr;
    TextField* m_phoneTextField = nullptr;
    TextView* m_textView = nullptr;
    Button* m_applyButton = nullptr;
};
