#include "platform/foundation/ProgramIdentity.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The identifier read from the running program's headers is the one its file carries, as the
// binary tools print it: the same from call to call, and not one of a library it loads.
TEST(ProgramIdentityTest, BuildIdIsTheOneInTheProgramsFile)
{
    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    if (readelf.isEmpty())
        GTEST_SKIP() << "no readelf to compare with";
    QProcess tool;
    tool.start(readelf, {QStringLiteral("-n"), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QRegularExpressionMatch printed =
        QRegularExpression(QStringLiteral("Build ID: ([0-9a-f]+)")).match(QString::fromLatin1(tool.readAllStandardOutput()));
    if (!printed.hasMatch()) {
        EXPECT_TRUE(ProgramIdentity::buildId().isEmpty()) << "a program without one has none";
        return;
    }
    EXPECT_EQ(ProgramIdentity::buildId(), printed.captured(1).toLatin1());
    EXPECT_EQ(ProgramIdentity::buildId(), ProgramIdentity::buildId());
}

} // namespace
