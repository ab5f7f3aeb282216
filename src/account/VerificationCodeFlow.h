#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Button;
class ImageView;
class QLineEdit;
class QTimer;
class ViewController;

// The verification-code row of a credentials page: asking for a code for the account field's
// number, the countdown on the code button, and checking the typed code as soon as it has four
// characters. The first request the server approves is texted by the SMS-code client, which
// also checks the typed code; every later one sends a code made here through the server. A
// password reset is different: its code is made, texted and checked by the server alone, so
// that nobody can reset an account with a code he chose; the row only asks for it.
// Codes are limited per phone (IdentifyingCodeTool). A code is only ever good for the number it
// was asked for: it is sent to the number that passed the checks, and accepted only while the
// account field holds that number. The page shares the busy count for its own request.
class VerificationCodeFlow : public QObject
{
    Q_OBJECT
public:
    // What differs between the pages that run the flow.
    struct Style {
        QString sendType;                // "send_type" of every request
        bool acceptsEmail = false;       // e-mail accounts get codes made here, without limit
        QString emptyAccountMessage;     // none: an empty account fails the number test
        QString invalidAccountMessage;
        QString sdkCountdownFormat;      // first countdown text after a texted code
        QString localCountdownFormat;    // first countdown text after a code sent by the server
        QString tickFormat;
        QString retryTitle;
        QString localOfflineMessage;
        bool showsLocalRefusalAsSent = false;  // the server's text as it comes, even a kicked session
        bool serverChecksCode = false;   // the server makes and checks every code: none is judged here
    };
    static Style passwordResetStyle();
    static Style familyMemberStyle();
    static Style qqPhoneBindingStyle();
    static Style qqProfileStyle();
    static Style registrationStyle();

    struct Timings {
        int sendDelayMilliseconds = 1000;  // from a later tap to the server-sent request
        int tickMilliseconds = 1000;
        int smsWaitMilliseconds = 15000;   // how long the texted code's send is waited for
    };
    static Timings timings();
    static void setTimings(const Timings& timings);
    // Unsigned 32-bit random numbers for the codes made here; empty restores the system's.
    static void setRandomSource(std::function<quint32()> source);

    enum class Mark { None, Correct, Wrong };

    // The widgets belong to the page, which owns the flow too.
    VerificationCodeFlow(const Style& style, ViewController* page, QLineEdit* accountField, QLineEdit* codeField,
                         Button* codeButton, ImageView* mark);

    // A server request of the page is in flight: the code button and the page's confirm wait.
    bool isBusy() const { return m_requestFromServerCount > 0; }
    void setBusy(bool busy) { m_requestFromServerCount = busy ? 1 : 0; }

    // A code the confirm step may take: the expected one, typed for the number it was made for
    // (where the server checks codes: four characters typed for the number a code was sent to).
    bool acceptsCode(const QString& typedCode, const QString& account) const;

    // The steps, as the button, the timers and the code field run them.
    void getVerificationCodeClicked();
    void requestForIdentifyingCode();
    QString getRandomNumber(int from, int to);
    void getMobCodeTimeOut();
    void tickDown();
    void identifyCodeChange();
    static bool isValidateEmail(const QString& text);

    int sendIdentifyCodeCount() const { return m_sendIdentifyCodeCount; }
    QString savedGetCodeNumber() const { return m_savedGetCodeNumber; }
    QString smscode() const { return m_smscode; }
    // The number the accepted code was made for.
    QString codeNumber() const { return m_codeNumber; }
    qint64 secondsLeft() const { return m_labelCurrentTimeTitle; }
    bool isWaitingForSms() const { return m_getMobCodeTimeOut; }
    bool isVerified() const { return m_verified; }
    Mark mark() const { return m_markState; }
    QTimer* countdownTimer() const { return m_timer; }
    QTimer* smsWaitTimer() const { return m_getMobCodeTimer; }
    QTimer* sendDelayTimer() const { return m_sendDelayTimer; }

    static QString idleTitle();     // "获取验证码"
    static QString sendingTitle();  // "正在发送..."

private:
    void requestApproval(const QString& account);
    void sendBySms(const QString& phone);
    void startCountdown(const QString& format);
    void stopCountdown();
    void setButton(const QString& title, bool enabled);
    void showMark(Mark mark);
    void showVerified();
    void restorePreviousCode();

    Style m_style;
    QPointer<ViewController> m_page;
    QPointer<QLineEdit> m_accountField;
    QPointer<QLineEdit> m_codeField;
    QPointer<Button> m_codeButton;
    QPointer<ImageView> m_mark;

    int m_requestFromServerCount = 0;
    int m_sendIdentifyCodeCount = 0;
    QString m_savedGetCodeNumber;
    QString m_smscode;
    QString m_smscodeActual;
    // The numbers the expected and the previous code were made for.
    QString m_codeNumber;
    QString m_codeNumberActual;
    qint64 m_labelCurrentTimeTitle = 0;
    bool m_getMobCodeTimeOut = false;
    bool m_verified = false;
    Mark m_markState = Mark::None;
    QTimer* m_timer;
    QTimer* m_getMobCodeTimer;
    QTimer* m_sendDelayTimer;
};
