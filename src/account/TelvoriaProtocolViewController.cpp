#include "account/TelvoriaProtocolViewController.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollAreaDragging.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/PageBackground.h"

#include <QTextEdit>

TelvoriaProtocolViewController::TelvoriaProtocolViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("TelvoriaProtocolViewController"));
    setTitle(QStringLiteral("Telvoria协议"));
    PageBackground::fill(this);
}

void TelvoriaProtocolViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    m_textView = new QTextEdit(this);
    m_textView->setObjectName(QStringLiteral("protocolTextView"));
    m_textView->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_textView->setPlainText(protocolText());
    QFont font = m_textView->font();
    font.setPixelSize(16);
    m_textView->setFont(font);
    m_textView->setReadOnly(true);
    m_textView->setTextInteractionFlags(Qt::NoTextInteraction);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: black; }"));
    m_textView->viewport()->setAutoFillBackground(false);
    // A finger drags the statement; there are no scroll bars.
    ScrollAreaDragging::attach(m_textView);
    m_textView->show();
}

void TelvoriaProtocolViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}

QString TelvoriaProtocolViewController::protocolText()
{
    return QStringLiteral(
        "       智能人体秤是由智能健康设备、手机客户端和云端健康分析服务共同组成的个人及家庭健康管理服务。Quenvar健康科技有限公司（以下简称“Quenvar”）作为本应用的所有者，十分重视并尽力保护您在使用本服务过程中的个人信息与网络隐私。\n"
        "\n"
        "       请您在注册及使用本服务之前仔细阅读本隐私权声明。使用本服务即表示您已阅读并同意本声明的全部内容。本声明可能会不时更新，更新后的内容将在应用内公布，请您留意。\n"
        "\n"
        "１、如何收集数据。我们所收集的信息分为两类\n"
        "\n"
        "       •您在注册和完善资料时主动提供的信息，包括会员昵称、生日、身高、体重、性别、腰围、臀围以及您为家庭成员填写的类似资料。\n"
        "\n"
        "       •您在使用本服务过程中由系统自动记录的信息，包括所使用的设备型号、测量时间、测量结果以及应用的使用记录等。\n"
        "\n"
        "２、个人信息的使用\n"
        "       我们收集上述信息，仅用于向您及您的家人提供身体成分分析和健康管理服务，具体包括：\n"
        "       (1)计算并展示您的体脂率、肌肉量、基础代谢等身体指标及其变化趋势；\n"
        "       (2)根据您的测量结果提供健康建议、健身计划和饮食参考；\n"
        "       (3)在去除可识别个人身份的内容后，用于统计分析，以改进智能人体秤的产品与服务。\n"
        "\n"
        "３、个人信息的共享和披露\n"
        "       未经您的同意，Quenvar不会向任何第三方出售、出租或以其他方式提供您的个人信息。\n"
        "       在以下情形下，我们可能会共享或披露您的个人信息：\n"
        "       (1)事先获得您的明确授权；\n"
        "       (2)您主动将测量数据同步至第三方健康平台或分享至社交平台；\n"
        "       (3)您授权的家人或好友查看您允许其查看的数据；\n"
        "       (4)根据法律法规的规定，或应司法机关、行政机关的要求；\n"
        "       (5)为维护Quenvar及其用户的合法权益所必需；\n"
        "       (6)其他符合法律法规规定的情形。\n"
        "\n"
        "４、用户权利\n"
        "       您可以随时在应用中查看、修改您的个人资料和家庭成员资料，也可以删除历史测量记录；如需注销账号，可通过应用内的意见反馈与Quenvar联系。\n"
        "\n"
        "５、信息安全\n"
        "       我们采用合理可行的技术和管理措施保护您的个人信息，防止其遭到未经授权的访问、使用、修改或泄露。但请您理解，互联网环境并非绝对安全，请妥善保管您的账号和密码。\n"
        "\n"
        "６、免责\n"
        "       在下列情况下，Quenvar不承担因此产生的责任：\n"
        "       (1)因您将账号或密码告知他人，或与他人共用手机而导致的个人信息泄露；\n"
        "       (2)因黑客攻击、计算机病毒侵入等不可抗力造成的服务中断或信息泄露；\n"
        "       (3)因第三方平台的原因导致的个人信息泄露；\n"
        "       (4)本服务提供的测量结果和健康建议仅供参考，不能代替医生的诊断和治疗。\n"
        "\n"
        "7、 本隐私权声明的修改及解释\n"
        "       我们可能根据智能人体秤服务的发展对本声明进行修改，修改后的声明一经公布即生效。Quenvar健康科技有限公司在法律允许的范围内保留对本声明的修改权和解释权。");
}
