#pragma once

// A home as the app leaves it after a sign-in: the owner's row, the current-user file and the
// preferences a sign-in (the chat account among them), a shown welcome page and a chosen theme
// leave: a home missing any of them starts by taking it back from the server. Written through the store, which is
// then released (moved to `unused`), so the app opens it as on any later launch.
//
// The sign-in's run goes on to the main tabs, so the home also holds what that run wrote there
// and the sign-in screen's wipe keeps: the start's defaults (theme, energy unit, start tab), the
// Bluetooth flag the scale link sets, the newest weighing's download flag its quit left off, and
// the health store the measuring tab made with its grant. The files and folders the main tabs make
// in that run are the program's own: leaveWhatTheSignInsRunLeaves().
#include "account/rules/ChatAccountCredentials.h"
#include "app/StartTabIndex.h"
#include "measure/HealthStoreWriter.h"
#include "measure/LatestMeasurementDownload.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "store/ChartSeriesFiles.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ThemeTable.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The account a home is signed in to: by default one no server knows.
struct SignedInAccount
{
    QString phone = QStringLiteral("13800138000");
    QString serverId = QStringLiteral("1024");
    QString sessionKey = QStringLiteral("session");
};

inline void writeSignedInHome(const QString& home, const QString& unused, const SignedInAccount& account = {})
{
    AppHome::setPath(home);
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"user_name", account.phone}, {"serverID", account.serverId}, {"account_name", "alice"},
                           {"nick_name", "alice"}, {"birthday", "1990-01-01"}, {"height", "170"},
                           {"gender", "1"}, {"role_type", "0"}, {"terminal_user_session_key", account.sessionKey}},
                          0);
    QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QuenvarDB::runningAppVersion(), QStringLiteral("CFBundleShortVersionString"));
    defaults.setBool(true, QStringLiteral("DoReceivePush"));
    defaults.setObject(account.phone, QStringLiteral("DefaultShowEmail"));
    defaults.setObject(account.sessionKey, QStringLiteral("DefaultSession"));
    ChatAccountCredentials::save(QStringLiteral("im") + account.serverId, QStringLiteral("im-password"));
    defaults.setObject(ThemeTable::defaultThemeName(), ThemeTable::storageKey());
    defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));
    defaults.setObject(QStringLiteral("0"), StartTabIndex::key());
    // As the link finds it where the benchmarks run: no adapter.
    defaults.setBool(false, QStringLiteral("Default_OpenYourBLE"));
    defaults.setBool(false, LatestMeasurementDownload::gettingKey());
    defaults.synchronize();
    HealthStore().requestAuthorizationToShareTypes(HealthStoreWriter::dataTypesToWrite(), {}, nullptr);
    HealthStore::closeFile();
    AppHome::setPath(unused);
}

// Binds the scale at `address` to the owner of the signed-in home at `home`, as a sign-in that
// brought it leaves it; the measuring tab then connects to it.
inline void bindScaleInHome(const QString& home, const QString& address)
{
    const QString own = AppHome::path();
    AppHome::setPath(home);
    QuenvarUserDefault::SaveMACAdress(QVariantList{QVariantMap{{"mac", address}, {"scale_type", 4},
                                                               {"actual_scale_type", 4}, {"demo", "0"}}});
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(address, QStringLiteral("allowedDevice"));
    defaults.synchronize();
    AppHome::setPath(own);
}

