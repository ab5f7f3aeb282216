#pragma once

#include "community/experts/PartnerApplicationPage.h"

#include <QPointer>
#include <QVariantMap>
#include "community/experts/ApplicationStepBand.h"

class Button;
class TextField;

// The progress of a health-expert application: the review steps and the sent data, read-only;
// a refused application can be corrected and sent again with "重新申请".
class ApplyForJoinTheHealthExpertsProcessViewController : public PartnerApplicationPage
{
    Q_OBJECT
public:
    explicit ApplyForJoinTheHealthExpertsProcessViewController(QWidget* parent = nullptr);

    const QVariantMap& applyJoinInfo() const { return m_applyJoinInfo; }
    void setApplyJoinInfo(const QVariantMap& info) { m_applyJoinInfo = info; }

    void viewDidLoad() override;
    void applyJoinHealthExpert();

    ApplicationStepBand* processBackView() const { return m_processBackView; }
    TextField* categoryTextField() const { return m_categoryTextField; }
    TextField* accountTextField() const { return m_accountTextField; }
    TextField* phoneTextField() const { return m_phoneTextField; }
    Button* reApplyButton() const { return m_reApplyButton; }

private:
    void addTheApplicationProcess();
    void setEditable(bool editable);

    QVariantMap m_applyJoinInfo;
    QPointer<ApplicationStepBand> m_processBackView;
    TextField* m_categoryTextField = nullptr;
    TextField* m_accountTextField = nullptr;
    TextField* m_phoneTextField = nullptr;
    Button* m_reApplyButton = nullptr;
};
