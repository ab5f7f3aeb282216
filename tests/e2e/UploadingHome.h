#pragma once

// A home of the app program and the dev server program it uploads its weighings to, each in a
// folder of its own, for tests that count what reaches the server: the rows left unsent on the
// phone, the measurements the server stored.
#include "AppProcess.h"
#include "DevServerProcess.h"
#include "SqliteFileQuery.h"

#include "store/StoreSchema.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>

class UploadingHome
{
public:
    // `scaleAddress`: the scale bound in the home, which the simulated scale is.
    explicit UploadingHome(QString scaleAddress) : m_scaleAddress(std::move(scaleAddress)) {}

    QString database() const
    {
        return QDir(home.path()).filePath(QStringLiteral("Documents/") + StoreSchema::databaseFileName);
    }
    int unsentOnThePhone() const
    {
        return querySqliteFile(database(), "SELECT count(*) FROM Data WHERE serverID = '0'").value(0).value(0).toInt();
    }
    QString serverDatabase() const { return serverData.filePath(QStringLiteral("devserver.sqlite")); }
    int onTheServer() const
    {
        return querySqliteFile(serverDatabase(), "SELECT count(*) FROM measurements").value(0).value(0).toInt();
    }

    // Started on the home with the scale idle: the measuring tab's resend sends what is unsent.
    // `killPoint`: the step it kills itself at, if any; `arguments` go to it besides.
    bool startApp(AppProcess& app, const char* killPoint = "", const QStringList& arguments = {}) const
    {
        QProcessEnvironment killAt;
        if (*killPoint)
            killAt.insert(QStringLiteral("QUENVAR_KILL_AT"), QString::fromLatin1(killPoint));
        return app.start(arguments + QStringList{QStringLiteral("--simulated-scale"), QStringLiteral("KM86S"),
                                                 QStringLiteral("--sim-address"), m_scaleAddress,
                                                 QStringLiteral("--sim-auto-weigh"), QStringLiteral("-1")},
                         killAt);
    }

    QTemporaryDir serverData;
    QTemporaryDir home;
    std::unique_ptr<DevServerProcess> server;

private:
    QString m_scaleAddress;
};
