#include "account/VerificationCodeFlow.h"

#include "account/AccountTexts.h"
#include "account/IdentifyingCodeTool.h"
#include "api/QuenvarClient.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ViewController.h"
#include "platform/sdk/SmsCodeClient.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QString kZone = QStringLiteral("86");
const QString kLimitMessage = QStringLiteral("短信发送太频繁，若短信还未收到，请联系客服！");
const QString kOfflineMessage = QStringLiteral("无网络连接，请先打开网络！");
const QString kSmsFailedMessage = QStringLiteral("验证码发送失败，请重试！");
const QString kRetryTitle = QStringLiteral("重新获取");
const QString kSecondsFormat = QStringLiteral("%ld秒");
const QColor kVerifiedBackground(170, 170, 170);  // the platform's light grey

VerificationCodeFlow::Timings& currentTimings()
{
    static VerificationCodeFlow::Timings timings;
    return timings;
}

std::function<quint32()>& randomSource()
{
    static std::function<quint32()> source;
    return source;
}

quint32 nextRandom()
{
    return randomSource() ? randomSource()() : QRandomGenerator::system()->generate();
}

// The screens whose texts are written in rather than looked up in the string tables.
VerificationCodeFlow::Style writtenInTextStyle(const QString& sendType, const QString& invalidAccountMessage)
{
    VerificationCodeFlow::Style style;
    style.sendType = sendType;
    style.emptyAccountMessage = QStringLiteral("请先输入账号！");
    style.invalidAccountMessage = invalidAccountMessage;
    style.sdkCountdownFormat = kSecondsFormat;
    style.localCountdownFormat = kSecondsFormat;
    style.tickFormat = kSecondsFormat;
    style.retryTitle = kRetryTitle;
    style.localOfflineMessage = kOfflineMessage;
    return style;
}

} // namespace

VerificationCodeFlow::Style VerificationCodeFlow::passwordResetStyle()
{
    Style style = writtenInTextStyle(QStringLiteral("0"), QStringLiteral("请输入正确的账号！"));
    style.acceptsEmail = true;
    style.serverChecksCode = true;
    return style;
}

VerificationCodeFlow::Style VerificationCodeFlow::familyMemberStyle()
{
    Style style;
    style.sendType = QStringLiteral("1");
    style.invalidAccountMessage = AccountTexts::text(QStringLiteral("BRegisterViewController_errorphone"));
    style.sdkCountdownFormat = AccountTexts::text(QStringLiteral("RegisterViewController_seconds"));
    style.localCountdownFormat = AccountTexts::text(QStringLiteral("BRegisterViewController_codetime"));
    style.tickFormat = style.localCountdownFormat;
    style.retryTitle = AccountTexts::text(QStringLiteral("BRegisterViewController_getAgain"));
    style.localOfflineMessage = AccountTexts::text(QStringLiteral("noNetWork"));
    style.showsLocalRefusalAsSent = true;
    return style;
}

VerificationCodeFlow::Style VerificationCodeFlow::qqPhoneBindingStyle()
{
    return writtenInTextStyle(QStringLiteral("1"), QStringLiteral("请输入正确的手机号码！"));
}

VerificationCodeFlow::Style VerificationCodeFlow::qqProfileStyle()
{
    Style style = qqPhoneBindingStyle();
    style.emptyAccountMessage = QStringLiteral("请先输入手机号码！");
    return style;
}

VerificationCodeFlow::Style VerificationCodeFlow::registrationStyle()
{
    Style style;
    style.sendType = QStringLiteral("1");
    style.invalidAccountMessage = AccountTexts::text(QStringLiteral("RegisterViewController_errorPhoneNum"));
    style.sdkCountdownFormat = AccountTexts::text(QStringLiteral("RegisterViewController_seconds"));
    style.localCountdownFormat = style.sdkCountdownFormat;
    style.tickFormat = style.sdkCountdownFormat;
    style.retryTitle = AccountTexts::text(QStringLiteral("RegisterViewController_getAgain"));
    style.localOfflineMessage = AccountTexts::text(QStringLiteral("noNetWork"));
    return style;
}

