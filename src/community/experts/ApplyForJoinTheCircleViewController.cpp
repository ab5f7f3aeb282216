#include "community/experts/ApplyForJoinTheCircleViewController.h"

#include "community/experts/PartnerApplicationParts.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"

#include <QLabel>

namespace {

const QRectF kDescriptionBox(20, 300, 280, 90);

} // namespace

ApplyForJoinTheCircleViewController::ApplyForJoinTheCircleViewController(QWidget* parent)
    : PartnerApplicationPage(PartnerApplication::Kind::Institution, parent)
{
    setObjectName(QStringLiteral("ApplyForJoinTheCircleViewController"));
}

void ApplyForJoinTheCircleViewController::viewDidLoad()
{
    PartnerApplicationPage::viewDidLoad();
    addScrollView(ScreenProfile::isFourInch() ? size() : QSize(320, 580));
    QWidget* content = scrollView()->contentView();
    PartnerApplicationParts::addHeadText(
        QStringLiteral("    如果您的机构是提供健康服务机构,欢迎加盟我们平台,共同推进健康事业的发展。"), content);
    m_accountTextField = PartnerApplicationParts::createTextField(
        QRectF(23, 70, 274, 44), QStringLiteral("您的机构名称"), QStringLiteral("zazAzozuv_common_nameOfInstitution.png"), content);
    m_accountTextField->setObjectName(QStringLiteral("accountTextField"));
    m_namedTextField = PartnerApplicationParts::createTextField(
        QRectF(23, 129, 274, 44), QStringLiteral("您的称呼"), QStringLiteral("register_account.png"), content);
    m_namedTextField->setObjectName(QStringLiteral("namedTextField"));
    m_phoneTextField = PartnerApplicationParts::createTextField(
        QRectF(23, 188, 274, 44), QStringLiteral("请输入您的联系电话"), QStringLiteral("zazAzozuv_common_contactPhone.png"), content);
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    connect(m_phoneTextField, &TextField::beganEditing, this, [this] { scrollTo(102); });
    PartnerApplicationParts::createHintLabel(PartnerApplicationParts::mobileHint(), QRectF(20, 242, 280, 40), content)
        ->setObjectName(QStringLiteral("phoneExplainLabel"));
    m_textView = PartnerApplicationParts::createDescriptionBox(kDescriptionBox, content);
    m_textView->setPlaceholder(PartnerApplicationParts::descriptionPlaceholder(), QColor(186, 184, 236));
    m_textView->setDelegate(this);
    m_applyButton = PartnerApplicationParts::createApplyButton(QStringLiteral("申请"), QRectF(20, 410, 280, 35), 17, 5, content);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    connect(m_applyButton, &Button::clicked, this, [this] { applyJoinCircle(); });
}

void ApplyForJoinTheCircleViewController::textViewDidBeginEditing(TextView*)
{
    const int bottom = int(kDescriptionBox.bottom());
    scrollTo(ScreenProfile::isFourInch() ? bottom - 200 : bottom - 120);
}

void ApplyForJoinTheCircleViewController::applyJoinCircle()
{
    PartnerApplication::Fields fields;
    fields.clubName = m_accountTextField->text();
    fields.name = m_namedTextField->text();
    fields.tel = m_phoneTextField->text();
    // The placeholder is no description: an untouched box holds no text.
    fields.content = m_textView->text();
    QPointer<ApplyForJoinTheCircleViewController> self(this);
    send(fields, [self](const QVariantMap& record, const QVariantMap&) {
        if (self)
            emit self->applicationAccepted(record);
    });
}
