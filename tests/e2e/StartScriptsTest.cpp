// The start scripts on a machine where everything is installed: which targets they build and
// what they skip when nothing changed. Package tools, CMake and the programs are stand-ins that
// write what they were asked into a log.
#include "support/QtPrinters.h"
#include "support/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StartScriptsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QDir(folder.path()).mkpath(QStringLiteral("bin"));
        const QString log = folder.filePath(QStringLiteral("calls.log"));
        standIn(QStringLiteral("bin/dpkg-query"), QStringLiteral("echo dpkg-query >> '%1'\nprintf 'install ok installed'\n").arg(log));
        standIn(QStringLiteral("bin/apt-get"), QStringLiteral("echo apt-get >> '%1'\nexit 1\n").arg(log));
        standIn(QStringLiteral("bin/ctest"), QStringLiteral("echo ctest >> '%1'\n").arg(log));
        // Configuring writes the build files; building makes the two programs app.sh starts.
        standIn(QStringLiteral("bin/cmake"),
                QStringLiteral("if [ \"$1\" = --build ]; then\n"
                               "  shift; echo \"build $*\" >> '%1'\n"
                               "else\n"
                               "  echo configure >> '%1'\n"
                               "  touch '%2/build.ninja' '%2/CMakeCache.txt'\n"
                               "fi\n")
                    .arg(log, buildFolder()));
        standIn(QStringLiteral("build/devserver/quenvar-devserver"), QStringLiteral("echo 4321\nexec sleep 30\n"));
        standIn(QStringLiteral("build/src/quenvar"), QStringLiteral("echo \"app $*\" >> '%1'\n").arg(log));
    }

    QString buildFolder() const { return folder.filePath(QStringLiteral("build")); }

    void standIn(const QString& relativePath, const QString& body)
    {
        const QString path = folder.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("#!/usr/bin/env bash\n" + body).toUtf8());
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    // Runs the script and returns the calls it made, one a line.
    QStringList run(const QString& script, const QProcessEnvironment& extra = {}, const QStringList& arguments = {})
    {
        QFile::remove(folder.filePath(QStringLiteral("calls.log")));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), folder.filePath(QStringLiteral("bin")) + u':' + environment.value("PATH"));
        environment.insert(QStringLiteral("QUENVAR_BUILD_DIR"), buildFolder());
        environment.insert(QStringLiteral("QUENVAR_JOBS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("QUENVAR_SANITIZE"));
        environment.insert(extra);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("bash"), QStringList{QDir(SourceTree::root()).filePath(script)} + arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << script.toStdString();
        output = QString::fromUtf8(process.readAll());
        EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
        QFile log(folder.filePath(QStringLiteral("calls.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList calls = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        calls.removeDuplicates();  // one package check a package
        return calls;
    }

    QTemporaryDir folder;
    // What the last script run printed.
    QString output;
};

TEST_F(StartScriptsTest, TheAppScriptBuildsOnlyWhatItStartsAndChecksOnlyWhatChanged)
{
    const QStringList first = run(QStringLiteral("scripts/app.sh"));
    ASSERT_GE(first.size(), 3) << first.join(u'|').toStdString();
    EXPECT_EQ(first.at(0), QStringLiteral("dpkg-query")) << "a fresh folder checks the packages";
    EXPECT_EQ(first.at(1), QStringLiteral("configure"));
    EXPECT_EQ(first.at(2), QStringLiteral("build %1 --parallel 1 --target quenvar quenvar-devserver").arg(buildFolder()))
        << "no tests or benchmarks before the window";
    EXPECT_TRUE(first.last().startsWith(QStringLiteral("app "))) << "then the app starts";

    const QStringList again = run(QStringLiteral("scripts/app.sh"));
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(again.first(), QStringLiteral("build %1 --parallel 1 --target quenvar quenvar-devserver").arg(buildFolder()))
        << "nothing changed: no package check and no configuring, only the build's own check";
    EXPECT_FALSE(again.contains(QStringLiteral("dpkg-query")));
    EXPECT_FALSE(again.contains(QStringLiteral("configure")));
}

TEST_F(StartScriptsTest, TheTestScriptStillBuildsEverything)
{
    run(QStringLiteral("scripts/app.sh"));
    const QStringList calls = run(QStringLiteral("scripts/test.sh"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("build %1 --parallel 1").arg(buildFolder()), QStringLiteral("ctest")}));
}

TEST_F(StartScriptsTest, ANewOptionConfiguresAgain)
{
    run(QStringLiteral("scripts/app.sh"));
    // The same folder asked for the sanitizers: the options changed, so CMake runs again.
    QProcessEnvironment sanitize;
    sanitize.insert(QStringLiteral("QUENVAR_SANITIZE"), QStringLiteral("1"));
    const QStringList calls = run(QStringLiteral("scripts/app.sh"), sanitize);
    EXPECT_TRUE(calls.contains(QStringLiteral("configure"))) << calls.join(u'|').toStdString();
}

// The simulated scale weighs by itself only on the run that makes the dev server's data folder:
// on kept data every run would add a weighing for whoever is shown. An interval of the user's
// own is left as given.
TEST_F(StartScriptsTest, TheScaleWeighsByItselfOnlyForANewDataFolder)
{
    const QString noAutoWeighing = QStringLiteral("--sim-auto-weigh=-1");
    auto appCall = [&](const QStringList& arguments) {
        const QStringList calls = run(QStringLiteral("scripts/app.sh"), {}, arguments);
        return calls.isEmpty() ? QString() : calls.last();
    };
    struct Case {
        const char* what;
        bool dataKept;
        QStringList arguments;
        bool weighsByItself;
    };
    const Case cases[] = {
        {"a new data folder", false, {}, true},
        {"kept data", true, {}, false},
        {"kept data, started afresh", true, {QStringLiteral("--fresh-data")}, true},
        {"kept data, an interval of the user's own", true, {QStringLiteral("--sim-auto-weigh"), QStringLiteral("800")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString data = folder.filePath(QStringLiteral("build/devserver-data"));
        QDir(data).removeRecursively();
        if (c.dataKept)
            ASSERT_TRUE(QDir().mkpath(data));
        const QString call = appCall(c.arguments);
        ASSERT_TRUE(call.startsWith(QStringLiteral("app "))) << call.toStdString();
        EXPECT_EQ(!call.contains(noAutoWeighing), c.weighsByItself) << call.toStdString();
    }
}

// A step made on the scale's control file while no app ran is still there for the app to take;
// with a server of the user's own, the script speaks of no data folder of its own.
TEST_F(StartScriptsTest, TheAppScriptLeavesAStepMadeBeforeItAndNamesOnlyItsOwnDataFolder)
{
    const QString control = folder.filePath(QStringLiteral("build/sim-scale.control"));
    const QByteArray step = "64.2 480 1700000000000000000\n";
    {
        QFile file(control);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(step);
    }
    QDir().mkpath(folder.filePath(QStringLiteral("build/devserver-data")));
    run(QStringLiteral("scripts/app.sh"));
    EXPECT_TRUE(output.contains(QStringLiteral("The data folder is kept"))) << output.toStdString();
    QFile file(control);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), step);

    const QStringList calls = run(QStringLiteral("scripts/app.sh"), {}, {QStringLiteral("--api"), QStringLiteral("http://127.0.0.1:9/api/")});
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_TRUE(calls.last().contains(QStringLiteral("--api http://127.0.0.1:9/api/"))) << calls.last().toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("data folder"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("weighs only when stepped on"))) << output.toStdString();
}

// The app is pointed at one server for everything: the API, picture uploads and the weather
// (with a key of the form the weather service takes), the dev server's or the one --api names;
// an address of the user's own for uploads or the weather stays as given.
TEST_F(StartScriptsTest, UploadsAndWeatherGoToTheServerTheAppIsPointedAt)
{
    // The value that follows the option in the app's call, or empty.
    const auto valueOf = [](const QString& call, const QString& option) {
        const QStringList words = call.split(u' ');
        const qsizetype at = words.lastIndexOf(option);
        return at < 0 || at + 1 >= words.size() ? QString() : words.at(at + 1);
    };
    struct Case {
        const char* what;
        QStringList arguments;
        QString api;
        QString upload;
        QString weather;
    };
    const Case cases[] = {
        {"the dev server", {}, QStringLiteral("http://127.0.0.1:4321/api/"), QStringLiteral("http://127.0.0.1:4321/upload"),
         QStringLiteral("http://127.0.0.1:4321/")},
        {"another server", {QStringLiteral("--api"), QStringLiteral("http://192.168.1.5:8080/api/")},
         QStringLiteral("http://192.168.1.5:8080/api/"), QStringLiteral("http://192.168.1.5:8080/upload"),
         QStringLiteral("http://192.168.1.5:8080/")},
        {"another server, written with =", {QStringLiteral("--api=https://scales.example.org/api/")}, QString(),
         QStringLiteral("https://scales.example.org/upload"), QStringLiteral("https://scales.example.org/")},
        {"uploads of the user's own",
         {QStringLiteral("--api"), QStringLiteral("http://192.168.1.5:8080/api/"), QStringLiteral("--cloud-upload"),
          QStringLiteral("https://pictures.example.org/up")},
         QStringLiteral("http://192.168.1.5:8080/api/"), QStringLiteral("https://pictures.example.org/up"),
         QStringLiteral("http://192.168.1.5:8080/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList calls = run(QStringLiteral("scripts/app.sh"), {}, c.arguments);
        ASSERT_FALSE(calls.isEmpty());
        const QString call = calls.last();
        ASSERT_TRUE(call.startsWith(QStringLiteral("app "))) << call.toStdString();
        if (!c.api.isEmpty())
            EXPECT_EQ(valueOf(call, QStringLiteral("--api")), c.api) << call.toStdString();
        EXPECT_EQ(valueOf(call, QStringLiteral("--cloud-upload")), c.upload) << call.toStdString();
        EXPECT_EQ(call.count(QStringLiteral("--cloud-upload")), 1) << call.toStdString();
        EXPECT_EQ(valueOf(call, QStringLiteral("--weather-api")), c.weather) << call.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(valueOf(call, QStringLiteral("--weather-key"))).hasMatch())
            << call.toStdString();
    }
}

} // namespace
