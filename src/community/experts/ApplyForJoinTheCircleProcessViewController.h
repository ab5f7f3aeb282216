#pragma once

#include "community/experts/PartnerApplicationPage.h"
#include "platform/kit/TextView.h"

#include <QPointer>
#include <QVariantMap>
#include "community/experts/ApplicationStepBand.h"

class Button;
class TextField;

// The progress of an institution's application: the review steps, the institution's name, the
// form of address, the mobile number and the description, read-only; a refused application can
// be corrected and sent again with "重新申请".
class ApplyForJoinTheCircleProcessViewController : public PartnerApplicationPage, private TextViewDelegate
{
    Q_OBJECT
public:
    explicit ApplyForJoinTheCircleProcessViewController(QWidget* parent = nullptr);

    const QVariantMap& applyInfo() const { return m_applyInfo; }
    void setApplyInfo(const QVariantMap& info) { m_applyInfo = info; }

    void viewDidLoad() override;
    void reApplyJoinCircle();

    ApplicationStepBand* processBackView() const { return m_processBackView; }
    TextField* accountTextField() const { return m_accountTextField; }
    TextField* namedTextField() const { return m_namedTextField; }
    TextField* phoneTextField() const { return m_phoneTextField; }
    TextView* textView() const { return m_textView; }
    Button* reApplyButton() const { return m_reApplyButton; }

private:
    void addTheApplicationProcess();
    void setEditable(bool editable);
    TextField* addRow(int y, const QString& icon, const QString& text, const char* name);
    void textViewDidBeginEditing(TextView* textView) override;

    QVariantMap m_applyInfo;
    QPointer<ApplicationStepBand> m_processBackView;
    TextField* m_accountTextField = nullptr;
    TextField* m_namedTextField = nullptr;
    TextField* m_phoneTextField = nullptr;
    TextView* m_textView = nullptr;
    QRect m_descriptionBox;
    Button* m_reApplyButton = nullptr;
};
