// quenvar-devserver: the API server stand-in for development and tests.
#include "DevServer.h"

#include "platform/foundation/AppHome.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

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
    parser.addOption(data);
    parser.addOption(port);
    parser.process(app);

    if (!parser.isSet(data)) {
        std::fputs("quenvar-devserver: --data DIR is required\n", stderr);
        return 2;
    }
    bool portIsNumber = false;
    const uint requested = parser.value(port).toUInt(&portIsNumber);
    if (!portIsNumber || requested > 65535) {
        std::fputs("quenvar-devserver: --port takes a number from 0 to 65535\n", stderr);
        return 2;
    }

    DevServer server(parser.value(data));
    QString error;
    const quint16 chosen = server.start(quint16(requested), &error);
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
    return app.exec();
}