VerificationCodeFlow::Timings VerificationCodeFlow::timings()
{
    return currentTimings();
}

void VerificationCodeFlow::setTimings(const Timings& timings)
{
    currentTimings() = timings;
}

void VerificationCodeFlow::setRandomSource(std::function<quint32()> source)
{
    randomSource() = std::move(source);
}

QString VerificationCodeFlow::idleTitle()
{
    return QStringLiteral("获取验证码");
}

QString VerificationCodeFlow::sendingTitle()
{
    return QStringLiteral("正在发送...");
}

VerificationCodeFlow::VerificationCodeFlow(const Style& style, ViewController* page, QLineEdit* accountField,
                                           QLineEdit* codeField, Button* codeButton, ImageView* mark)
    : QObject(page), m_style(style), m_page(page), m_accountField(accountField), m_codeField(codeField),
      m_codeButton(codeButton), m_mark(mark), m_timer(new QTimer(this)), m_getMobCodeTimer(new QTimer(this)),
      m_sendDelayTimer(new QTimer(this))
{
    const Timings t = timings();
    m_timer->setInterval(t.tickMilliseconds);
    m_getMobCodeTimer->setSingleShot(true);
    m_getMobCodeTimer->setInterval(t.smsWaitMilliseconds);
    m_sendDelayTimer->setSingleShot(true);
    m_sendDelayTimer->setInterval(t.sendDelayMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &VerificationCodeFlow::tickDown);
    connect(m_getMobCodeTimer, &QTimer::timeout, this, &VerificationCodeFlow::getMobCodeTimeOut);
    connect(m_sendDelayTimer, &QTimer::timeout, this, &VerificationCodeFlow::requestForIdentifyingCode);

    if (m_codeButton)
        connect(m_codeButton, &QAbstractButton::clicked, this, &VerificationCodeFlow::getVerificationCodeClicked);
    if (m_codeField)
        connect(m_codeField, &QLineEdit::textEdited, this, &VerificationCodeFlow::identifyCodeChange);
}

bool VerificationCodeFlow::isValidateEmail(const QString& text)
{
    static const QRegularExpression email(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return email.match(text).hasMatch();
}

bool VerificationCodeFlow::acceptsCode(const QString& typedCode, const QString& account) const
{
    if (m_style.serverChecksCode)
        return !m_codeNumber.isEmpty() && account == m_codeNumber && typedCode.size() == 4;
    return !m_smscode.isNull() && typedCode == m_smscode && account == m_codeNumber;
}

void VerificationCodeFlow::getVerificationCodeClicked()
{
    if (isBusy() || !m_accountField)
        return;
    const QString account = m_accountField->text();
    if (!m_style.emptyAccountMessage.isEmpty() && account.isEmpty()) {
        CommonHelp::alertWithMessage(m_style.emptyAccountMessage);
        return;
    }
    const bool email = m_style.acceptsEmail && isValidateEmail(account);
    if (!email && !QuenvarUserDefault::isMobileNumber(account)) {
        CommonHelp::alertWithMessage(m_style.invalidAccountMessage);
        return;
    }
    if (!email && !IdentifyingCodeTool::verifyCanSendWithPhone(account)) {
        CommonHelp::alertWithMessage(kLimitMessage);
        return;
    }

    m_savedGetCodeNumber = account;
    setButton(sendingTitle(), false);
    if (m_sendIdentifyCodeCount != 0 || email || m_style.serverChecksCode) {
        m_sendIdentifyCodeCount = m_sendIdentifyCodeCount != 0 ? m_sendIdentifyCodeCount + 1 : 2;
        m_sendDelayTimer->start();
        return;
    }
    requestApproval(account);
}

void VerificationCodeFlow::requestApproval(const QString& account)
{
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(kOfflineMessage);
        setButton(idleTitle(), true);
        return;
    }
    setBusy(true);
    QPointer<VerificationCodeFlow> self(this);
    const QVariantMap params{{QStringLiteral("login"), account},
                             {QStringLiteral("mob_type"), QStringLiteral("1")},
                             {QStringLiteral("send_type"), m_style.sendType}};
    QuenvarClient::sharedClient()->SendMessage(params, [self, account](const QVariant&, const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (error) {
            CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
            self->setButton(idleTitle(), true);
        } else {
            self->m_sendIdentifyCodeCount = 1;
            self->sendBySms(account);
        }
        self->setBusy(false);
    });
}

