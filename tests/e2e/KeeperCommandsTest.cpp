// The dev server program's keeper commands, as a developer runs them beside the running server:
// each changes the data folder and says what it did, or why it could not.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"

#include "store/QuenvarDB.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct KeeperRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

KeeperRun runKeeper(const QString& folder, const QStringList& arguments)
{
    QProcess keeper;
    keeper.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM), QStringList{QStringLiteral("--data"), folder} + arguments);
    KeeperRun run;
    if (!keeper.waitForFinished(10000))
        return run;
    run.exitCode = keeper.exitCode();
    run.out = QString::fromLocal8Bit(keeper.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(keeper.readAllStandardError());
    return run;
}

} // namespace

TEST(KeeperCommandsTest, EachCommandSaysWhatItDidOrWhyNot)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    DevServerProcess server(data.path());
    ASSERT_TRUE(server.startForTheApp()) << server.log().toStdString();
    QuenvarDB().createDataBase();
    ASSERT_FALSE(signUpOnDevServer({{"user_name", "13500135001"}, {"password", "pw-1357"}, {"account_name", QStringLiteral("老周")},
                                    {"birthday", "1980-02-02"}, {"height", "168"}, {"gender", "1"}, {"avatar_have_flag", "0"}})
                     .isEmpty());

    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {{"--make-expert", "13500135001"}, 0, "is a health expert"},
        {{"--make-manager", "13500135001"}, 0, "manages circle"},
        {{"--make-manager", "13599999999"}, 1, "no account 13599999999"},
        {{"--accept-submission", "7x"}, 1, "named by its number"},
        {{"--refuse-submission", "7"}, 1, "needs the reason"},
        {{"--accept-submission", "7"}, 1, "no submission 7"},
        {{"--answer-feedback", "1x", "--answer", "好的"}, 1, "named by its number"},
        {{"--answer-feedback", "1", "--answer", "好的"}, 1, "--chat-service"},
    };
    for (const Case& c : cases) {
        const KeeperRun run = runKeeper(data.path(), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << run.err.toStdString();
        EXPECT_TRUE((c.exitCode == 0 ? run.out : run.err).contains(QLatin1String(c.says)))
            << c.arguments.join(' ').toStdString() << ": " << run.out.toStdString() << run.err.toStdString();
    }
}
