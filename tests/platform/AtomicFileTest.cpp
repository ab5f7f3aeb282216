#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of the folder but the ones named: a failed or finished write leaves no temporary.
QStringList strayFiles(const QString& folder, const QStringList& expected)
{
    QStringList stray = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected)
        stray.removeAll(name);
    return stray;
}

TEST(AtomicFile, ReplacesTheBytesAndKeepsTheFilePrivate)
{
    const QString folder = AppHome::documentsPath();
    const QString path = folder + QStringLiteral("/series");
    ASSERT_TRUE(AtomicFile::write(path, "first, longer bytes", 19));
    // A file another program made readable by everyone is private once replaced.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

    ASSERT_TRUE(AtomicFile::write(path, "second", 6));
    EXPECT_EQ(contentsOf(path), QByteArray("second")) << "the old bytes are gone, not overwritten in place";
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(strayFiles(folder, {QStringLiteral("series")}), QStringList());

    ASSERT_TRUE(AtomicFile::write(path, "", 0));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(AtomicFile, FailsWithAReasonAndLeavesTheOldFileAlone)
{
    const QString folder = AppHome::documentsPath();
    QString error;
    EXPECT_FALSE(AtomicFile::write(folder + QStringLiteral("/missing/series"), "x", 1, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("No such file"))) << error.toStdString();

    // A folder where the file should be cannot be replaced by a file.
    const QString blocked = folder + QStringLiteral("/blocked");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    error.clear();
    EXPECT_FALSE(AtomicFile::write(blocked, "x", 1, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(strayFiles(folder, {}), QStringList()) << "the temporary file is removed after a failure";
}

} // namespace
