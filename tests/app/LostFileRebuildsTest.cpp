// A signed-in home one of whose files the app can build again is missing, cannot be read now or is
// damaged: missing, it is nothing to rebuild; unreadable now, it is neither set aside nor written
// over; damaged, it is kept aside as it was and built again from what the app still holds, also
// when the run that found it ended before it could.
#include "StartupFixture.h"

#include "app/LostFileRebuilds.h"
#include "app/RootScreenChoice.h"
#include "platform/foundation/AppHome.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "system/ReminderSchedule.h"

#include "probes/DiskWaitCount.h"
#include "support/TestFiles.h"

#include <QDir>

#include <cerrno>
#include <map>
#include <optional>

namespace {

const QString kAccountRecord = QStringLiteral("/api/v5/users/session_sign_in.json");
const QString kBoundScale = QStringLiteral("C8:FD:19:00:00:02");
const QString kSecondScale = QStringLiteral("C8:FD:19:00:00:03");

enum class Shape {
    Absent,
    UnreadableNow,
    Damaged,
    // Found damaged and set aside by a run that ended before it rebuilt it.
    DamagedFoundByTheRunBefore,
};

struct ShapeCase {
    const char* what;
    Shape shape;
};

const ShapeCase kLostFileShapes[] = {
    {"absent", Shape::Absent},
    {"unreadable now", Shape::UnreadableNow},
    {"damaged", Shape::Damaged},
    {"damaged, found by a run that ended before it rebuilt it", Shape::DamagedFoundByTheRunBefore},
};

const QByteArray kGarbledFile = QByteArray(300, '\xa7');

class LostFileRebuildsTest : public StartupTest
{
protected:
    void signIn()
    {
        signInAsOwner();
        QuenvarUserDefault::SaveMACAdress(QVariantList{QVariantMap{{"mac", kBoundScale}, {"scale_type", "2"}}});
        for (const auto& [key, value] : std::map<QString, QVariant>{
                 {RootScreenChoice::versionKey(), RootScreenChoice::appVersion()},
                 {"DefaultSession", "old-session"},
                 {"DefaultShowEmail", "13800138000"},
                 {"DoReceivePush", true},
                 {"allowedDevice", kBoundScale},
                 {"appLoadMore", true},
                 {"username_im", "im1024"},
                 {"password_im", "im-secret"}})
            defaults().setObject(value, key);
        ASSERT_TRUE(defaults().keepNow());
    }

    // A new process on the same home.
    static void restart() { AppHome::setPath(AppHome::path()); }

    // Damages the file as the shape says; `findDamage` is what reads it in a run.
    static void shape(Shape shape, const QString& path, const std::function<void()>& findDamage)
    {
        switch (shape) {
        case Shape::Absent:
            QFile::remove(path);
            break;
        case Shape::UnreadableNow:
            // Written anew, as another process might have: what this one read of it counts no more.
            ASSERT_TRUE(TestFiles::write(path, TestFiles::bytes(path)));
            break;
        case Shape::Damaged:
            ASSERT_TRUE(TestFiles::write(path, kGarbledFile));
            break;
        case Shape::DamagedFoundByTheRunBefore:
            ASSERT_TRUE(TestFiles::write(path, kGarbledFile));
            restart();
            findDamage();
            ASSERT_FALSE(QFileInfo::exists(path)) << "set aside by the run before";
            break;
        }
        restart();
    }

    static QStringList asideOf(const QString& path)
    {
        const QFileInfo file(path);
        return file.dir().entryList({file.fileName() + QStringLiteral(".unreadable*")}, QDir::Files);
    }

    // The damaged file is kept beside the new one as it was.
    static void expectKeptAside(const QString& path, bool damaged)
    {
        const QStringList aside = asideOf(path);
        QStringList keptBytes;
        for (const QString& name : aside) {
            if (!name.endsWith(QStringLiteral("-owed")))
                keptBytes << QString::fromLatin1(TestFiles::bytes(QFileInfo(path).dir().filePath(name)).toHex());
        }
        EXPECT_EQ(keptBytes, damaged ? QStringList{QString::fromLatin1(kGarbledFile.toHex())} : QStringList());
    }

    static QStringList scheduledTags()
    {
        QStringList tags;
        for (const LocalNotification& n : LocalNotificationCenter::scheduledLocalNotifications())
            tags << n.userInfo.firstKey();
        return tags;
    }
};

} // namespace

