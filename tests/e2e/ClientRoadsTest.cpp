// The app's own client roads against the dev server program: the multipart sign-up with a head
// image, the cloud upload road, a measurement uploaded and read back as the newest, the resend of
// measurements saved offline, and the service tab's requests for the history, the 21-day plan and
// the diet diary.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"
#include "ServerWeighing.h"

#include "account/SignedInAccountStore.h"
#include "api/CloudUploadRoad.h"
#include "api/HeadImageFile.h"
#include "api/QuenvarClient.h"
#include "measure/MeasurementUpload.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Window.h"
#include "reports/AnalysisViewController.h"
#include "store/DBData.h"
#include "store/QuenvarDB.h"
#include "ui/CommonHelp.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class ClientRoadsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        AppSettings::set(QStringLiteral("cloud-upload"), server->uploadUrl());
        QuenvarDB().createDataBase();
    }

    // Fetches a URL the server handed out.
    static QByteArray fetch(const QString& url)
    {
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000))
            return {};
        const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        reply->deleteLater();
        return body;
    }

    // Signs up with the head image in Documents and keeps the account as the sign-in screen does.
    QVariantMap signUpWithHeadImage(const QByteArray& picture)
    {
        QFile file(HeadImageFile::path());
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(picture);
        file.close();

        const QVariantMap user = signUpOnDevServer({{"user_name", "13800138000"}, {"password", "pw-5678"},
                                                    {"account_name", QStringLiteral("小红")}, {"birthday", "1992-03-04"},
                                                    {"height", "165"}, {"gender", "0"}, {"waistline", "70"},
                                                    {"hip", "88"}, {"avatar_have_flag", "1"}});
        SignedInAccountStore::store(user, {});
        return user;
    }

    // Uploads one weighing of the user on 2024-02-10 and returns it as the server answered.
    QVariantMap uploadMeasurement(const QVariantMap& user)
    {
        return uploadWeighingToServer(QString::number(user.value("id").toLongLong()), "58.3", "24.1");
    }

    static QByteArray png()
    {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 90));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
};

TEST_F(ClientRoadsTest, MultipartSignUpKeepsTheHeadImageTheServerThenServes)
{
    const QByteArray picture = png();
    const QVariantMap user = signUpWithHeadImage(picture);
    const QString avatar = user.value("user_profile").toMap().value("avatar").toString();
    ASSERT_FALSE(avatar.isEmpty());
    EXPECT_EQ(user.value("user_profile").toMap().value("account_name").toString(), QStringLiteral("小红"));
    EXPECT_EQ(fetch(avatar), picture);
}

