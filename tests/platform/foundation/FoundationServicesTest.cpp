#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"

#include "support/QtPrinters.h"
#include "support/ScopedTimeZone.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDate>
#include <QUrl>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(UserDefaults, KeepsValuesPerHomeAndRemovesOnNothing)
{
    UserDefaults& defaults = UserDefaults::standard();
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("globalThemeColor")).isValid());
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("DoReceivePush")));

    defaults.setBool(true, QStringLiteral("DoReceivePush"));
    defaults.setInteger(3, QStringLiteral("startViewControllerIndex"));
    defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));
    defaults.setObject(QVariantMap{{QStringLiteral("a"), QStringLiteral("1")}}, QStringLiteral("map"));
    defaults.synchronize();
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("DoReceivePush")));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("startViewControllerIndex")), 3);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("heatQuantityUnit")), QStringLiteral("kcal"));
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("map")).toMap().value(QStringLiteral("a")), QStringLiteral("1"));

    defaults.setObject(QVariant(), QStringLiteral("heatQuantityUnit"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("heatQuantityUnit")));

    // A new home is a new phone: nothing carries over.
    QTemporaryDir other;
    AppHome::setPath(other.path());
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("DoReceivePush")));
    AppHome::setPath(TestEnvironment::homePath());
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("DoReceivePush")));
}

// Start-up and the sign-in screen set the same preferences on every launch; the file is written
// (and synced to disk) only when a value really changes.
TEST(UserDefaults, SynchronizeWritesTheFileOnlyForAChange)
{
    const QString file = AppHome::filePath(QStringLiteral("preferences.ini"));
    auto identity = [&] {
        struct stat info {};
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? qint64(info.st_ino) : -1;
    };
    struct Case {
        const char* what;
        std::function<void(UserDefaults&)> set;
        bool written;
    };
    const std::vector<Case> cases{
        {"the same flag", [](UserDefaults& d) { d.setBool(true, QStringLiteral("DoReceivePush")); }, false},
        {"the same text", [](UserDefaults& d) { d.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit")); }, false},
        {"removing an absent key", [](UserDefaults& d) { d.removeObjectForKey(QStringLiteral("DefaultSession")); }, false},
        {"a value set and set back",
         [](UserDefaults& d) {
             d.setBool(false, QStringLiteral("DoReceivePush"));
             d.setBool(true, QStringLiteral("DoReceivePush"));
         },
         false},
        {"another flag", [](UserDefaults& d) { d.setBool(false, QStringLiteral("DoReceivePush")); }, true},
        {"another text", [](UserDefaults& d) { d.setObject(QStringLiteral("kJ"), QStringLiteral("heatQuantityUnit")); }, true},
        {"a new key", [](UserDefaults& d) { d.setInteger(2, QStringLiteral("startViewControllerIndex")); }, true},
    };
    for (const Case& c : cases) {
        {
            UserDefaults& defaults = UserDefaults::standard();
            defaults.removeObjectForKey(QStringLiteral("startViewControllerIndex"));
            defaults.setBool(true, QStringLiteral("DoReceivePush"));
            defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));
            defaults.synchronize();
        }
        AppHome::setPath(TestEnvironment::homePath());  // a new launch reads the file again
        const qint64 before = identity();
        ASSERT_NE(before, -1);
        c.set(UserDefaults::standard());
        UserDefaults::standard().synchronize();
        EXPECT_EQ(identity() != before, c.written) << c.what;
    }
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("startViewControllerIndex")), 2);
    AppHome::setPath(TestEnvironment::homePath());
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("DoReceivePush")));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("heatQuantityUnit")), QStringLiteral("kcal"));
}

// The home's folders are made and narrowed once per home; a home set again (a new launch) is
// made again even where its folders were removed or opened meanwhile.
TEST(AppHome, FoldersAreMadePrivateOncePerHomeSetting)
{
    QTemporaryDir parent;
    const QString home = parent.path() + QStringLiteral("/home");
    auto ownerOnly = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 0777) == 0700;
    };
    for (int launch = 0; launch < 2; ++launch) {
        if (launch == 1) {
            QDir(home).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(home));
            ::chmod(QFile::encodeName(home).constData(), 0755);
        }
        AppHome::setPath(home);
        const QString documents = AppHome::documentsPath();
        EXPECT_TRUE(QFileInfo(documents).isDir()) << launch;
        EXPECT_TRUE(ownerOnly(home)) << launch;
        EXPECT_TRUE(ownerOnly(documents)) << launch;
        EXPECT_EQ(AppHome::documentFilePath(QStringLiteral("a")), documents + QStringLiteral("/a"));
    }
    AppHome::setPath(TestEnvironment::homePath());
}

