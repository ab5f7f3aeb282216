#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/sdk/LocationManager.h"
#include "platform/sdk/ReverseGeocoder.h"
#include "platform/sdk/ShareClient.h"
#include "platform/sdk/WeatherService.h"

#include "support/DownloadTestHelpers.h"
#include "support/FreshProcess.h"
#include "support/QtPrinters.h"
#include "support/RecordingLocationDelegate.h"
#include "support/TestHttpServer.h"

#include <QFile>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A picture share with its title and text.
ShareRequest pictureShare(ShareTarget target, const QString& title, const QString& text, const QImage& image)
{
    ShareRequest request;
    request.target = target;
    request.title = title;
    request.text = text;
    request.image = image;
    return request;
}

using DownloadTestHelpers::waitUntil;

// ---- share -------------------------------------------------------------------------------

TEST(ShareClientTest, RecordsEachShareUnderTheHomeAndAnswersWithTheScriptedCode)
{
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::magenta);
    ShareClient::scriptResults({0, -2});
    QList<int> answers;
    ShareClient::send(pictureShare(ShareTarget::WeChatTimeline, QString(), QString(), picture), [&](int code) { answers << code; });
    ShareClient::send(pictureShare(ShareTarget::QQFriend, QStringLiteral("我的报告"), QString(), picture),
                      [&](int code) { answers << code; });
    EXPECT_TRUE(answers.isEmpty()) << "the answer comes after the call returns";
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QList<int>{0, -2}));

    const QList<RecordedShare> shares = ShareClient::recordedShares();
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares.at(0).target, ShareTarget::WeChatTimeline);
    EXPECT_EQ(shares.at(1).target, ShareTarget::QQFriend);
    EXPECT_EQ(shares.at(1).title, QStringLiteral("我的报告"));
    EXPECT_EQ(shares.at(1).resultCode, -2);
    EXPECT_TRUE(shares.at(0).imagePath.startsWith(AppHome::path()));
    EXPECT_EQ(QImage(shares.at(0).imagePath).pixelColor(3, 3), QColor(Qt::magenta));

    AppSettings::set(QStringLiteral("share-result"), QStringLiteral("-1"));
    ShareClient::send(pictureShare(ShareTarget::Weibo, QString(), QString(), picture), [&](int code) { answers << code; });
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers.last(), -1) << "without a script the setting decides";
}

TEST(ShareClientTest, AnAppThatIsNotInstalledRefusesAndRecordsNothing)
{
    EXPECT_TRUE(ShareClient::isWeChatInstalled()) << "installed unless a setting says otherwise";
    AppSettings::set(QStringLiteral("wechat-installed"), QStringLiteral("0"));
    AppSettings::set(QStringLiteral("qq-installed"), QStringLiteral("1"));
    EXPECT_FALSE(ShareClient::isInstalled(ShareTarget::WeChatSession));
    EXPECT_FALSE(ShareClient::isInstalled(ShareTarget::WeChatTimeline));
    EXPECT_TRUE(ShareClient::isInstalled(ShareTarget::QQFriend));
    int answer = 99;
    ShareClient::send(pictureShare(ShareTarget::WeChatSession, QString(), QString(), QImage()), [&](int code) { answer = code; });
    ASSERT_TRUE(waitUntil([&] { return answer != 99; }));
    EXPECT_EQ(answer, ShareClient::resultNotInstalled);
    EXPECT_TRUE(ShareClient::recordedShares().isEmpty());
}

TEST(ShareClientTest, ABrokenRecordLineLosesOnlyThatLine)
{
    int answers = 0;
    ShareClient::send(pictureShare(ShareTarget::Weibo, QString(), QStringLiteral("一"), QImage()), [&](int) { ++answers; });
    {
        QFile file(ShareClient::recordPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("{\"target\": \"weibo\", \"te");  // cut short by a crash
        file.write("\n");
    }
    ShareClient::send(pictureShare(ShareTarget::Weibo, QString(), QStringLiteral("二"), QImage()), [&](int) { ++answers; });
    ASSERT_TRUE(waitUntil([&] { return answers == 2; }));
    const QList<RecordedShare> shares = ShareClient::recordedShares();
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares.at(1).text, QStringLiteral("二"));
}

