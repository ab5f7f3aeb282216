#include "app/ProgramEnd.h"

#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Once the run loop has returned, the process ends with its code at once, and what it wrote
// through buffered streams is not lost with the teardown it skips.
TEST(ProgramEndTest, TheProcessEndsWithItsCodeKeepingWhatItWroteThroughBufferedStreams)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.txt"));
    EXPECT_EXIT(
        {
            // The child speaks to no window system: its connection is the test's own.
            std::FILE* printed = std::fopen(QFile::encodeName(path).constData(), "w");
            std::fputs("still in the stream's buffer", printed);
            ProgramEnd::afterRunLoop(7);
            std::fclose(printed);
            std::exit(1);  // not reached: the teardown was skipped
        },
        ::testing::ExitedWithCode(7), "");
    QFile printed(path);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll(), QByteArray("still in the stream's buffer"));
}

// Text the app copied stays on the clipboard after it quits: the window system's clipboard
// manager takes it over during Qt's teardown, so the program then ends the usual way.
TEST(ProgramEndTest, AnAppHoldingTheClipboardEndsThroughQtsTeardown)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("体重 61.2 kg"));
    if (!clipboard->ownsClipboard())
        GTEST_SKIP() << "this window system keeps no clipboard of the program's own";
    EXPECT_EQ(ProgramEnd::afterRunLoop(5), 5);
    clipboard->clear();
}

} // namespace
