// Qt Network is not part of the program: it comes with the network module at the first request,
// found beside the program wherever the program is, and a program without it still runs.
#include "AppProcess.h"
#include "DevServerProcess.h"
#include "PreparedHome.h"

#include "platform/foundation/NetworkModule.h"
#include "ui/FontConfiguration.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kProgram = QStringLiteral(QUENVAR_APP_PROGRAM);

// The libraries the loader maps when the program starts, its own and theirs.
QString librariesAtStart(const QString& program)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    if (!ldd.waitForFinished(20000) || ldd.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
}

} // namespace

TEST(NetworkModuleRoadTest, TheProgramStartsWithoutQtNetworkAndItsModuleIsWhereItLooks)
{
    const QString libraries = librariesAtStart(kProgram);
    ASSERT_TRUE(libraries.contains(QLatin1String("libQt6Core"))) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains(QLatin1String("libQt6Network"))) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains(QLatin1String("libkrb5"))) << libraries.toStdString();

    // The build keeps its programs in sibling folders and the modules in one of its own: the
    // program looks one folder up, by a path relative to itself.
    const QDir programFolder = QFileInfo(kProgram).dir();
    EXPECT_TRUE(QFileInfo::exists(programFolder.filePath(QStringLiteral("../modules/") + NetworkModule::fileName())));
    const QString moduleLibraries =
        librariesAtStart(QDir::cleanPath(programFolder.filePath(QStringLiteral("../modules/") + NetworkModule::fileName())));
    EXPECT_TRUE(moduleLibraries.contains(QLatin1String("libQt6Network"))) << moduleLibraries.toStdString();
}

// A copy of the program with no module beside it starts, sends its first requests after the first
// window, says once why they fail, and keeps running.
TEST(NetworkModuleRoadTest, AProgramWithoutTheModuleSaysWhyItsRequestsFailAndRunsOn)
{
    QTemporaryDir serverData, home, copy;
    ASSERT_TRUE(serverData.isValid() && home.isValid() && copy.isValid());
    DevServerProcess server(serverData.path());
    ASSERT_TRUE(server.startForTheApp()) << server.log().toStdString();
    PreparedHome{QStringLiteral("13600136000"), QStringLiteral("pass-2468"), QStringLiteral("C8:FD:19:A1:B2:C3")}
        .signInOn(home.path(), false);

    const QDir folder(copy.path());
    const QDir programFolder = QFileInfo(kProgram).dir();
    const QString program = folder.filePath(QStringLiteral("bin/quenvar"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QFile::copy(kProgram, program));
    ASSERT_TRUE(QFile::copy(programFolder.filePath(FontConfiguration::fileName()),
                            folder.filePath(QStringLiteral("bin/") + FontConfiguration::fileName())));

    AppProcess app(home.path(), server);
    app.setProgram(program);
    ASSERT_TRUE(app.start({QStringLiteral("--simulated-scale"), QStringLiteral("KM86S")})) << app.report();
    const QString missing = QStringLiteral("no network: %1 is not in").arg(NetworkModule::fileName());
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.log().contains(missing); }, 30000)) << app.report();
    QTest::qWait(1000);
    EXPECT_TRUE(app.isRunning()) << app.report();
    EXPECT_EQ(app.log().count(missing), 1) << app.report();
    app.kill();
}