// ---- location ----------------------------------------------------------------------------

// The chat's location page centres its map on a message's degrees as they are; those out of
// range make no place at all rather than a wrong one.
TEST(GeoCoordinateTest, DegreesOutOfRangeMakeNoPlace)
{
    struct Case {
        double latitude;
        double longitude;
        bool valid;
    };
    const double nan = std::nan("");
    const QList<Case> cases{{39.915, 116.404, true}, {90.0, 180.0, true},     {-90.0, -180.0, true},
                            {90.001, 0.0, false},    {0.0, -180.001, false}, {nan, 116.404, false},
                            {39.915, nan, false}};
    for (const Case& c : cases) {
        const GeoCoordinate place(c.latitude, c.longitude);
        const std::string name = QStringLiteral("%1,%2").arg(c.latitude).arg(c.longitude).toStdString();
        EXPECT_EQ(place.isValid(), c.valid) << name;
        EXPECT_EQ(place == GeoCoordinate(), !c.valid) << name;
        if (c.valid) {
            EXPECT_EQ(place.latitude(), c.latitude) << name;
            EXPECT_EQ(place.longitude(), c.longitude) << name;
        } else {
            EXPECT_TRUE(std::isnan(place.latitude()) && std::isnan(place.longitude())) << name;
        }
    }
    EXPECT_FALSE(GeoCoordinate().isValid());
}

class LocationManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { LocationManager::setSourceFactory(nullptr); }
};

TEST_F(LocationManagerTest, TheSimulatedLocationSettingIsTheFix)
{
    struct Case {
        QString setting;
        bool valid;
    };
    const QList<Case> cases{{"39.915,116.404", true}, {" 31.2304 , 121.4737 ", true}, {"abc", false},
                            {"39.9", false}, {"95,10", false}, {"", false}};
    for (const Case& c : cases) {
        AppSettings::set(QStringLiteral("sim-location"), c.setting);
        EXPECT_EQ(LocationManager::simulatedLocation().isValid(), c.valid) << c.setting.toStdString();
    }
    AppSettings::set(QStringLiteral("sim-location"), QStringLiteral("39.915,116.404"));
    LocationManager manager;
    RecordingLocationDelegate delegate;
    manager.setDelegate(&delegate);
    manager.startUpdatingLocation();
    EXPECT_TRUE(delegate.places.isEmpty()) << "never inside the start call";
    ASSERT_TRUE(waitUntil([&] { return !delegate.places.isEmpty(); }));
    EXPECT_EQ(delegate.places.first(), GeoCoordinate(39.915, 116.404));
}

TEST_F(LocationManagerTest, NoSourceIsReportedAsAFailureAfterTheStart)
{
    LocationManager::setSourceFactory([](QObject*) { return nullptr; });
    LocationManager manager;
    RecordingLocationDelegate delegate;
    manager.setDelegate(&delegate);
    manager.startUpdatingLocation();
    EXPECT_TRUE(delegate.errors.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !delegate.errors.isEmpty(); }));
    EXPECT_TRUE(delegate.places.isEmpty());
    EXPECT_FALSE(manager.isUpdating());
}

