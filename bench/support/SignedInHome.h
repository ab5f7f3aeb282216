#pragma once

// A home as the app leaves it after a sign-in: the owner's row, the current-user file and the
// preferences a sign-in (the chat account among them), a shown welcome page and a chosen theme
// leave: a home missing any of them starts by taking it back from the server. Written through the store, which is
// then released (moved to `unused`), so the app opens it as on any later launch.
//
// The sign-in's run goes on to the main tabs, so the home also holds what that run wrote there
// and the sign-in screen's wipe keeps: the start's defaults (theme, energy unit, start tab), the
// Bluetooth flag the scale link sets, the newest weighing's download flag its quit left off, and
// the health store the measuring tab made with its grant.
#include "account/rules/ChatAccountCredentials.h"
#include "app/StartTabIndex.h"
#include "measure/HealthStoreWriter.h"
#include "measure/LatestMeasurementDownload.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ThemeTable.h"

#include <QString>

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