void VerificationCodeFlow::sendBySms(const QString& phone)
{
    m_getMobCodeTimeOut = true;
    m_getMobCodeTimer->start();
    QPointer<VerificationCodeFlow> self(this);
    SmsCodeClient::getVerificationCodeBySMSWithPhone(phone, kZone, [self, phone](const std::optional<QString>& error) {
        if (!self)
            return;
        self->m_getMobCodeTimeOut = false;
        if (error) {
            CommonHelp::alertWithMessage(kSmsFailedMessage);
            self->setButton(self->m_style.retryTitle, true);
            return;
        }
        IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(phone);
        self->startCountdown(self->m_style.sdkCountdownFormat);
    });
}

void VerificationCodeFlow::getMobCodeTimeOut()
{
    if (m_getMobCodeTimeOut)
        setButton(m_style.retryTitle, true);
}

void VerificationCodeFlow::requestForIdentifyingCode()
{
    const QString number = m_savedGetCodeNumber;
    if (m_style.serverChecksCode) {
        // The server makes the code: here only the number it goes to is kept.
        m_smscodeActual = m_smscode;
        m_codeNumberActual = m_codeNumber;
        m_codeNumber = number;
    } else {
        getRandomNumber(0, 9999);
    }
    const QString serverType = m_sendIdentifyCodeCount % 2 != 0 ? QStringLiteral("0") : QStringLiteral("1");

    if (!QuenvarClient::isReachable()) {
        // Nothing went out: the code sent before (if any) is still the one the user holds.
        restorePreviousCode();
        CommonHelp::alertWithMessage(m_style.localOfflineMessage);
        stopCountdown();
        setButton(m_style.retryTitle, true);
        return;
    }

    setBusy(true);
    QPointer<VerificationCodeFlow> self(this);
    QVariantMap params{{QStringLiteral("login"), number},
                       {QStringLiteral("server_type"), serverType},
                       {QStringLiteral("send_type"), m_style.sendType}};
    if (!m_style.serverChecksCode)
        params.insert(QStringLiteral("code"), m_smscode);
    QuenvarClient::sharedClient()->SendMessage(params, [self, number](const QVariant&, const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (!error) {
            IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(number);
            self->startCountdown(self->m_style.localCountdownFormat);
            self->setBusy(false);
            return;
        }
        self->restorePreviousCode();
        if (self->m_style.showsLocalRefusalAsSent) {
            CommonHelp::alertWithMessage(ServerErrorText::domain(error));
        } else if (ServerErrorText::isSessionKicked(error)) {
            SignInScreenRoute::signOutAfterSessionKicked(self->m_page);
            return;
        } else {
            CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
        }
        self->stopCountdown();
        self->setButton(self->m_style.retryTitle, true);
        self->setBusy(false);
    });
}

QString VerificationCodeFlow::getRandomNumber(int from, int to)
{
    m_smscodeActual = m_smscode;
    m_codeNumberActual = m_codeNumber;
    const quint32 span = static_cast<quint32>(qint64(to) - from + 1);
    const qint64 value = from + static_cast<qint64>(nextRandom() % span);
    QString code = QString::number(value);
    if (code.size() < 4)
        code = code.rightJustified(4, QLatin1Char('0'));
    m_smscode = code;
    m_codeNumber = m_savedGetCodeNumber;
    return code;
}