TEST_F(ClientRoadsTest, CloudUploadRoadStoresThePictureUnderTheHostUrl)
{
    signUpWithHeadImage(png());
    CloudUploadRoad road;
    QString key;
    QString pictureUrl;
    std::optional<ClientError> failure;
    bool done = false;
    QImage picture(320, 320, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    road.uploadSubmissionPicture(QStringLiteral("food"), picture,
                                 [&](const QString& k, const QString& url, const std::optional<ClientError>& error) {
                                     key = k;
                                     pictureUrl = url;
                                     failure = error;
                                     done = true;
                                 });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    ASSERT_FALSE(failure) << failure->domain().toStdString();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_TRUE(pictureUrl.endsWith(key));
    const QImage stored = QImage::fromData(fetch(pictureUrl), "JPEG");
    EXPECT_EQ(stored.size(), QSize(320, 320));
}

TEST_F(ClientRoadsTest, UploadedMeasurementComesBackAsTheNewest)
{
    const QVariantMap user = signUpWithHeadImage(png());
    const QVariantMap answered = uploadMeasurement(user);
    EXPECT_GT(answered.value("data_id").toLongLong(), 0);
    EXPECT_EQ(answered.value("local_updated_at").toString(), QStringLiteral("2024-02-10 08:15:00"));

    ClientCompletionRecorder newest;
    QuenvarClient::sharedClient()->GetMeasurement({{"last", "1"}}, newest.block());
    ASSERT_TRUE(newest.wait());
    ASSERT_FALSE(newest.error()) << newest.error()->domain().toStdString();
    const QVariantMap measurement = newest.result().toMap().value("measurements").toMap();
    EXPECT_EQ(measurement.value("data_id"), answered.value("data_id"));
    EXPECT_EQ(measurement.value("weight").toString(), QStringLiteral("58.3"));
    EXPECT_EQ(measurement.value("mac").toString(), QStringLiteral("C8:FD:19:A1:B2:C3"));
}

// Measurements saved without a network go again together; one row the server will never take
// (its person is not in the account) holds back no other.
TEST_F(ClientRoadsTest, ResendDeliversEveryRowButTheOneTheServerRefuses)
{
    const QVariantMap user = signUpWithHeadImage(png());
    const QString owner = QString::number(user.value("id").toLongLong());
    const auto storeUnsent = [](const QString& localId, const QString& userServerId, const QString& date,
                                const QString& weight) {
        DBData().saveUserData({{"userid", localId}, {"user_serverID", userServerId}, {"date", date},
                               {"weight", weight}, {"bodyfat", "21.0"}, {"serverID", "0"}, {"usertype", "0"}},
                              localId);
    };
    storeUnsent("7", "987654", "2024-02-09 07:00:00", "70.2");
    storeUnsent("1", owner, "2024-02-10 08:15:00", "61.4");

    MeasurementUpload(MeasurementUpload::Screen{}).syncMeasurement();
    ASSERT_TRUE(QTest::qWaitFor([] {
        const MeasurementRows unsent = DBData().WantToUpdateData();
        return unsent.size() == 1 && unsent.front().user_serverID == QLatin1String("987654");
    }, 10000)) << server->log().toStdString();

    ClientCompletionRecorder newest;
    QuenvarClient::sharedClient()->GetMeasurement({{"last", "1"}}, newest.block());
    ASSERT_TRUE(newest.wait());
    ASSERT_FALSE(newest.error()) << newest.error()->domain().toStdString();
    EXPECT_EQ(newest.result().toMap().value("measurements").toMap().value("weight").toString(), QStringLiteral("61.4"));
}

// The service tab of a new account with one uploaded weighing: the history opens with that
// weighing's day, the 21-day plan on its start page with the weighing, the diet diary on today.
TEST_F(ClientRoadsTest, ServiceTabOpensHistoryPlanAndDietFromTheServer)
{
    const QVariantMap user = signUpWithHeadImage(png());
    uploadMeasurement(user);

    Window window;
    auto* tab = new AnalysisViewController;
    window.setRootViewController(new QuenvarBaseUINavigationController(tab));
    window.show();
    TestUi::settle();
    // The tab fetches the newest measurement as it appears; until that ends its buttons answer
    // "please wait", as they would a user who tapped at once.
    QTRY_VERIFY_WITH_TIMEOUT(
        !UserDefaults::standard().boolForKey(QStringLiteral("isGettingCurrentUserLastMeasurement")), 10000);
    auto* navigation = tab->navigationController();
    auto open = [&](const char* button, const char* screen) -> ViewController* {
        navigation->popToRootViewController(false);
        TestUi::settle();
        EXPECT_TRUE(TestUi::tap(TestUi::findWidget(tab, QLatin1String(button))));
        const bool pushed = QTest::qWaitFor(
            [&] { return navigation->viewControllers().last()->objectName() == QLatin1String(screen); }, 10000);
        EXPECT_TRUE(pushed) << screen << (TestUi::shownAlert() ? TestUi::shownAlert()->message().toStdString() : "");
        TestUi::settle();
        return pushed ? navigation->viewControllers().last() : nullptr;
    };

    ViewController* history = open("historyButton", "HistoryViewController");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->property("totalArrayDayss").toList(), QVariantList{"2024-02-10"});

    ViewController* plan = open("fitnessMethodButton", "FitnessMethodStartViewController");
    ASSERT_TRUE(plan);
    const QVariantList uploaded = plan->property("measurementDataArray").toList();
    ASSERT_EQ(uploaded.size(), 1);
    EXPECT_EQ(uploaded.first().toMap().value("weight").toString(), "58.3");
    EXPECT_FALSE(plan->property("planArray").toList().isEmpty());

    ViewController* diet = open("dietAndSportsButton", "DietAndSportsMainViewController");
    ASSERT_TRUE(diet);
    EXPECT_EQ(diet->property("currentDateStr").toString(), CommonHelp::getTodayDateStr());
    EXPECT_EQ(diet->property("daysValueArray").toList().value(0).toMap().value("weight"), "58.3");
    EXPECT_EQ(UserDefaults::standard().stringForKey("kDietAndSportsCurrentDayWeight"), "58.300000");
}
