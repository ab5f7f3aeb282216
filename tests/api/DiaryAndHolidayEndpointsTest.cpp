// The mood-diary uploads with their JSON field, and the holiday picture download.
#include "EndpointTestFixture.h"

#include "api/HolidaySplashDownload.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"
#include "store/QuenvarUserDefault.h"

#include <QFile>
#include <QTest>

TEST_F(EndpointTest, DiaryUploadsSendTheCallersObjectAsJson)
{
    const QVariantMap entry{{QStringLiteral("user_id"), QStringLiteral("42")},
                            {QStringLiteral("measurement_id"), QStringLiteral("0")},
                            {QStringLiteral("weather_type"), QStringLiteral("2")},
                            {QStringLiteral("mood_type"), QStringLiteral("1")},
                            {QStringLiteral("content"), QStringLiteral("今天称了体重\n\"还不错\"")},
                            {QStringLiteral("local_created_at"), QStringLiteral("2015-07-04 21:00:00")}};
    const QVariantMap diaries{{QStringLiteral("diaries"), QVariantList{entry}}};
    const struct
    {
        const char* name;
        std::function<void(ClientCompletionBlock)> call;
        QString path;
    } cases[] = {
        {"upload", [&](ClientCompletionBlock b) { QuenvarClient::sharedClient()->uploadDiary(diaries, std::move(b)); },
         QStringLiteral("/api/v5/diaries.json")},
        {"update", [&](ClientCompletionBlock b) { QuenvarClient::sharedClient()->updateDiary(diaries, std::move(b)); },
         QStringLiteral("/api/v5/diaries/update_diary.json")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->on("POST", c.path, ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("diary_ids"), QVariantList{31}}}));
        ClientCompletionRecorder recorder;
        c.call(recorder.block());
        ASSERT_TRUE(recorder.wait());
        const RecordedRequest request = server->lastRequest();
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(text(Json::parse(request.field(QStringLiteral("json")).toUtf8())), text(diaries));
        EXPECT_EQ(ownFields(request).size(), 1);
        EXPECT_EQ(request.field(QStringLiteral("terminal_user_session_key")), sessionKey());
    }
}

TEST_F(EndpointTest, DiaryUploadRefusesWhatJsonCannotHold)
{
    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->uploadDiary(QStringLiteral("not an object"), recorder.block());
    ASSERT_TRUE(recorder.wait());
    ASSERT_TRUE(recorder.error().has_value());
    EXPECT_EQ(recorder.error()->domain(), QStringLiteral("日记内容有误，无法上传！"));
    EXPECT_TRUE(server->requests().isEmpty());
}

class HolidayDownloadTest : public EndpointTest
{
protected:
    void TearDown() override
    {
        HolidaySplashDownload::setTimeoutMilliseconds(HolidaySplashDownload::defaultTimeoutMilliseconds);
        EndpointTest::TearDown();
    }

    // Starts the download and waits until the holiday record names an outcome other than `before`.
    QString download(const QString& url, const QVariant& before = QVariant())
    {
        QuenvarClient::sharedClient()->downImageWithSplash(url);
        const bool ended = QTest::qWaitFor(
            [&] {
                const QVariant fileUrl = QuenvarUserDefault::getHolidayImageAndShowTime().value(QStringLiteral("file_url"));
                return fileUrl.isValid() && fileUrl != before;
            },
            10000);
        EXPECT_TRUE(ended);
        return QuenvarUserDefault::getHolidayImageAndShowTime().value(QStringLiteral("file_url")).toString();
    }

    static QByteArray storedPicture()
    {
        QFile file(AppHome::documentFilePath(QStringLiteral("holiday.png")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(HolidayDownloadTest, KeepsTheRecordsDatesAndNamesTheLaterOfTwoPictures)
{
    QuenvarUserDefault::saveHolidayImageAndShowTime(QVariantMap{{QStringLiteral("start_date"), QStringLiteral("2015-09-25")},
                                                                {QStringLiteral("end_date"), QStringLiteral("2015-10-07")}});
    server->on("GET", QStringLiteral("/splash/first.png"), ScriptedReply::raw(200, "image/png", "first picture"));
    server->on("GET", QStringLiteral("/splash/second.png"), ScriptedReply::raw(200, "image/png", "second picture"));

    const QString first = server->url(QStringLiteral("/splash/first.png"));
    EXPECT_EQ(download(first), first);
    EXPECT_EQ(storedPicture(), "first picture");

    const QString second = server->url(QStringLiteral("/splash/second.png"));
    EXPECT_EQ(download(second, first), second);
    EXPECT_EQ(storedPicture(), "second picture");

    const QVariantMap record = QuenvarUserDefault::getHolidayImageAndShowTime();
    EXPECT_EQ(record.value(QStringLiteral("start_date")), QStringLiteral("2015-09-25"));
    EXPECT_EQ(record.value(QStringLiteral("end_date")), QStringLiteral("2015-10-07"));
    // The download goes to the address as given: no public parameters, no session key.
    EXPECT_TRUE(server->lastRequest().query.isEmpty());
}

TEST_F(HolidayDownloadTest, AFailureRecordsAnEmptyAddressAndKeepsNoPartialPicture)
{
    EXPECT_EQ(HolidaySplashDownload::timeoutMilliseconds(), 5000);
    server->on("GET", QStringLiteral("/splash/good.png"), ScriptedReply::raw(200, "image/png", "good picture"));
    server->on("GET", QStringLiteral("/splash/slow.png"),
               ScriptedReply::raw(200, "image/png", "late picture").after(2000));
    server->on("GET", QStringLiteral("/splash/gone.png"), ScriptedReply::raw(404, "text/html", "<html>gone</html>"));

    const QString good = server->url(QStringLiteral("/splash/good.png"));
    ASSERT_EQ(download(good), good);
    // The short limit only for the slow answer: on a busy machine a quick one may take longer.
    HolidaySplashDownload::setTimeoutMilliseconds(200);
    EXPECT_EQ(download(server->url(QStringLiteral("/splash/slow.png")), good), QStringLiteral(""));
    HolidaySplashDownload::setTimeoutMilliseconds(HolidaySplashDownload::defaultTimeoutMilliseconds);
    EXPECT_EQ(storedPicture(), "good picture");

    ASSERT_EQ(download(good, QStringLiteral("")), good);
    EXPECT_EQ(download(server->url(QStringLiteral("/splash/gone.png")), good), QStringLiteral(""));
    EXPECT_EQ(storedPicture(), "good picture");
}
