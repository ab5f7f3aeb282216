// quenvar-devserver: the API server stand-in for development and tests.
#include "DevServer.h"
#include "DevServerAdmin.h"
#include "FeedbackMailbox.h"

#include "platform/foundation/AppHome.h"
#include "platform/sdk/QQAccessToken.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <limits>

#include <sys/resource.h>

namespace {

// A server option's whole number, within its bounds; false when it is not one.
bool readNumber(const QCommandLineParser& parser, const QCommandLineOption& option, qint64 low, qint64 high,
                qint64* value)
{
    if (!parser.isSet(option))
        return true;
    bool isNumber = false;
    const qint64 read = parser.value(option).toLongLong(&isNumber);
    if (!isNumber || read < low || read > high) {
        std::fprintf(stderr, "quenvar-devserver: --%s takes a number from %lld to %lld\n",
                     option.names().first().toLocal8Bit().constData(), low, high);
        return false;
    }
    *value = read;
    return true;
}

// Every connection, waiting or turned away too, is a descriptor: as many as the system lets it.
void raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The data folder holds password hashes and live reset codes: nothing it writes is for others.
    AppHome::keepNewFilesPrivate();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenvar-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A loopback implementation of the Quenvar API on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("The data folder (database and stored files)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("The port; 0 picks a free one."),
                                  QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption chatService(
        QStringLiteral("chat-service"),
        QStringLiteral("The chat service folder the app is given (--chat-service): its private messages are listed, and what is"
                       " written to \"admin\" is taken in as feedback."),
        QStringLiteral("DIR"));
    const QCommandLineOption sessionLifetime(
        QStringLiteral("session-lifetime"),
        QStringLiteral("How long a session key answers after its sign-in, in seconds (default 30 days)."),
        QStringLiteral("SECONDS"), QString::number(Sessions::defaultLifetimeSeconds));
    // The keeper's changes: each runs on the data folder and exits, beside a running server too.
    const QCommandLineOption makeManager(QStringLiteral("make-manager"),
                                         QStringLiteral("Makes the account of PHONE a circle manager (with a circle of its own) and exits."),
                                         QStringLiteral("PHONE"));
    const QCommandLineOption makeExpert(QStringLiteral("make-expert"),
                                        QStringLiteral("Makes the account of PHONE a health expert and exits."),
                                        QStringLiteral("PHONE"));
    const QCommandLineOption accept(QStringLiteral("accept-submission"),
                                    QStringLiteral("Accepts the library submission ID and exits."), QStringLiteral("ID"));
    const QCommandLineOption refuse(QStringLiteral("refuse-submission"),
                                    QStringLiteral("Refuses the library submission ID with --reason and exits."),
                                    QStringLiteral("ID"));
    const QCommandLineOption reason(QStringLiteral("reason"), QStringLiteral("Why a submission was refused."),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption answerFeedback(
        QStringLiteral("answer-feedback"),
        QStringLiteral("Answers the feedback ID written in the chat with --answer, in its writer's conversation with \"admin\""
                       " (needs --chat-service), and exits."),
        QStringLiteral("ID"));
    const QCommandLineOption answer(QStringLiteral("answer"), QStringLiteral("The answer to a feedback."), QStringLiteral("TEXT"));
    // The limits of what clients may take.
    const QCommandLineOption maxConnections(QStringLiteral("max-connections"),
                                            QStringLiteral("Connections served at once (2048)."), QStringLiteral("N"));
    const QCommandLineOption perAddress(QStringLiteral("max-connections-per-address"),
                                        QStringLiteral("Connections served at once to one address (64)."),
                                        QStringLiteral("N"));
    const QCommandLineOption idleTimeout(QStringLiteral("idle-timeout"),
                                         QStringLiteral("An idle connection is closed after this long (30000)."),
                                         QStringLiteral("MS"));
    const QCommandLineOption minRate(
        QStringLiteral("min-rate"),
        QStringLiteral("The least a request's body must bring a second, over each request window, or it is refused with 408 (1024)."),
        QStringLiteral("BYTES"));
    const QCommandLineOption requestWindow(
        QStringLiteral("request-window"),
        QStringLiteral("A request head must come whole within this of its first byte, and its body at --min-rate over each such stretch (10000)."),
        QStringLiteral("MS"));
    const QCommandLineOption pressedWindow(
        QStringLiteral("pressed-window"),
        QStringLiteral("The request window while every place is taken (2000)."), QStringLiteral("MS"));
    const QCommandLineOption bodyMemory(
        QStringLiteral("body-memory"),
        QStringLiteral("Memory for the bodies being read or answered, together; a body past it is refused with 503 (67108864)."),
        QStringLiteral("BYTES"));
    const QCommandLineOption bodyMemoryPerAddress(
        QStringLiteral("body-memory-per-address"),
        QStringLiteral("Memory for the bodies one address sends, together; a body past it is refused with 503 (16777216)."),
        QStringLiteral("BYTES"));
    const QCommandLineOption maxUploadRows(QStringLiteral("max-upload-rows"),
                                           QStringLiteral("Measurement rows stored from one upload (100)."),
                                           QStringLiteral("N"));
    const QCommandLineOption feedbacksPerHour(
        QStringLiteral("feedbacks-per-hour"),
        QStringLiteral("Feedback posts an hour from one account, or from one address without an account (10)."),
        QStringLiteral("N"));
    const QCommandLineOption signUpsPerHour(QStringLiteral("sign-ups-per-hour"),
                                            QStringLiteral("Accounts one address may make in an hour (30)."),
                                            QStringLiteral("N"));
    const QCommandLineOption qqKeyFile(
        QStringLiteral("qq-key-file"),
        QStringLiteral("QQ's key, shared with the app's QQ stand-in (its --qq-key-file), made there when absent: the QQ"
                       " access tokens sent beside an open id are checked with it. Without it no QQ identity is taken."),
        QStringLiteral("FILE"));
    const QCommandLineOption signUpsPerHourOverall(
        QStringLiteral("sign-ups-per-hour-overall"),
        QStringLiteral("Accounts all addresses together may make in an hour (1000, and never fewer than one address may)."),
        QStringLiteral("N"));
    parser.addOption(data);
    parser.addOption(port);
    parser.addOption(chatService);
    parser.addOption(qqKeyFile);
    parser.addOption(sessionLifetime);
    for (const QCommandLineOption& option :
         {maxConnections, perAddress, idleTimeout, minRate, requestWindow, pressedWindow, bodyMemory,
          bodyMemoryPerAddress, maxUploadRows, feedbacksPerHour, signUpsPerHour, signUpsPerHourOverall})
        parser.addOption(option);
    for (const QCommandLineOption& option : {makeManager, makeExpert, accept, refuse, reason, answerFeedback, answer})
        parser.addOption(option);
    parser.process(app);

    if (!parser.isSet(data)) {
        std::fputs("quenvar-devserver: --data DIR is required\n", stderr);
        return 2;
    }
    qint64 requested = 8080;
    qint64 lifetime = Sessions::defaultLifetimeSeconds;
    if (!readNumber(parser, port, 0, 65535, &requested)
        || !readNumber(parser, sessionLifetime, 1, std::numeric_limits<qint64>::max() / 1000, &lifetime))
        return 2;

    DevServer server(parser.value(data));
    server.context().chatServiceFolder = parser.value(chatService);
    if (parser.isSet(qqKeyFile)) {
        QString keyError;
        server.context().qqKey = QQAccessToken::keyFrom(parser.value(qqKeyFile), &keyError);
        if (server.context().qqKey.isEmpty()) {
            std::fprintf(stderr, "quenvar-devserver: %s\n", keyError.toLocal8Bit().constData());
            return 1;
        }
    }
    server.context().sessions.setLifetimeSeconds(lifetime);
    QString error;
    if (parser.isSet(makeManager) || parser.isSet(makeExpert) || parser.isSet(accept) || parser.isSet(refuse)
        || parser.isSet(answerFeedback)) {
        if (!server.openData(QString(), &error)) {
            std::fprintf(stderr, "quenvar-devserver: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
        DevServerAdmin admin(server.context());
        DevServerAdmin::Outcome outcome;
        if (parser.isSet(makeManager)) {
            outcome = admin.makeManager(parser.value(makeManager));
        } else if (parser.isSet(makeExpert)) {
            outcome = admin.makeExpert(parser.value(makeExpert));
        } else if (parser.isSet(answerFeedback)) {
            bool isNumber = false;
            const qint64 id = parser.value(answerFeedback).toLongLong(&isNumber);
            outcome = isNumber ? admin.answerFeedback(id, parser.value(answer))
                               : DevServerAdmin::Outcome{false, QStringLiteral("the feedback is named by its number")};
        } else {
            bool isNumber = false;
            const qint64 id = parser.value(parser.isSet(accept) ? accept : refuse).toLongLong(&isNumber);
            outcome = isNumber ? admin.reviewSubmission(id, parser.isSet(accept), parser.value(reason))
                               : DevServerAdmin::Outcome{false, QStringLiteral("the submission is named by its number")};
        }
        std::fprintf(outcome.done ? stdout : stderr, "%s\n", outcome.text.toLocal8Bit().constData());
        return outcome.done ? 0 : 1;
    }
    HttpListener::Limits limits;
    qint64 connections = limits.maxConnections, addressConnections = limits.maxConnectionsPerAddress,
           idleMs = limits.idleTimeoutMs, rate = limits.minBytesPerSecond, windowMs = limits.windowMs,
           pressedMs = limits.pressedWindowMs, memory = limits.bodyMemoryBytes,
           addressMemory = limits.bodyMemoryPerAddress, rows = server.context().bounds.maxUploadRows,
           feedbacks = server.context().bounds.feedbacksPerHour, signUps = server.context().bounds.signUpsPerHour,
           allSignUps = server.context().bounds.signUpsPerHourOverall;
    const qint64 day = 24 * 3600 * 1000;
    if (!readNumber(parser, maxConnections, 1, 100000, &connections)
        || !readNumber(parser, perAddress, 1, 100000, &addressConnections)
        || !readNumber(parser, idleTimeout, 100, day, &idleMs) || !readNumber(parser, minRate, 0, qint64(1) << 40, &rate)
        || !readNumber(parser, requestWindow, 100, day, &windowMs) || !readNumber(parser, pressedWindow, 100, day, &pressedMs)
        || !readNumber(parser, bodyMemory, limits.maxBodyBytes, qint64(1) << 40, &memory)
        || !readNumber(parser, bodyMemoryPerAddress, limits.maxBodyBytes, qint64(1) << 40, &addressMemory)
        || !readNumber(parser, maxUploadRows, 1, 1000000, &rows)
        || !readNumber(parser, feedbacksPerHour, 0, 1000000, &feedbacks)
        || !readNumber(parser, signUpsPerHour, 0, 1000000, &signUps)
        || !readNumber(parser, signUpsPerHourOverall, 0, 1000000, &allSignUps))
        return 2;
    limits.maxConnections = int(connections);
    limits.maxConnectionsPerAddress = int(addressConnections);
    limits.idleTimeoutMs = int(idleMs);
    limits.minBytesPerSecond = rate;
    limits.windowMs = int(windowMs);
    limits.pressedWindowMs = int(pressedMs);
    limits.bodyMemoryBytes = memory;
    limits.bodyMemoryPerAddress = addressMemory;
    server.context().bounds.maxUploadRows = int(rows);
    server.context().bounds.feedbacksPerHour = int(feedbacks);
    server.context().bounds.signUpsPerHour = int(signUps);
    server.context().bounds.signUpsPerHourOverall = int(std::max(allSignUps, signUps));
    raiseOpenFileLimit();
    const quint16 chosen = server.start(quint16(requested), &error, limits);
    if (chosen == 0) {
        std::fprintf(stderr, "quenvar-devserver: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    // The first line on the standard output is the port, for scripts and tests to read.
    std::printf("%u\n", unsigned(chosen));
    std::fflush(stdout);
    server.log().line(QStringLiteral("serving http://127.0.0.1:%1/api/ and /upload from %2")
                          .arg(chosen)
                          .arg(parser.value(data)));
    FeedbackMailbox feedbackMailbox(server.context());
    feedbackMailbox.watch(&server);
    return app.exec();
}
