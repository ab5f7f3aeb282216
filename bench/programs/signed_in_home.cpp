// Writes a signed-in home into the folder given, for tools that launch the program signed in
// (scripts/start_up_functions.py); with a scale's address, that scale bound. With
// --as-a-sign-in-left-it, the home is the one bench_cold_start starts first after a sign-in: with
// what the main tabs made in the sign-in's run, made by the program. With --as-an-earlier-version-left-it,
// the home bench_cold_start starts as an older home.
#include "support/SignedInHome.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool asASignInLeftIt = arguments.removeAll(QStringLiteral("--as-a-sign-in-left-it")) > 0;
    const bool asAnEarlierVersionLeftIt = arguments.removeAll(QStringLiteral("--as-an-earlier-version-left-it")) > 0;
    if ((arguments.size() != 1 && arguments.size() != 2) || (asASignInLeftIt && asAnEarlierVersionLeftIt)) {
        std::fprintf(stderr, "usage: %s [--as-a-sign-in-left-it | --as-an-earlier-version-left-it] HOME [SCALE_ADDRESS]\n",
                     argv[0]);
        return 2;
    }
    QTemporaryDir unused;
    if (!asAnEarlierVersionLeftIt) {
        writeSignedInHome(arguments.at(0), unused.path());
    } else if (!writeOlderHome(arguments.at(0), unused.path(), QStringLiteral(QUENVAR_PROGRAM))) {
        std::fprintf(stderr, "the older home could not be written\n");
        return 1;
    }
    if (arguments.size() == 2)
        bindScaleInHome(arguments.at(0), arguments.at(1));
    if (asASignInLeftIt && !leaveWhatTheSignInsRunLeaves(arguments.at(0), QStringLiteral(QUENVAR_PROGRAM))) {
        std::fprintf(stderr, "the program did not leave what a sign-in's run leaves\n");
        return 1;
    }
    return 0;
}
