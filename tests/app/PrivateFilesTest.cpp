// The app's home holds session keys, chat credentials and health data: nobody but the user may
// read any of it, from the moment each file is created.
#include "account/rules/ChatAccountCredentials.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "platform/sdk/ChatClient.h"
#include "store/PostsCache.h"
#include "store/QuenvarDB.h"

#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

int modeOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

} // namespace

TEST(PrivateFiles, TheHomeAndEverythingWrittenInItAreOwnerOnly)
{
    // A home an older run left open to everyone is narrowed when the app takes it.
    const QString home = TestEnvironment::homePath() + QStringLiteral("/older-home");
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(home, open));
    ASSERT_TRUE(QFile::setPermissions(home + QStringLiteral("/Documents"), open));
    AppHome::setPath(home);
    EXPECT_EQ(modeOf(home), 0700);
    EXPECT_EQ(modeOf(AppHome::documentsPath()), 0700);

    // One writer of each kind: settings, both databases, the health store, property lists and the
    // chat stand-in's files.
    UserDefaults::standard().setObject(QStringLiteral("s3ss10n-k3y"), QStringLiteral("DefaultSession"));
    UserDefaults::standard().synchronize();
    QuenvarDB().createDataBase();
    PostsCache::shareCache().setDic({{QStringLiteral("page"), 1}}, QStringLiteral("BbsCache_3"));
    ASSERT_TRUE(PropertyList::write(AppHome::documentFilePath(QStringLiteral("currentUser")),
                                    QVariantMap{{QStringLiteral("id"), QStringLiteral("1")}}));
    ChatAccountCredentials::save(QStringLiteral("im1024"), QStringLiteral("im-secret"));
    ChatClient* chat = ChatClient::sharedClient();
    bool chatSignedIn = false;
    chat->asyncRegisterNewAccount(QStringLiteral("im1024"), QStringLiteral("im-secret"),
                                  [&](const QString&, const QString&, const std::optional<ChatError>&) {
        chat->asyncLoginWithUsername(QStringLiteral("im1024"), QStringLiteral("im-secret"),
                                     [&](const QVariantMap&, const std::optional<ChatError>& error) {
            chatSignedIn = !error;
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return chatSignedIn; }, 20000));
    chat->enableAutoLogin();
    HealthStore health;
    bool answered = false;
    bool saved = false;
    QString healthError;
    const QDateTime now = QDateTime::currentDateTime();
    health.requestAuthorizationToShareTypes({HealthQuantityType::Height}, {}, [&](bool, const QString&) {
        health.saveObject(HealthQuantitySample::make(HealthQuantityType::Height, 1.72, QStringLiteral("m"), now, now),
                          [&](bool success, const QString& error) {
            answered = true;
            saved = success;
            healthError = error;
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
    ASSERT_TRUE(saved) << healthError.toStdString();

    for (const char* name : {"preferences.ini", "Documents/quenvar3.1.1.sqlite", "Documents/postCache.sqlite",
                             "healthStore.sqlite", "Documents/currentUser", "chat/autoLogin.json"}) {
        EXPECT_TRUE(QFile::exists(AppHome::filePath(QString::fromLatin1(name)))) << name << " moved: adjust the test";
    }
    int files = 0;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool folder = it.fileInfo().isDir();
        files += folder ? 0 : 1;
        EXPECT_EQ(modeOf(path), folder ? 0700 : 0600) << path.mid(home.size()).toStdString();
    }
    EXPECT_GE(files, 7);
}
