#pragma once

// For a case that looks at what the program has loaded (a module that must come only with its
// first use): whatever ran before it in the same process may have loaded it already. Such a case
// runs itself again alone in a new process of this test program, where nothing ran before it, and
// reports that run's verdict; it then tests the same whether it runs alone, in any order or in
// the whole program.
//
//   TEST(ModuleTest, LoadsWithItsFirstUse)
//   {
//       if (!FreshProcess::runsHere())
//           return;
//       ...the checks, in a process where no case ran before...
//   }
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace FreshProcess {

inline const char* caseVariable() { return "QUENVAR_FRESH_PROCESS_CASE"; }

// The running case's full name, as --gtest_filter takes it.
inline QString runningCase()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name()) : QString();
}

// True in the new process started for the running case: the caller goes on with its checks. In
// any other, runs the case there, reports its failures here and returns false: the caller
// returns.
inline bool runsHere()
{
    const QString name = runningCase();
    if (qEnvironmentVariable(caseVariable()) == name)
        return true;
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(caseVariable()), name);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + name});
    // Far past what the case takes on a busy machine: a run that does not end is a failure.
    const bool ended = run.waitForFinished(240000);
    if (!ended) {
        run.kill();
        run.waitForFinished(10000);
    }
    const std::string output = run.readAll().toStdString();
    EXPECT_TRUE(ended) << "the case's own process never ended:\n" << output;
    if (!ended)
        return false;
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(run.exitCode(), 0) << output;
    // A skip there would be a case that tested nothing.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
    return false;
}

} // namespace FreshProcess
