#pragma once

// For benches that time something in a new process each time: this program started again with
// "--role ROLE HOME", whose child prints the nanoseconds it measured on standard output.
#include "RoundRatios.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// The milliseconds the child measured; negative when it failed or printed no number.
inline double runInNewProcess(const QString& role, const QString& home)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--role"), role, home});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const qint64 nanoseconds = child.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? double(nanoseconds) / 1e6 : -1;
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