// A store or folder registers its reset at its first use, on whichever thread uses it first (the
// start-up worker reads the account while the main thread builds the first screen): none is
// lost, and the next move runs each once, a handler that registers another as it runs too.
TEST(AppHome, ResetHandlersAddedFromSeveralThreadsAtOnceAllRunAtTheNextMove)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    const auto ran = std::make_shared<std::atomic<int>>(0);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&go, ran] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                AppHome::addResetHandler([ran] { ++*ran; });
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    const auto nested = std::make_shared<std::atomic<bool>>(false);
    AppHome::addResetHandler([nested] {
        if (!nested->exchange(true))
            AppHome::addResetHandler([] {});
    });

    AppHome::setPath(TestEnvironment::homePath());
    EXPECT_EQ(ran->load(), kThreads * kEach);
    EXPECT_TRUE(nested->load());
}

TEST(Clock, IsFixedByTestsAndResetAfterwards)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 8), QTime(23, 59, 59)));
    EXPECT_EQ(Clock::today(), QDate(2026, 3, 8));
    Clock::reset();
    EXPECT_EQ(Clock::today(), QDate::currentDate());
}

// The system clock's day is kept between calls; a change of zone must still show at once. The
// two zones are 25 hours apart, so their dates always differ.
TEST(Clock, TodayFollowsAChangeOfZoneAtOnce)
{
    auto todayMatchesTheSystem = [] {
        const QDate before = QDate::currentDate();
        const QDate today = Clock::today();
        return today == before || today == QDate::currentDate();  // a midnight may pass between
    };
    QDate east;
    {
        const ScopedTimeZone zone("Pacific/Kiritimati");
        EXPECT_TRUE(todayMatchesTheSystem());
        east = Clock::today();
    }
    const ScopedTimeZone zone("Pacific/Pago_Pago");
    EXPECT_TRUE(todayMatchesTheSystem());
    EXPECT_LT(Clock::today(), east);

    // A fixed clock in between leaves nothing behind.
    Clock::setFixed(QDateTime(QDate(2026, 3, 8), QTime(12, 0)));
    EXPECT_EQ(Clock::today(), QDate(2026, 3, 8));
    Clock::reset();
    EXPECT_TRUE(todayMatchesTheSystem());
}

TEST(MainQueue, RunsPostedWorkLaterOnTheMainThread)
{
    bool ran = false;
    MainQueue::post([&] { ran = true; });
    EXPECT_FALSE(ran) << "never inside the caller's frame";

    QThread* seenOn = nullptr;
    QThread worker;
    worker.start();
    QObject context;
    context.moveToThread(&worker);
    QMetaObject::invokeMethod(&context, [&] { MainQueue::post([&] { seenOn = QThread::currentThread(); }); },
                              Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran && seenOn; }, 20000));
    EXPECT_EQ(seenOn, QCoreApplication::instance()->thread());
}

