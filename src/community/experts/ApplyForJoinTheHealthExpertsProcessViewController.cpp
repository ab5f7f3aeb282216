#include "community/experts/ApplyForJoinTheHealthExpertsProcessViewController.h"

#include "community/experts/ApplicationStepBand.h"
#include "community/experts/PartnerApplicationParts.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"

ApplyForJoinTheHealthExpertsProcessViewController::ApplyForJoinTheHealthExpertsProcessViewController(QWidget* parent)
    : PartnerApplicationPage(PartnerApplication::Kind::HealthExpert, parent)
{
    setObjectName(QStringLiteral("ApplyForJoinTheHealthExpertsProcessViewController"));
}

void ApplyForJoinTheHealthExpertsProcessViewController::viewDidLoad()
{
    PartnerApplicationPage::viewDidLoad();
    addScrollView(size());
    addTheApplicationProcess();
    QWidget* content = scrollView()->contentView();
    const int g = ScreenProfile::isFourInch() ? 20 : 15;
    m_categoryTextField = PartnerApplicationParts::createTextField(
        QRectF(23, 95, 274, 44), QStringLiteral("请填写您的资质"), QStringLiteral("zazAzozuv_common_joinTheClass_noArrow"), content);
    m_categoryTextField->setObjectName(QStringLiteral("categoryTextField"));
    m_categoryTextField->setText(ServerValueReader::textFrom(m_applyJoinInfo, "content"));
    m_accountTextField = PartnerApplicationParts::createTextField(
        QRectF(23, 139 + g, 274, 44), QStringLiteral("您的称呼"), QStringLiteral("register_account"), content);
    m_accountTextField->setObjectName(QStringLiteral("accountTextField"));
    m_accountTextField->setText(ServerValueReader::textFrom(m_applyJoinInfo, "name"));
    m_phoneTextField = PartnerApplicationParts::createTextField(
        QRectF(23, 183 + 2 * g, 274, 44), QStringLiteral("请输入您的联系电话"), QStringLiteral("zazAzozuv_common_contactPhone"), content);
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_phoneTextField->setText(ServerValueReader::textFrom(m_applyJoinInfo, "tel"));
    const bool refused = PartnerApplication::isRefused(m_applyJoinInfo);
    setEditable(refused);
    if (!refused)
        return;
    const int y = 227 + 2 * g + (ScreenProfile::isFourInch() ? 90 : 45);
    m_reApplyButton = PartnerApplicationParts::createApplyButton(QStringLiteral("重新申请"), QRectF(20, y, 280, 35), 17, 5, content);
    m_reApplyButton->setObjectName(QStringLiteral("reApplyButton"));
    connect(m_reApplyButton, &Button::clicked, this, [this] { applyJoinHealthExpert(); });
}

void ApplyForJoinTheHealthExpertsProcessViewController::addTheApplicationProcess()
{
    delete m_processBackView;
    m_processBackView = new ApplicationStepBand(PartnerApplication::checkStatus(m_applyJoinInfo), scrollView()->contentView());
    m_processBackView->show();
}

void ApplyForJoinTheHealthExpertsProcessViewController::setEditable(bool editable)
{
    for (TextField* field : {m_categoryTextField, m_accountTextField, m_phoneTextField})
        field->setEnabled(editable);
}

void ApplyForJoinTheHealthExpertsProcessViewController::applyJoinHealthExpert()
{
    PartnerApplication::Fields fields;
    fields.content = m_categoryTextField->text();
    fields.name = m_accountTextField->text();
    fields.tel = m_phoneTextField->text();
    QPointer<ApplyForJoinTheHealthExpertsProcessViewController> self(this);
    send(fields, [self](const QVariantMap& record, const QVariantMap& reply) {
        if (!self)
            return;
        self->m_applyJoinInfo = reply;
        self->addTheApplicationProcess();
        self->setEditable(false);
        if (self->m_reApplyButton)
            self->m_reApplyButton->hide();
        emit self->applicationAccepted(record);
    });
}
