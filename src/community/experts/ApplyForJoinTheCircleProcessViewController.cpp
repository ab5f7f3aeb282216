#include "community/experts/ApplyForJoinTheCircleProcessViewController.h"

#include "community/experts/ApplicationStepBand.h"
#include "community/experts/PartnerApplicationParts.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"

ApplyForJoinTheCircleProcessViewController::ApplyForJoinTheCircleProcessViewController(QWidget* parent)
    : PartnerApplicationPage(PartnerApplication::Kind::Institution, parent)
{
    setObjectName(QStringLiteral("ApplyForJoinTheCircleProcessViewController"));
}

TextField* ApplyForJoinTheCircleProcessViewController::addRow(int y, const QString& icon, const QString& text, const char* name)
{
    TextField* field = PartnerApplicationParts::createTextField(QRectF(23, y, 274, 44), QString(), icon,
                                                                scrollView()->contentView());
    field->setObjectName(QString::fromLatin1(name));
    field->setText(text);
    return field;
}

void ApplyForJoinTheCircleProcessViewController::viewDidLoad()
{
    PartnerApplicationPage::viewDidLoad();
    const bool refused = PartnerApplication::isRefused(m_applyInfo);
    const bool fourInch = ScreenProfile::isFourInch();
    addScrollView(!fourInch && refused ? QSize(320, 560) : size());
    addTheApplicationProcess();
    const int g = fourInch ? 20 : 15;
    m_accountTextField = addRow(95, QStringLiteral("zazAzozuv_common_nameOfInstitution.png"),
                                ServerValueReader::textFrom(m_applyInfo, "club_name"), "accountTextField");
    m_namedTextField = addRow(139 + g, QStringLiteral("register_account.png"), ServerValueReader::textFrom(m_applyInfo, "name"),
                              "namedTextField");
    m_phoneTextField = addRow(183 + 2 * g, QStringLiteral("zazAzozuv_common_contactPhone.png"),
                              ServerValueReader::textFrom(m_applyInfo, "tel"), "phoneTextField");
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    const int phoneBottom = 183 + 2 * g + 44;
    connect(m_phoneTextField, &TextField::beganEditing, this,
            [this, phoneBottom, fourInch] { scrollTo(phoneBottom - (fourInch ? 230 : 150)); });
    m_descriptionBox = QRect(23, 242 + 2 * g, 274, 90);
    m_textView = PartnerApplicationParts::createDescriptionBox(m_descriptionBox, scrollView()->contentView());
    m_textView->setFont(AppFont::font(12));
    m_textView->setText(ServerValueReader::textFrom(m_applyInfo, "content"));
    m_textView->setDelegate(this);
    setEditable(refused);
    if (!refused)
        return;
    m_reApplyButton = PartnerApplicationParts::createApplyButton(
        QStringLiteral("重新申请"), QRectF(20, m_descriptionBox.y() + m_descriptionBox.height() + 30, 280, 35), 16, 8,
        scrollView()->contentView());
    m_reApplyButton->setObjectName(QStringLiteral("reApplyButton"));
    connect(m_reApplyButton, &Button::clicked, this, [this] { reApplyJoinCircle(); });
}

void ApplyForJoinTheCircleProcessViewController::addTheApplicationProcess()
{
    delete m_processBackView;
    m_processBackView = new ApplicationStepBand(PartnerApplication::checkStatus(m_applyInfo), scrollView()->contentView());
    m_processBackView->show();
}

void ApplyForJoinTheCircleProcessViewController::setEditable(bool editable)
{
    for (TextField* field : {m_accountTextField, m_namedTextField, m_phoneTextField})
        field->setEnabled(editable);
    m_textView->setReadOnly(!editable);
}

void ApplyForJoinTheCircleProcessViewController::textViewDidBeginEditing(TextView*)
{
    const int bottom = m_descriptionBox.y() + m_descriptionBox.height();
    scrollTo(ScreenProfile::isFourInch() ? bottom - 200 : bottom - 120);
}

void ApplyForJoinTheCircleProcessViewController::reApplyJoinCircle()
{
    PartnerApplication::Fields fields;
    fields.clubName = m_accountTextField->text();
    fields.name = m_namedTextField->text();
    fields.tel = m_phoneTextField->text();
    fields.content = m_textView->text();
    QPointer<ApplyForJoinTheCircleProcessViewController> self(this);
    send(fields, [self](const QVariantMap& record, const QVariantMap& reply) {
        if (!self)
            return;
        self->m_applyInfo = reply;
        self->addTheApplicationProcess();
        self->setEditable(false);
        if (self->m_reApplyButton)
            self->m_reApplyButton->hide();
        emit self->applicationAccepted(record);
    });
}