bool mappedInThisProcess(const QByteArray& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Qt Positioning costs start-up memory; it comes with the module when a manager first needs the
// system's source. It runs in a process of its own, where nothing asked for it before.
TEST(PositioningModuleTest, QtPositioningLoadsWhenTheSystemsSourceIsFirstAskedFor)
{
    if (!FreshProcess::runsHere())
        return;
    ASSERT_FALSE(mappedInThisProcess("quenvar_positioning.so")) << "loaded before any manager asked for it";
    EXPECT_FALSE(mappedInThisProcess("libQt6Positioning"));
    AppSettings::set(QStringLiteral("sim-location"), QStringLiteral("39.915,116.404"));
    {
        LocationManager simulated;
        RecordingLocationDelegate delegate;
        simulated.setDelegate(&delegate);
        simulated.startUpdatingLocation();
        ASSERT_TRUE(waitUntil([&] { return !delegate.places.isEmpty(); }));
    }
    EXPECT_FALSE(mappedInThisProcess("libQt6Positioning")) << "the simulated place needs no module";

    AppSettings::set(QStringLiteral("sim-location"), QString());
    LocationManager manager;
    RecordingLocationDelegate delegate;
    manager.setDelegate(&delegate);
    manager.startUpdatingLocation();
    EXPECT_TRUE(mappedInThisProcess("quenvar_positioning.so"));
    EXPECT_TRUE(mappedInThisProcess("libQt6Positioning"));
    manager.stopUpdatingLocation();
}

// ---- reverse geocoding ---------------------------------------------------------------------

TEST(ReverseGeocoderTest, AnswersLaterWithTheScriptedOrConfiguredPlace)
{
    const GeoCoordinate place(39.915, 116.404);
    QList<QPair<QString, QString>> answers;  // name, error
    auto record = [&](const QList<Placemark>& found, const QString& error) {
        answers << qMakePair(found.isEmpty() ? QString() : found.first().name, error);
    };
    ReverseGeocoder::scriptAnswers({QStringLiteral("北京市东城区天安门广场"), QString()});
    ReverseGeocoder::reverseGeocodeLocation(place, record);
    ReverseGeocoder::reverseGeocodeLocation(place, record);
    ReverseGeocoder::reverseGeocodeLocation(place, record);  // script used up, no setting
    AppSettings::set(QStringLiteral("sim-placemark"), QStringLiteral("上海市"));
    ReverseGeocoder::reverseGeocodeLocation(place, record);
    ReverseGeocoder::reverseGeocodeLocation(GeoCoordinate(), record);
    EXPECT_TRUE(answers.isEmpty()) << "answers come after the call returns";
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 5; }));
    EXPECT_EQ(answers.at(0), qMakePair(QStringLiteral("北京市东城区天安门广场"), QString()));
    EXPECT_EQ(answers.at(1).first, QString());
    EXPECT_FALSE(answers.at(1).second.isEmpty()) << "nothing found is an error";
    EXPECT_FALSE(answers.at(2).second.isEmpty());
    EXPECT_EQ(answers.at(3).first, QStringLiteral("上海市"));
    EXPECT_FALSE(answers.at(4).second.isEmpty());
    EXPECT_EQ(ReverseGeocoder::recordedCalls().size(), 5);
    EXPECT_EQ(ReverseGeocoder::recordedCalls().first(), place);
}

// ---- weather -----------------------------------------------------------------------------

TEST(WeatherServiceTest, TheKeyOnlyTravelsOverHttpsOrToThisMachine)
{
    const GeoCoordinate beijing(39.915, 116.404);
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
    struct Case {
        QString base;
        QString key;
        QString url;  // empty: refused
    };
    const QList<Case> cases{
        {"https://weather.example.cn/", key,
         "https://weather.example.cn/telematics/v3/weather?location=116.404000,39.915000&output=json&ak=" + key},
        {"https://weather.example.cn/api", key,
         "https://weather.example.cn/api/telematics/v3/weather?location=116.404000,39.915000&output=json&ak=" + key},
        {"http://127.0.0.1:8080/", key,
         "http://127.0.0.1:8080/telematics/v3/weather?location=116.404000,39.915000&output=json&ak=" + key},
        {"http://weather.example.cn/", key, ""},
        {"ftp://weather.example.cn/", key, ""},
        {"https://weather.example.cn/", "", ""},
        {"", key, ""},
    };
    for (const Case& c : cases) {
        QString why;
        const QUrl url = WeatherService::requestUrl(QUrl(c.base), beijing, c.key, &why);
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), c.url) << c.base.toStdString();
        EXPECT_EQ(why.isEmpty(), !c.url.isEmpty()) << c.base.toStdString();
        EXPECT_FALSE(why.contains(key)) << "the reason never shows the key";
    }
}