// A copy of `home` in `copy`, every file and folder as it is.
inline bool copyHome(const QString& home, const QString& copy)
{
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir from(home), to(copy);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString target = to.filePath(from.relativeFilePath(entry.filePath()));
        if (entry.isDir() ? !QDir().mkpath(target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// One start of `program` on `home`, quitting when `quitWhen` (the variable that says when) says;
// false when it failed.
inline bool startProgram(const QString& program, const QString& home, const char* quitWhen)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENVAR_HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The program's own font configuration, beside it, as every measured launch reads.
    environment.remove(QStringLiteral("FONTCONFIG_FILE"));
    environment.insert(QString::fromLatin1(quitWhen), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(program, {});
    return run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

// What the sign-in's run leaves of the main tabs it went on to, made by the program itself: two
// starts of a copy of the home, the first until the work its start set going has ended, the
// second quitting at its first window. Every file and folder they made is taken into the home;
// a start changes none it finds. So the home holds what the main tabs make in the sign-in's run:
// the pictures they asked for up to their first paint, listed and kept decoded for the program's
// build (Caches/startUpPictures and its pixels: a start of the signed-in home lists the same
// pictures before its first window and a second keeps their pixels, which only the program can
// key to its build), both clients' disk caches with the folders Qt lays out at a cache's first
// request, the store's log as every run leaves it (the store stays open to the end, and the quit
// empties the log), and the QQ sign-in's folder, which the sign-in removed and the measuring tab's
// look for a stored QQ sign-in makes again. False when the program failed or left no pictures.
inline bool leaveWhatTheSignInsRunLeaves(const QString& home, const QString& program)
{
    QTemporaryDir scratch;
    if (!scratch.isValid() || !copyHome(home, scratch.path()))
        return false;
    if (!startProgram(program, scratch.path(), "QUENVAR_QUIT_WHEN_STARTED")
        || !startProgram(program, scratch.path(), "QUENVAR_QUIT_AT_FIRST_WINDOW"))
        return false;
    const QDir from(scratch.path()), to(home);
    QDirIterator it(scratch.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString target = to.filePath(from.relativeFilePath(entry.filePath()));
        if (QFileInfo::exists(target))
            continue;
        const bool made = entry.isDir() ? QDir().mkpath(target) && QFile::setPermissions(target, entry.permissions())
                                        : QDir().mkpath(QFileInfo(target).path()) && QFile::copy(entry.filePath(), target);
        if (!made)
            return false;
    }
    const QDir caches(to.filePath(QStringLiteral("Caches")));
    return caches.exists(QStringLiteral("startUpPictures"))
           && caches.exists(QStringLiteral("startUpPictures.pixels"));
}

// The start-up picture list the app's earlier version (December 16th's) left at its quit on the
// measuring tab: it decoded every tab's selected picture and the tab's signs before its first
// window. Its pixel file was that build's own, which a later build never trusts.
inline const QStringList& earlierVersionsStartUpPictures()
{
    static const QStringList names{
        "tabbar_detection.png", "tabbar_detection_selected.png", "tabbar_server.png", "tabbar_server_selected.png",
        "tabbar_zazAzozuv.png", "tabbar_zazAzozuv_selected.png", "tabbar_system.png", "tabbar_system_selected.png",
        "tabbar_my.png", "tabbar_my_selected.png", "detection_addDevice.png", "detection_noWIFI.png",
        "detection_cross.png", "detection_noBLE.png", "detection_shortCut_logo.png", "detection_Circle_weight_up.png",
        "detection_Circle_water_up.png", "detection_Circle_fatRate_up.png", "detection_exclamationMark.png",
        "common_headPortrait_female.png", "tabbar_backGround.png"};
    return names;
}

// The signed-in home as the app's earlier version left it ten days ago: started twice then (so the
// first start's files are there), its start-up pictures listed as that version listed them with no
// pixels this build trusts, and its owner's chart series ending that day. What its start does
// beyond a later start of the signed-in home is what a home an earlier version last opened days
// ago asks for: the listed pictures decoded and kept again, the series filled up to today.
// False when the program failed or a file could not be written.
inline bool writeOlderHome(const QString& home, const QString& unused, const QString& program)
{
    writeSignedInHome(home, unused);
    if (!startProgram(program, home, "QUENVAR_QUIT_WHEN_STARTED") || !startProgram(program, home, "QUENVAR_QUIT_WHEN_STARTED"))
        return false;
    const QDir caches(QDir(home).filePath(QStringLiteral("Caches")));
    QFile list(caches.filePath(QStringLiteral("startUpPictures")));
    const QByteArray names = earlierVersionsStartUpPictures().join(QLatin1Char('\n')).toUtf8();
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate) || list.write(names) != names.size())
        return false;
    list.close();
    QFile::remove(caches.filePath(QStringLiteral("startUpPictures.pixels")));
    AppHome::setPath(home);
    const ChartSeriesFiles files = ChartSeriesFiles::forUser(QStringLiteral("1"));
    const QDate lastOpened = QDate::currentDate().addDays(-10);
    for (ChartSeriesFiles::Indicator indicator : ChartSeriesFiles::indicators) {
        QVariantList week;
        for (int day = 0; day < 30; ++day)
            week.append(QVariantMap{{QStringLiteral("date"), lastOpened.addDays(-day).toString(Qt::ISODate)},
                                    {QStringLiteral("value"), QStringLiteral("60.5")}});
        files.save(indicator, ChartSeriesFiles::Period::Week, week);
    }
    AppHome::setPath(unused);
    return true;
}