// The bound scales come back from the account as the server holds it: without them the scale
// link connects to nothing, and no start after would ever bring them back.
TEST_F(LostFileRebuildsTest, DamagedBoundScalesComeBackFromTheServer)
{
    server->on("POST", kAccountRecord,
               ScriptedReply::envelope(20000, QVariantMap{{"user", serverUser({scaleDevice(kBoundScale), scaleDevice(kSecondScale)})}}));
    for (const ShapeCase& c : kLostFileShapes) {
        SCOPED_TRACE(c.what);
        signIn();
        ASSERT_FALSE(HasFatalFailure());
        const QString path = AppHome::documentFilePath(QStringLiteral("Allowed_macaddress"));
        const QByteArray before = TestFiles::bytes(path);
        shape(c.shape, path, [] { QuenvarUserDefault::GetMACAdress(); });
        ASSERT_FALSE(HasFatalFailure());
        const qsizetype askedBefore = requestedPaths(*server).count(kAccountRecord);
        const bool damaged = c.shape == Shape::Damaged || c.shape == Shape::DamagedFoundByTheRunBefore;
        {
            std::optional<FailingDisk> failing;
            if (c.shape == Shape::UnreadableNow)
                failing.emplace(FailingDisk::readsOf("Allowed_macaddress", EIO));
            launch();
            EXPECT_EQ(rootDescription(), "mainScreen") << "still signed in";
            // The bind screen's save of one more scale, to the list as read now.
            if (c.shape == Shape::UnreadableNow) {
                QVariantList list = QuenvarUserDefault::GetMACAdress();
                list.append(QVariantMap{{"mac", kSecondScale}});
                EXPECT_FALSE(QuenvarUserDefault::SaveMACAdress(list)) << "a list made without the file's saved over it";
            }
        }
        if (damaged) {
            EXPECT_TRUE(waitUntil([] { return QuenvarUserDefault::GetMACAdress().size() == 2; }))
                << "taken back from the server";
            EXPECT_EQ(defaults().stringForKey("allowedDevice"), kBoundScale);
            EXPECT_TRUE(waitUntil([] { return !QuenvarUserDefault::boundScalesLoss().owed(); }));
        } else {
            TestUi::settle();
            EXPECT_EQ(requestedPaths(*server).count(kAccountRecord), askedBefore) << "nothing to take back";
        }
        if (c.shape == Shape::UnreadableNow) {
            EXPECT_EQ(TestFiles::bytes(path), before) << "written over while it could not be read";
            EXPECT_EQ(QuenvarUserDefault::GetMACAdress().size(), 1) << "read once the disk gives it";
        }
        if (c.shape == Shape::Absent)
            EXPECT_TRUE(QuenvarUserDefault::GetMACAdress().isEmpty());
        expectKeptAside(path, damaged);
        EXPECT_FALSE(QuenvarUserDefault::boundScalesLoss().owed());
        for (const QString& name : asideOf(path))
            QFile::remove(QFileInfo(path).dir().filePath(name));
    }
}

// The reminders the settings hold on are scheduled again: the schedule's file was where they
// were, and nothing else would bring them back.
TEST_F(LostFileRebuildsTest, ADamagedReminderScheduleIsScheduledAgainFromTheSettings)
{
    for (const ShapeCase& c : kLostFileShapes) {
        SCOPED_TRACE(c.what);
        signIn();
        ASSERT_FALSE(HasFatalFailure());
        ReminderSchedule::store(0, true, "07:00");
        ReminderSchedule::store(2, true, "21:30");
        ReminderSchedule::apply();
        defaults().synchronize();
        const QStringList reminders = scheduledTags();
        ASSERT_EQ(reminders.size(), 2);
        const QString path = AppHome::filePath(QStringLiteral("localNotifications.plist"));
        const QByteArray before = TestFiles::bytes(path);
        ASSERT_FALSE(before.isEmpty());
        shape(c.shape, path, [] { LocalNotificationCenter::scheduledLocalNotifications(); });
        ASSERT_FALSE(HasFatalFailure());
        const bool damaged = c.shape == Shape::Damaged || c.shape == Shape::DamagedFoundByTheRunBefore;
        {
            std::optional<FailingDisk> failing;
            if (c.shape == Shape::UnreadableNow)
                failing.emplace(FailingDisk::readsOf("localNotifications.plist", EIO));
            launch();
            LostFileRebuilds::install();
            TestUi::settle();
        }
        if (c.shape == Shape::Absent)
            EXPECT_TRUE(scheduledTags().isEmpty()) << "nothing to rebuild";
        else
            EXPECT_TRUE(waitUntil([&] { return scheduledTags() == reminders; })) << scheduledTags().join(u',').toStdString();
        if (c.shape == Shape::UnreadableNow)
            EXPECT_EQ(TestFiles::bytes(path), before) << "written over while it could not be read";
        expectKeptAside(path, damaged);
        EXPECT_FALSE(LocalNotificationCenter::scheduleRebuildOwed());
        restart();
        if (c.shape != Shape::Absent)
            EXPECT_EQ(scheduledTags(), reminders) << "kept for the next start";
        for (const QString& name : asideOf(path))
            QFile::remove(QFileInfo(path).dir().filePath(name));
        LocalNotificationCenter::cancelAllLocalNotifications();
    }
}
