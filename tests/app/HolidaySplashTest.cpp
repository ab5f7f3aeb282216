#include "app/HolidayImageViewController.h"
#include "app/HolidaySplashRefresh.h"
#include "app/RootScreenChoice.h"
#include "app/WelcomeViewController.h"
#include "api/HolidaySplashDownload.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"
#include "platform/kit/ImageView.h"
#include "platform/sdk/LocalNotificationCenter.h"

#include "StartupFixture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

namespace {

const QString kHolidays = "/api/v5/commons/get_holiday_images.json";

QByteArray pngOf(const QColor& color)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class HolidaySplashRefreshTest : public StartupTest
{
public:
    void SetUp() override
    {
        StartupTest::SetUp();
        server->on("GET", "/pictures/tall.png", ScriptedReply::raw(200, "image/png", pngOf(Qt::red)));
        server->on("GET", "/pictures/short.png", ScriptedReply::raw(200, "image/png", pngOf(Qt::blue)));
    }

    void answerHoliday(const QString& start, const QString& end)
    {
        const QVariantList variants{QVariantMap{{"size", "960 * 640"}, {"file_url", server->url("/pictures/short.png")}},
                                    QVariantMap{{"size", "1136 * 640"}, {"file_url", server->url("/pictures/tall.png")}}};
        server->on("GET", kHolidays,
                   ScriptedReply::envelope(
                       20000, QVariantMap{{"holiday_images",
                                           QVariantList{QVariantMap{{"start_date", start}, {"end_date", end},
                                                                    {"holiday_image", variants}},
                                                        QVariantMap{{"start_date", "2024-10-01"}, {"end_date", "2024-10-07"},
                                                                    {"holiday_image", QVariantList{}}}}}}));
    }

    static QVariantMap record() { return QuenvarUserDefault::getHolidayImageAndShowTime(); }
    int pictureDownloads() const
    {
        const QStringList paths = requestedPaths(*server);
        return int(paths.count("/pictures/tall.png") + paths.count("/pictures/short.png"));
    }
    bool waitForFileUrl(const QString& url) { return waitUntil([&] { return record().value("file_url") == url; }); }
};

TEST_F(HolidaySplashRefreshTest, FirstHolidayIsStoredAndItsPictureCachedForThisScreen)
{
    answerHoliday("2024-02-09", "2024-02-17");

    app()->getHolidayInfo();

    ASSERT_TRUE(waitForFileUrl(server->url("/pictures/tall.png")));
    EXPECT_EQ(record().value("start_date"), "2024-02-09");
    EXPECT_EQ(record().value("end_date"), "2024-02-17");
    const QImage cached(AppHome::documentFilePath(HolidaySplashDownload::fileName()));
    ASSERT_FALSE(cached.isNull());
    EXPECT_EQ(cached.pixelColor(3, 3), QColor(Qt::red));
}

TEST_F(HolidaySplashRefreshTest, SmallScreenTakesTheShortPicture)
{
    ScreenProfile::setHeight(480);
    answerHoliday("2024-02-09", "2024-02-17");

    app()->getHolidayInfo();

    EXPECT_TRUE(waitForFileUrl(server->url("/pictures/short.png")));
}

TEST_F(HolidaySplashRefreshTest, SamePictureOnlyRefreshesTheDates)
{
    QuenvarUserDefault::saveHolidayImageAndShowTime(
        QVariantMap{{"start_date", "2023-02-01"}, {"end_date", "2023-02-05"}, {"file_url", server->url("/pictures/tall.png")}});
    answerHoliday("2024-02-09", "2024-02-17");

    app()->getHolidayInfo();

    ASSERT_TRUE(waitUntil([] { return record().value("start_date") == "2024-02-09"; }));
    spin();
    EXPECT_EQ(record().value("end_date"), "2024-02-17");
    EXPECT_EQ(record().value("file_url"), server->url("/pictures/tall.png"));
    EXPECT_EQ(pictureDownloads(), 0);
}

TEST_F(HolidaySplashRefreshTest, FailedDownloadLeavesNoSplashAndIsTriedAgain)
{
    QuenvarUserDefault::saveHolidayImageAndShowTime(
        QVariantMap{{"start_date", "2024-02-09"}, {"end_date", "2024-02-17"}, {"file_url", ""}});
    server->on("GET", "/pictures/tall.png", ScriptedReply::raw(404, "text/plain", "gone"));
    answerHoliday("2024-02-09", "2024-02-17");

    app()->getHolidayInfo();
    ASSERT_TRUE(waitUntil([this] { return pictureDownloads() == 1; }));
    spin();
    EXPECT_EQ(record().value("file_url"), "");
    EXPECT_TRUE(RootScreenChoice::dueHolidaySplashUrl().isEmpty());

    app()->getHolidayInfo();
    EXPECT_TRUE(waitUntil([this] { return pictureDownloads() == 2; }));
    spin();
}

TEST_F(HolidaySplashRefreshTest, OnlyAWebPictureWithinTheCapReplacesTheCachedOne)
{
    // The server's address could name a private local file; it must never be copied.
    const QString secret = AppHome::documentFilePath("chatAccount");
    QFile secretFile(secret);
    ASSERT_TRUE(secretFile.open(QIODevice::WriteOnly));
    secretFile.write("im1024:im-secret");
    secretFile.close();
    const QString cached = AppHome::documentFilePath(HolidaySplashDownload::fileName());
    QFile oldPicture(cached);
    ASSERT_TRUE(oldPicture.open(QIODevice::WriteOnly));
    oldPicture.write(pngOf(Qt::green));
    oldPicture.close();
    ASSERT_TRUE(QFile::setPermissions(cached, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    server->on("GET", "/pictures/huge.png",
               ScriptedReply::raw(200, "image/png", QByteArray(HolidaySplashDownload::maximumBytes + 1, 'x')));

    for (const QString& url : {QUrl::fromLocalFile(secret).toString(), QStringLiteral("file:") + secret,
                               QStringLiteral("ftp://example.org/p.png"), server->url("/pictures/huge.png")}) {
        SCOPED_TRACE(url.toStdString());
        QuenvarUserDefault::saveHolidayImageAndShowTime(QVariantMap{{"file_url", "pending"}});
        HolidaySplashDownload::start(url);
        ASSERT_TRUE(waitForFileUrl(""));
        EXPECT_EQ(QImage(cached).pixelColor(3, 3), QColor(Qt::green)) << "the cached picture is kept";
    }

    HolidaySplashDownload::start(server->url("/pictures/tall.png"));
    ASSERT_TRUE(waitForFileUrl(server->url("/pictures/tall.png")));
    EXPECT_EQ(QImage(cached).pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(QFile::permissions(cached) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(HolidaySplashRefreshTest, EmptyAnswerOrNoNetworkChangeNothing)
{
    const QVariantMap kept{{"start_date", "2024-01-01"}, {"end_date", "2024-01-03"}, {"file_url", "http://old/p.png"}};
    QuenvarUserDefault::saveHolidayImageAndShowTime(kept);
    server->on("GET", kHolidays, ScriptedReply::envelope(20000, QVariantMap{{"holiday_images", QVariantList{}}}));

    app()->getHolidayInfo();
    ASSERT_TRUE(server->waitForRequests(1));
    spin();
    EXPECT_EQ(record(), kept);

    Reachability::shared()->setForced(false);
    app()->getHolidayInfo();
    spin();
    EXPECT_EQ(server->requests().size(), 1);
}

TEST_F(HolidaySplashRefreshTest, HolidayWithoutDatesIsStillStored)
{
    HolidaySplashRefresh::applyHolidayImages(QVariantMap{
        {"holiday_images", QVariantList{QVariantMap{{"start_date", NullMarker::value()},
                                                    {"holiday_image", QVariantList{QVariantMap{
                                                                          {"size", "1136 * 640"},
                                                                          {"file_url", server->url("/pictures/tall.png")}}}}}}}});

    EXPECT_EQ(record().value("start_date"), "");
    EXPECT_EQ(record().value("end_date"), "");
    EXPECT_TRUE(waitForFileUrl(server->url("/pictures/tall.png")));
}

// ---- The splash screen ----

struct AfterSplashCase {
    const char* name;
    const char* storedVersion;
    int signedInRole;  // -1: nobody signed in
    const char* expectedRoot;
};

class HolidayImageViewControllerTest : public StartupTest, public ::testing::WithParamInterface<AfterSplashCase>
{
};

TEST_P(HolidayImageViewControllerTest, AfterOneSecondTheRestOfTheChooseFollows)
{
    const AfterSplashCase& c = GetParam();
    setDefault("CFBundleShortVersionString", c.storedVersion);
    setDefault("DoReceivePush", false);
    if (c.signedInRole >= 0)
        signInAsOwner(c.signedInRole);
    LocalNotification reminder;
    reminder.fireDate = QDateTime(QDate(2024, 2, 11), QTime(8, 0));
    reminder.alertBody = "称重时间到了";
    LocalNotificationCenter::scheduleLocalNotification(reminder);
    QuenvarUserDefault::saveHolidayImageAndShowTime(
        QVariantMap{{"start_date", "2024-02-10"}, {"end_date", "2024-02-10"}, {"file_url", "http://pictures/p.png"}});

    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    launch();
    ASSERT_EQ(rootDescription(), "HolidayImageViewController");
    EXPECT_TRUE(StatusBar::isHidden());

    ASSERT_TRUE(waitUntil([&] { return rootDescription() != "HolidayImageViewController"; }, 20000));
    // A busy machine only keeps the picture longer; its timer may end up to 5 % early.
    EXPECT_GE(sinceLaunch.elapsed(), HolidayImageViewController::showMilliseconds * 95 / 100) << "shown its second";
    EXPECT_EQ(rootDescription(), QLatin1String(c.expectedRoot));
    const bool welcome = QLatin1String(c.expectedRoot) == QLatin1String("WelcomeViewController");
    EXPECT_EQ(defaults().stringForKey("CFBundleShortVersionString"), "3.1.1");
    EXPECT_EQ(defaults().boolForKey("DoReceivePush"), welcome);
    EXPECT_EQ(StatusBar::isHidden(), welcome);
    EXPECT_EQ(LocalNotificationCenter::scheduledLocalNotifications().isEmpty(), c.signedInRole < 0 && !welcome);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HolidayImageViewControllerTest,
    ::testing::Values(AfterSplashCase{"NewVersionEvenWhenSignedIn", "3.0.0", 0, "WelcomeViewController"},
                      AfterSplashCase{"SignedIn", "3.1.1", 0, "mainScreen"},
                      AfterSplashCase{"CircleManager", "3.1.1", 2, "plain(circleManagerHome)"},
                      AfterSplashCase{"SignedOut", "3.1.1", -1, "plain(signInScreen)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, HolidaySplashShowsTheCachedPictureFullScreen)
{
    QImage picture(640, 1136, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    ASSERT_TRUE(picture.save(AppHome::documentFilePath("holiday.png")));
    QuenvarUserDefault::saveHolidayImageAndShowTime(
        QVariantMap{{"start_date", "2024-02-01"}, {"end_date", "2024-02-29"}, {"file_url", "http://pictures/p.png"}});

    launch();
    auto* splash = qobject_cast<HolidayImageViewController*>(root());
    ASSERT_TRUE(splash);
    ASSERT_TRUE(splash->imageView());

    EXPECT_EQ(splash->imageView()->geometry(), QRect(0, 0, 320, 568));
    EXPECT_EQ(splash->imageView()->image().pixelColor(10, 10), QColor(200, 30, 30));
    TestUi::saveScreenshot(app()->window(), "holiday_splash");
}

TEST_F(StartupTest, HolidaySplashWithoutCachedFileIsBlank)
{
    ScreenProfile::setHeight(480);
    QuenvarUserDefault::saveHolidayImageAndShowTime(
        QVariantMap{{"start_date", "2024-02-01"}, {"end_date", "2024-02-29"}, {"file_url", "http://pictures/p.png"}});

    launch();
    auto* splash = qobject_cast<HolidayImageViewController*>(root());
    ASSERT_TRUE(splash);

    EXPECT_EQ(splash->imageView()->geometry(), QRect(0, 0, 320, 480));
    EXPECT_TRUE(splash->imageView()->image().isNull());
}

} // namespace
