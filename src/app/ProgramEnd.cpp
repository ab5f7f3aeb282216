#include "app/ProgramEnd.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>
#include <unistd.h>

int ProgramEnd::afterRunLoop(int code)
{
    if (const QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard && (clipboard->ownsClipboard() || clipboard->ownsSelection()))
        return code;
    std::fflush(nullptr);
    ::_exit(code);
}
