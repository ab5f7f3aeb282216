#pragma once

// For benches that time something in a new process each time: this program started again with
// "--role ROLE HOME", whose child prints the nanoseconds it measured on standard output.
#include "RoundRatios.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// One run of this program in a child role: what it printed on standard output, or why it gave
// nothing, in words a reader of the bench's output can act on.
struct ChildRun {
    QByteArray printed;
    QString failure;  // empty when the child ended by itself with code 0
    bool ok() const { return failure.isEmpty(); }
};

// The last few lines the child wrote on standard error, where a child says what went wrong.
inline QString lastWords(const QByteArray& errors)
{
    QList<QByteArray> lines = errors.trimmed().split('\n');
    lines.removeAll(QByteArray());
    QStringList last;
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - 4); i < lines.size(); ++i)
        last << QString::fromLocal8Bit(lines.at(i)).left(300);
    return last.isEmpty() ? QStringLiteral("nothing on standard error") : last.join(QStringLiteral(" | "));
}

// Starts this program again with "--role ROLE HOME", offscreen, and waits up to `timeoutMs`; a
// child still running then is killed and its run failed.
inline ChildRun runChild(const QString& role, const QString& home, int timeoutMs = 120000)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--role"), role, home});
    ChildRun run;
    if (!child.waitForStarted(timeoutMs)) {
        run.failure = QStringLiteral("the %1 child did not start: %2").arg(role, child.errorString());
        return run;
    }
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(5000);
        run.failure = QStringLiteral("the %1 child was still running after %2 s and was killed")
                          .arg(role)
                          .arg(timeoutMs / 1000);
    } else if (child.exitStatus() != QProcess::NormalExit) {
        run.failure = QStringLiteral("the %1 child was ended by signal %2").arg(role).arg(child.exitCode());
    } else if (child.exitCode() != 0) {
        run.failure = QStringLiteral("the %1 child exited with code %2").arg(role).arg(child.exitCode());
    }
    run.printed = child.readAllStandardOutput();
    if (!run.ok())
        run.failure += QStringLiteral("; its last words: ") + lastWords(child.readAllStandardError());
    return run;
}

// The milliseconds the child measured; negative when it failed or printed no number, and then
// why is said on standard error.
inline double runInNewProcess(const QString& role, const QString& home)
{
    const ChildRun run = runChild(role, home);
    if (!run.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(run.failure));
        return -1;
    }
    bool ok = false;
    const qint64 nanoseconds = run.printed.trimmed().toLongLong(&ok);
    if (!ok) {
        std::fprintf(stderr, "the %s child printed no number: \"%s\"\n", qPrintable(role),
                     run.printed.left(200).constData());
        return -1;
    }
    return double(nanoseconds) / 1e6;
}

// The process's minor page faults so far. A child prints those of its timed part on standard
// error, for whoever profiles it; the bench itself reads only the time.
inline long minorFaultsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

inline void reportTimedFaults(long before)
{
    std::fprintf(stderr, "page faults in the timed part: %ld\n", minorFaultsSoFar() - before);
}

// Runs the roles in turn, `rounds` times, each round starting one further on; false when a run
// failed. `times[i]` gets the milliseconds of `roles[i]`.
inline bool runRolesInTurn(const std::vector<QString>& roles, const QString& home, int rounds,
                           std::vector<std::vector<double>>& times)
{
    times.assign(roles.size(), {});
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < roles.size(); ++k) {
            const size_t role = (size_t(round) + k) % roles.size();
            const double ms = runInNewProcess(roles[role], home);
            if (ms < 0)
                return false;
            times[role].push_back(ms);
        }
    }
    return true;
}

// The rounds' ratios of two roles' times taken in the same rounds, by real time.
inline RoundRatios roundRatios(const std::vector<double>& measured, const std::vector<double>& floor)
{
    RoundRatios rounds;
    for (size_t round = 0; round < measured.size() && round < floor.size(); ++round)
        rounds.add(measured[round], floor[round]);
    return rounds;
}

// Child role: reads every column of the query's rows as text from a new connection, and prints
// the nanoseconds from the open to the last row. Returns the process's exit code: 1 when the
// rows were not `expectedRows`.
inline int timeRawRead(const QString& database, const char* query, int expectedRows)
{
    const long faults = minorFaultsSoFar();
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    if (sqlite3_open(database.toUtf8().constData(), &db) != SQLITE_OK)
        return 1;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, query, -1, &statement, nullptr);
    size_t bytes = 0;
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            if (sqlite3_column_text(statement, c))
                bytes += size_t(sqlite3_column_bytes(statement, c));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    const qint64 taken = timer.nsecsElapsed();
    reportTimedFaults(faults);
    if (rows != expectedRows || bytes == 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(taken));
    return 0;
}
