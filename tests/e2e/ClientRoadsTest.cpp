// The app's own client roads against the dev server program: the multipart sign-up with a head
// image, the cloud upload road, and a measurement uploaded and read back as the newest.
#include "DevServerProcess.h"

#include "account/SignedInAccountStore.h"
#include "api/CloudUploadRoad.h"
#include "api/HeadImageFile.h"
#include "api/MeasurementUploadEntry.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/AppSettings.h"
#include "store/QuenvarDB.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"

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
        ASSERT_TRUE(server->start()) << server->log().toStdString();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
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

        ClientCompletionRecorder registration;
        QuenvarClient::sharedClient()->Register({{"user_name", "13800138000"}, {"password", "pw-5678"},
                                                 {"account_name", QStringLiteral("小红")}, {"birthday", "1992-03-04"},
                                                 {"height", "165"}, {"gender", "0"}, {"waistline", "70"},
                                                 {"hip", "88"}, {"avatar_have_flag", "1"}},
                                                registration.block());
        EXPECT_TRUE(registration.wait());
        EXPECT_FALSE(registration.error());
        const QVariantMap user = registration.result().toMap().value("user").toMap();
        SignedInAccountStore::store(user, {});
        return user;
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
    QVariantMap record;
    for (const QString& key : MeasurementUploadEntry::requiredRecordKeys())
        record.insert(key, QStringLiteral("0"));
    record.insert("id", "1");
    record.insert("user_serverID", QString::number(user.value("id").toLongLong()));
    record.insert("weight", "58.3");
    record.insert("bodyfat", "24.1");
    record.insert("date", "2024-02-10 08:15:00");
    record.insert("resistance", "505");
    record.insert("mac", "C8:FD:19:A1:B2:C3");

    QVariantList records{record};
    ClientCompletionRecorder upload;
    QuenvarClient::sharedClient()->Upload_MeasurementData(records, upload.block());
    ASSERT_TRUE(upload.wait());
    ASSERT_FALSE(upload.error()) << upload.error()->domain().toStdString();
    const QVariantMap answered = upload.result().toMap().value("measurements").toList().value(0).toMap()
                                     .value("measurement").toMap();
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
