// Someone guesses the owner's password at the dev server program while he is signed out: his
// own phone, which registered the account, signs in at once with his password, while a phone
// that never signed in to the account is told to wait, in the server's words.
#include "SignInFormFilling.h"
#include "SignedInAppRoad.h"

#include "api/DeviceTokens.h"
#include "app/MainViewController.h"

#include "support/Ui.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

namespace {

const QString kPhone = QStringLiteral("13600136091");
const QString kPassword = QStringLiteral("pass-9191");

// One sign-in as a script sends it, with no device token: the reply's envelope.
QByteArray guess(quint16 port, const QString& password)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return {};
    const QByteArray body = "login=" + QUrl::toPercentEncoding(kPhone) + "&password=" + QUrl::toPercentEncoding(password);
    socket.write("POST /api/v5/users/sign_in.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray reply;
    while (socket.waitForReadyRead(5000) || socket.bytesAvailable() > 0)
        reply += socket.readAll();
    return reply.mid(reply.indexOf("\r\n\r\n") + 4);
}

// The seconds a refusal tells the guesser to wait; 0 when it is no such refusal.
int secondsToWait(const QByteArray& envelope)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("请(\\d+)秒后再试")).match(QString::fromUtf8(envelope));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

class GuessedPasswordRoadTest : public SignedInAppRoad
{
public:
    void SetUp() override { launchNewPhoneBesideTheScale(); }
};

TEST_F(GuessedPasswordRoadTest, TheOwnersPhoneSignsInWhileGuessesMakeANewPhoneWait)
{
    registerInTheApp(kPhone, kPassword, QStringLiteral("老吴"));
    if (HasFatalFailure())
        return;
    signOut();
    if (HasFatalFailure())
        return;

    // Wrong passwords, back to back, until the server makes the login wait four seconds.
    int wait = 0;
    for (int attempt = 0; attempt < 2000 && wait < 4; ++attempt) {
        const QByteArray answer = guess(server->port(), QStringLiteral("guess-%1").arg(attempt));
        ASSERT_FALSE(answer.isEmpty());
        wait = std::max(wait, secondsToWait(answer));
        QTest::qWait(20);
    }
    ASSERT_GE(wait, 4);

    // A new phone: nothing kept of the account. The server's words are shown.
    const QString tokens = DeviceTokens::path();
    ASSERT_TRUE(QFile::rename(tokens, tokens + QStringLiteral(".owners")));
    signInOnTheScreen(kPhone, kPassword);
    ASSERT_TRUE(waitUntil([] { return !TestUi::alertMessage().isEmpty(); }));
    EXPECT_TRUE(TestUi::alertMessage().startsWith(QStringLiteral("密码错误次数过多，请"))) << TestUi::alertMessage().toStdString();
    EXPECT_EQ(MainViewController::shownContainer(), nullptr);
    TestUi::dismissAlerts();
    TestUi::settle();

    // The owner's phone.
    ASSERT_TRUE(QFile::remove(tokens) || !QFile::exists(tokens));
    ASSERT_TRUE(QFile::rename(tokens + QStringLiteral(".owners"), tokens));
    signInOnTheScreen(kPhone, kPassword);
    EXPECT_TRUE(waitUntil([] {
        MainViewController* shown = MainViewController::shownContainer();
        return shown && shown->isVisible();
    })) << TestUi::alertMessage().toStdString();
}

} // namespace
