#pragma once

// For a case that looks at what the program logs: Qt reads QT_LOGGING_RULES when the program
// starts, so the case runs itself again in a new process of this test program with the rules it
// names, and looks at what that run wrote.
//
//   TEST(StoreLogTest, SaysWhatItSetAside)
//   {
//       if (LoggedRun::isHere()) {
//           ...the event, and checks that it happened...
//           return;
//       }
//       const LoggedRun::Output out = LoggedRun::start(QStringLiteral("quenvar.store.info=true"));
//       ...checks on out.text...
//   }
#include "support/FreshProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace LoggedRun {

inline const char* caseVariable() { return "QUENVAR_LOGGED_RUN_CASE"; }

// True in the run started for the running case.
inline bool isHere()
{
    return qEnvironmentVariable(caseVariable()) == FreshProcess::runningCase();
}

struct Output
{
    bool passed = false;  // the run ended and its case passed
    QString text;         // all it wrote, both streams
};

// Runs the running case again with QT_LOGGING_RULES set to `rules` (left out when there are
// none) and Qt's own message format.
inline Output start(const std::optional<QString>& rules)
{
    const QString name = FreshProcess::runningCase();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(caseVariable()), name);
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    environment.remove(QStringLiteral("QT_LOGGING_CONF"));
    environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    if (rules)
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), *rules);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + name});
    // Far past what a case takes on a busy machine: a run that does not end is a failure.
    const bool ended = run.waitForFinished(240000);
    if (!ended) {
        run.kill();
        run.waitForFinished(10000);
    }
    Output out;
    out.text = QString::fromUtf8(run.readAll());
    out.passed = ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0
                 && out.text.contains(QStringLiteral("[  PASSED  ] 1 test"));
    return out;
}

} // namespace LoggedRun
