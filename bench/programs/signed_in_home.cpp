// Writes a signed-in home into the folder given, for tools that launch the program signed in
// (scripts/start_up_functions.py).
#include "support/SignedInHome.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s HOME\n", argv[0]);
        return 2;
    }
    QTemporaryDir unused;
    writeSignedInHome(QString::fromLocal8Bit(argv[1]), unused.path());
    return 0;
}