TEST(Json, KeepsNullAsTheMarkerAndWholeNumbersAsIntegers)
{
    QString error;
    const QVariantMap reply = Json::parse(R"({"code":200,"ratio":0.5,"msg":null,"list":[1,"2"]})", &error).toMap();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(reply.value(QStringLiteral("code")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(reply.value(QStringLiteral("ratio")).toDouble(), 0.5);
    EXPECT_TRUE(NullMarker::is(reply.value(QStringLiteral("msg"))));
    EXPECT_EQ(reply.value(QStringLiteral("list")).toList().size(), 2);

    EXPECT_FALSE(Json::parse("{\"code\":", &error).isValid());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Json::parse(Json::serialize(reply)), QVariant(reply));
}

// What the store keeps and the server receives is Qt's own JSON, compact or indented, byte for
// byte, whichever way it is written.
TEST(Json, SerializesAsQtsDocumentWritesIt)
{
    QString everyAscii;
    for (char16_t c = 0; c < 0x80; ++c)
        everyAscii.append(QChar(c));
    const QString chinese = QStringLiteral("王小明 \u00e9\u07ff\u0800\ud7ff");
    const QString astral = QString::fromUtf8("\xf0\x9f\x98\x80");  // a surrogate pair
    const QString loneSurrogate(QChar(0xd800));
    struct Case {
        const char* what;
        QVariant value;
    };
    const std::vector<Case> cases{
        {"a save step's record",
         QVariantMap{{"weight", "65.3"}, {"date", "2026-01-01 07:30:00"}, {"userid", "1"}, {"valid", "1"}}},
        {"every ASCII character", QVariantMap{{"text", everyAscii}}},
        {"keys needing escapes", QVariantMap{{"a\"b", 1}, {"c\\d", 2}, {"e\nf", 3}}},
        {"Chinese and other texts", QVariantList{chinese, astral, loneSurrogate, QString(), QStringLiteral("")}},
        {"a key beyond ASCII", QVariantMap{{QStringLiteral("体重"), "1"}, {"z", "2"}, {QStringLiteral("é"), "3"}}},
        {"numbers", QVariantList{0, -1, qint64(9007199254740993LL), quint64(18446744073709551615ULL), uint(4000000000U),
                                 0.5, 65.0, -0.0, 1e300, double(1.1f), 1.0f / 3.0f}},
        {"null, nothing and flags", QVariantMap{{"null", NullMarker::value()}, {"nothing", QVariant()},
                                                {"yes", true}, {"no", false}}},
        {"nesting and a list of texts",
         QVariantMap{{"values", QStringList{"1", "2"}}, {"user", QVariantMap{{"height", "175"}}}, {"empty", QVariantMap{}},
                     {"none", QVariantList{}}, {"taken_at", qint64(1577863800000LL)}}},
        {"other kinds as their texts", QVariantList{QDate(2026, 1, 2), QByteArray("raw"), QUrl("http://a/b c")}},
        {"a list at the top", QStringList{"a", "b"}},
        {"an upload", QVariantMap{{"measurements", QVariantList{QVariantMap{{"weight", "65.3"}, {"uuid", "u-1"}},
                                                                QVariantMap{{"weight", "65.1"}, {"deep", QVariantList{
                                                                    QVariantMap{}, QVariantList{}, 1}}}}}}},
        {"empty at the top", QVariantMap{}},
        {"long texts", QVariantList{QString(700, u'\u00e9') + everyAscii.repeated(10), QString(1500, u'\u4f53'),
                                    QString(511, u'a') + astral + QString(600, u'a')}},
    };
    for (const Case& c : cases) {
        const QJsonValue json = Json::fromVariant(c.value);
        const QJsonDocument document = json.isObject() ? QJsonDocument(json.toObject()) : QJsonDocument(json.toArray());
        EXPECT_EQ(Json::serialize(c.value), document.toJson(QJsonDocument::Compact)) << c.what;
        EXPECT_EQ(Json::serializeIndented(c.value), document.toJson(QJsonDocument::Indented)) << c.what;
    }
    for (const QVariant& notAContainer : {QVariant(), QVariant("text"), QVariant(5), NullMarker::value()}) {
        EXPECT_TRUE(Json::serialize(notAContainer).isNull()) << notAContainer.typeName();
        EXPECT_TRUE(Json::serializeIndented(notAContainer).isNull()) << notAContainer.typeName();
    }
}

TEST(Reachability, ForcedValueIsReportedOnChange)
{
    Reachability* r = Reachability::shared();
    QSignalSpy spy(r, &Reachability::reachabilityChanged);
    r->setForced(false);
    EXPECT_FALSE(Reachability::isReachable());
    r->setForced(false);
    r->setForced(true);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toBool(), false);
    EXPECT_EQ(spy.at(1).at(0).toBool(), true);
}

} // namespace

#include "platform/foundation/AppSettings.h"

namespace {

TEST(AppSettings, CommandLineBeatsEnvironmentBeatsDefault)
{
    qputenv("QUENVAR_TEST_BASE", "http://env/api/");
    EXPECT_EQ(AppSettings::value(QStringLiteral("api"), QStringLiteral("QUENVAR_TEST_BASE"), QStringLiteral("d")),
              QStringLiteral("http://env/api/"));
    AppSettings::parseArguments({QStringLiteral("quenvar"), QStringLiteral("--api"), QStringLiteral("http://cli/api/"),
                                 QStringLiteral("--simulated-scale"), QStringLiteral("--weight=62.5")});
    EXPECT_EQ(AppSettings::value(QStringLiteral("api"), QStringLiteral("QUENVAR_TEST_BASE")), QStringLiteral("http://cli/api/"));
    EXPECT_EQ(AppSettings::value(QStringLiteral("simulated-scale")), QStringLiteral("1"));
    EXPECT_EQ(AppSettings::value(QStringLiteral("weight")), QStringLiteral("62.5"));
    EXPECT_EQ(AppSettings::value(QStringLiteral("absent"), QString(), QStringLiteral("d")), QStringLiteral("d"));
    qunsetenv("QUENVAR_TEST_BASE");
}

} // namespace