void VerificationCodeFlow::restorePreviousCode()
{
    m_smscode = m_smscodeActual;
    m_codeNumber = m_codeNumberActual;
}

void VerificationCodeFlow::startCountdown(const QString& format)
{
    // One countdown at a time: a second one would tick twice a second.
    m_timer->stop();
    m_labelCurrentTimeTitle = 60;
    if (m_codeButton)
        m_codeButton->setTitle(AccountTexts::fillSeconds(format, m_labelCurrentTimeTitle));
    m_timer->start();
}

void VerificationCodeFlow::stopCountdown()
{
    m_timer->stop();
}

void VerificationCodeFlow::tickDown()
{
    --m_labelCurrentTimeTitle;
    if (m_labelCurrentTimeTitle >= 0) {
        if (m_codeButton)
            m_codeButton->setTitle(AccountTexts::fillSeconds(m_style.tickFormat, m_labelCurrentTimeTitle));
        return;
    }
    stopCountdown();
    setButton(m_style.retryTitle, true);
}

void VerificationCodeFlow::identifyCodeChange()
{
    if (!m_codeField)
        return;
    const QString code = m_codeField->text();
    if (code.size() != 4 || m_style.serverChecksCode) {
        m_codeField->setEnabled(true);
        return;
    }
    m_codeField->setEnabled(false);

    if (m_sendIdentifyCodeCount == 1) {
        QPointer<VerificationCodeFlow> self(this);
        SmsCodeClient::commitVerificationCode(code, [self, code](int state) {
            if (!self)
                return;
            const QString account = self->m_accountField ? self->m_accountField->text() : QString();
            if (state == SmsCodeClient::stateAccepted && account == self->m_savedGetCodeNumber) {
                self->m_smscode = code;
                self->m_codeNumber = self->m_savedGetCodeNumber;
                self->showVerified();
                QVariantMap record{{QStringLiteral("send_type"), self->m_style.sendType},
                                   {QStringLiteral("code"), code},
                                   {QStringLiteral("login"), account}};
                QuenvarClient::sharedClient()->saveMobComSms(record, [](const QVariant&, const std::optional<ClientError>&) {});
            } else {
                self->showMark(Mark::Wrong);
                if (self->m_codeField)
                    self->m_codeField->setEnabled(true);
            }
        });
        return;
    }
    if (m_sendIdentifyCodeCount < 1) {
        m_codeField->setEnabled(true);
        return;
    }
    if (acceptsCode(code, m_accountField ? m_accountField->text() : QString())) {
        showVerified();
    } else {
        showMark(Mark::Wrong);
        m_codeField->setEnabled(true);
    }
}

void VerificationCodeFlow::showVerified()
{
    m_verified = true;
    stopCountdown();
    showMark(Mark::Correct);
    if (m_accountField)
        m_accountField->setEnabled(false);
    if (m_codeButton) {
        setButton(idleTitle(), false);
        m_codeButton->setBackgroundColor(kVerifiedBackground);
    }
}

void VerificationCodeFlow::setButton(const QString& title, bool enabled)
{
    if (!m_codeButton)
        return;
    m_codeButton->setTitle(title);
    m_codeButton->setEnabled(enabled);
}

void VerificationCodeFlow::showMark(Mark mark)
{
    m_markState = mark;
    if (!m_mark)
        return;
    if (mark == Mark::None)
        m_mark->setImage(QImage());
    else
        m_mark->setImage(ImageLibrary::imageNamed(mark == Mark::Correct ? QStringLiteral("common_identifyCodeVerifyCorrect.png")
                                                                        : QStringLiteral("common_identifyCodeVerifyWrong.png")));
}