TEST(WeatherServiceTest, ReadsTheWeatherTextFromTheReplyOrNothing)
{
    const QList<QPair<QByteArray, QString>> cases{
        {R"({"results":[{"weather_data":[{"weather":"多云转晴"},{"weather":"晴"}]}]})", "多云转晴"},
        {R"({"results":[{"weather_data":[]}]})", ""},
        {R"({"results":[]})", ""},
        {R"({"error":-3})", ""},
        {"<html>502 Bad Gateway</html>", ""},
        {R"({"results":[{"weather_data":[{"weather":7}]}]})", ""},
    };
    for (const auto& [body, text] : cases)
        EXPECT_EQ(WeatherService::weatherTextFromReply(body), text) << body.toStdString();
}

TEST(WeatherServiceTest, AsksTheConfiguredServiceAndNeverRecordsTheKey)
{
    TestHttpServer server;
    server.on("GET", "/telematics/v3/weather",
              ScriptedReply::raw(200, "application/json",
                                 R"({"results":[{"weather_data":[{"weather":"雷阵雨伴有冰雹"}]}]})"));
    const QString key = QStringLiteral("fedcba9876543210fedcba9876543210");
    AppSettings::set(QStringLiteral("weather-api"), server.url(QStringLiteral("/")));
    AppSettings::set(QStringLiteral("weather-key"), key);
    WeatherService service;
    QString text;
    QString error = QStringLiteral("(none yet)");
    service.weatherAtLocation(GeoCoordinate(39.915, 116.404), [&](const QString& t, const QString& e) {
        text = t;
        error = e;
    });
    ASSERT_TRUE(waitUntil([&] { return error != QStringLiteral("(none yet)"); }));
    EXPECT_EQ(text, QStringLiteral("雷阵雨伴有冰雹"));
    EXPECT_EQ(error, QString());
    const RecordedRequest sent = server.lastRequest();
    QStringList names;
    for (const auto& [name, value] : sent.query)
        names << name;
    EXPECT_EQ(names, (QStringList{"location", "output", "ak"}));
    EXPECT_EQ(sent.field(QStringLiteral("location")), QStringLiteral("116.404000,39.915000"));
    EXPECT_EQ(sent.field(QStringLiteral("ak")), key);
    ASSERT_EQ(WeatherService::recordedRequests().size(), 1);
    EXPECT_FALSE(WeatherService::recordedRequests().first().toString().contains(key));

    server.on("GET", "/telematics/v3/weather", ScriptedReply::raw(500, "text/plain", "down"));
    error = QStringLiteral("(none yet)");
    service.weatherAtLocation(GeoCoordinate(39.915, 116.404), [&](const QString& t, const QString& e) {
        text = t;
        error = e;
    });
    ASSERT_TRUE(waitUntil([&] { return error != QStringLiteral("(none yet)"); }));
    EXPECT_EQ(error, QStringLiteral("HTTP 500"));
    EXPECT_TRUE(text.isEmpty());
}

TEST(WeatherServiceTest, WithoutAKeyNothingIsSent)
{
    TestHttpServer server;
    AppSettings::set(QStringLiteral("weather-api"), server.url(QStringLiteral("/")));
    WeatherService service;
    QString error;
    service.weatherAtLocation(GeoCoordinate(39.915, 116.404), [&](const QString&, const QString& e) { error = e; });
    EXPECT_TRUE(error.isEmpty()) << "the refusal comes after the call returns";
    ASSERT_TRUE(waitUntil([&] { return !error.isEmpty(); }));
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(WeatherService::recordedRequests().isEmpty());
}

} // namespace
