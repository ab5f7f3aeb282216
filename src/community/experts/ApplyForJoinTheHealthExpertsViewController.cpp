#include "community/experts/ApplyForJoinTheHealthExpertsViewController.h"

#include "community/experts/PartnerApplicationParts.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"

#include <QLabel>

ApplyForJoinTheHealthExpertsViewController::ApplyForJoinTheHealthExpertsViewController(QWidget* parent)
    : PartnerApplicationPage(PartnerApplication::Kind::HealthExpert, parent)
{
    setObjectName(QStringLiteral("ApplyForJoinTheHealthExpertsViewController"));
}

void ApplyForJoinTheHealthExpertsViewController::viewDidLoad()
{
    PartnerApplicationPage::viewDidLoad();
    addScrollView(size());
    QWidget* content = scrollView()->contentView();
    PartnerApplicationParts::addHeadText(
        QStringLiteral("    如果您是健康方面相关的专家,欢迎加盟我们平台,共同推进健康事业的发展。"), content);
    m_categoryTextField = PartnerApplicationParts::createTextField(
        QRectF(23, 70, 274, 44), QStringLiteral("请填写您的资质"), QStringLiteral("zazAzozuv_common_joinTheClass_noArrow"), content);
    m_categoryTextField->setObjectName(QStringLiteral("categoryTextField"));
    PartnerApplicationParts::createHintLabel(
        QStringLiteral("·需要具备国家认可资质和相关证书（如高级公共营养师，高级心理咨询师等）"), QRectF(20, 119, 280, 40), content)
        ->setObjectName(QStringLiteral("categoryLabel"));
    m_accountTextField = PartnerApplicationParts::createTextField(
        QRectF(28, 169, 274, 44), QStringLiteral("您的称呼"), QStringLiteral("register_account"), content);
    m_accountTextField->setObjectName(QStringLiteral("accountTextField"));
    m_phoneTextField = PartnerApplicationParts::createTextField(
        QRectF(28, 228, 274, 44), QStringLiteral("请输入您的联系电话"), QStringLiteral("zazAzozuv_common_contactPhone"), content);
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    QLabel* hint = PartnerApplicationParts::createHintLabel(PartnerApplicationParts::mobileHint(), QRectF(20, 277, 280, 40), content);
    hint->setObjectName(QStringLiteral("phoneExplainLabel"));
    m_applyButton = PartnerApplicationParts::createApplyButton(
        QStringLiteral("申请"), QRectF(20, hint->y() + hint->height() + 30, 280, 35), 17, 5, content);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    connect(m_applyButton, &Button::clicked, this, [this] { applyJoinHealthExpert(); });
    // On the small screen the button lies below the page: the content reaches past it.
    const int bottom = m_applyButton->y() + m_applyButton->height() + 20;
    if (bottom > scrollView()->contentSize().height())
        scrollView()->setContentSize(QSize(320, bottom));
}

void ApplyForJoinTheHealthExpertsViewController::applyJoinHealthExpert()
{
    PartnerApplication::Fields fields;
    fields.content = m_categoryTextField->text();
    fields.name = m_accountTextField->text();
    fields.tel = m_phoneTextField->text();
    QPointer<ApplyForJoinTheHealthExpertsViewController> self(this);
    send(fields, [self](const QVariantMap& record, const QVariantMap&) {
        if (self)
            emit self->applicationAccepted(record);
    });
}
