// Writes a signed-in home into the folder given, for tools that launch the program signed in
// (scripts/start_up_functions.py); with a scale's address, that scale bound.
#include "support/SignedInHome.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s HOME [SCALE_ADDRESS]\n", argv[0]);
        return 2;
    }
    QTemporaryDir unused;
    writeSignedInHome(QString::fromLocal8Bit(argv[1]), unused.path());
    if (argc == 3)
        bindScaleInHome(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    return 0;
}
