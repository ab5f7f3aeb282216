#include "SubmissionFormFixture.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClient.h"
#include "app/AppDelegate.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/ScreenProfile.h"
#include "store/QuenvarDB.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/Ui.h"

#include <QJsonDocument>
#include <QTest>

void SubmissionFormFixture::SetUp()
{
    ASSERT_TRUE(data.isValid());
    server = std::make_unique<DevServer>(data.path());
    server->log().setSink([this](const QString& line) { log.append(line); });
    QString error;
    port = server->start(0, &error);
    ASSERT_NE(port, 0) << error.toStdString();
    AppSettings::set(QStringLiteral("api"), QStringLiteral("http://127.0.0.1:%1/api/").arg(port));
    AppSettings::set(QStringLiteral("cloud-upload"), QStringLiteral("http://127.0.0.1:%1/upload").arg(port));
    QuenvarDB().createDataBase();
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    signUp();
}

void SubmissionFormFixture::TearDown()
{
    ScreenProfile::setHeight(568);
}

void SubmissionFormFixture::signUp(const QString& sessionKey)
{
    if (account.isEmpty()) {
        ClientCompletionRecorder registration;
        QuenvarClient::sharedClient()->Register(
            {{"user_name", phone}, {"password", password}, {"account_name", QStringLiteral("小食")},
             {"birthday", "1990-05-06"}, {"height", "170"}, {"gender", "1"}, {"waistline", "80"}, {"hip", "90"}},
            registration.block());
        ASSERT_TRUE(registration.wait());
        ASSERT_FALSE(registration.error()) << registration.error()->domain().toStdString();
        account = registration.result().toMap().value(QStringLiteral("user")).toMap();
        ASSERT_FALSE(account.isEmpty());
    }
    QVariantMap kept = account;
    if (!sessionKey.isEmpty())
        kept.insert(QStringLiteral("terminal_user_session_key"), sessionKey);
    SignedInAccountStore::store(kept, {});
}

void SubmissionFormFixture::signInElsewhere()
{
    const QByteArray body = QByteArray("login=") + phone + "&password=" + password;
    const ApiReply reply = server->answer("POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded", body);
    ASSERT_TRUE(reply.isSuccess()) << reply.message().toStdString();
}

void SubmissionFormFixture::breakCloudStore()
{
    AppSettings::set(QStringLiteral("cloud-upload"), QStringLiteral("http://127.0.0.1:%1/nowhere").arg(port));
}

void SubmissionFormFixture::open(ViewController* screen, int height)
{
    ScreenProfile::setHeight(height);
    stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
    window.setRootViewController(stack);
    window.show();
    stack->pushViewController(screen, false);
    TestUi::settle();
}

ViewController* SubmissionFormFixture::topScreen() const
{
    return stack ? stack->topViewController() : nullptr;
}

QStringList SubmissionFormFixture::requestsTo(const QString& pathPart) const
{
    QStringList matching;
    for (const QString& line : log) {
        if (!line.startsWith(QLatin1Char(' ')) && line.contains(pathPart))
            matching.append(line);
    }
    return matching;
}

QVariantList SubmissionFormFixture::submissions() const
{
    QVariantList rows;
    DevServerDatabase database(data.path());
    QString error;
    if (!database.open(&error))
        return rows;
    for (const QVariantMap& row : database.rows(
             QStringLiteral("SELECT id, kind, history_id, entry FROM library_submissions ORDER BY id"))) {
        QVariantMap kept = row;
        kept.insert(QStringLiteral("entry"),
                    QJsonDocument::fromJson(row.value(QStringLiteral("entry")).toByteArray()).toVariant());
        rows.append(kept);
    }
    return rows;
}

QString SubmissionFormFixture::takeAlert()
{
    TestUi::settle();
    const QString message = TestUi::alertMessage();
    if (!message.isEmpty()) {
        TestUi::answerAlert(0);
        TestUi::settle();
    }
    return message;
}
