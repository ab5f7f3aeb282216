// The one reading path tells a file that is not there from one the disk fails to read now and
// from one too large to be the app's, and reads a failed read again before giving up.
#include "platform/foundation/FileReading.h"

#include "probes/DiskWaitCounter.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <functional>
#include <optional>

namespace {

TEST(FileReading, TellsAbsentUnreadableNowAndNotTheAppsApart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray bytes = QByteArray("[General]\nDefaultSession=s-1\n").repeated(100);
    const auto file = [&](const QByteArray& content) {
        return [&folder, content] {
            QFile out(folder.filePath("reading"));
            return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(content) == content.size();
        };
    };
    const struct {
        const char* what;
        std::function<bool()> arrange;
        int failedReads;  // of the file, 0 for none, below 0 for every one
        qint64 largest;
        FileReading::Outcome outcome;
        QByteArray read;
    } cases[] = {
        {"a whole file", file(bytes), 0, FileReading::kDefaultLargest, FileReading::Outcome::Read, bytes},
        {"an empty file", file(QByteArray()), 0, FileReading::kDefaultLargest, FileReading::Outcome::Read, QByteArray()},
        {"no file", [&] { return QFile::remove(folder.filePath("reading")); }, 0, FileReading::kDefaultLargest,
         FileReading::Outcome::Absent, QByteArray()},
        {"no folder", [&] { return QDir(folder.path()).rename("reading", "gone") || true; }, 0,
         FileReading::kDefaultLargest, FileReading::Outcome::Absent, QByteArray()},
        {"one read failing", file(bytes), 1, FileReading::kDefaultLargest, FileReading::Outcome::Read, bytes},
        {"as many reads failing as it tries", file(bytes), FileReading::kTries, FileReading::kDefaultLargest,
         FileReading::Outcome::UnreadableNow, QByteArray()},
        {"every read failing", file(bytes), -1, FileReading::kDefaultLargest, FileReading::Outcome::UnreadableNow,
         QByteArray()},
        {"a folder in its place", [&] { return QFile::remove(folder.filePath("reading")) && QDir(folder.path()).mkdir("reading"); },
         0, FileReading::kDefaultLargest, FileReading::Outcome::UnreadableNow, QByteArray()},
        {"a pipe in its place",
         [&] { return QDir(folder.path()).rmdir("reading") && ::mkfifo(QFile::encodeName(folder.filePath("reading")), 0600) == 0; },
         0, FileReading::kDefaultLargest, FileReading::Outcome::NotTheApps, QByteArray()},
        {"one byte over the bound", [&] { return QFile::remove(folder.filePath("reading")) && file(bytes)(); }, 0,
         bytes.size() - 1, FileReading::Outcome::NotTheApps, QByteArray()},
        {"at the bound", file(bytes), 0, bytes.size(), FileReading::Outcome::Read, bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.arrange());
        const QString path = std::string(c.what) == "no folder" ? folder.filePath("gone/reading") : folder.filePath("reading");
        std::optional<FailingDisk> failing;
        if (c.failedReads != 0)
            failing.emplace(FailingDisk::readsOf("/reading", EIO, c.failedReads));
        const FileReading::Result result = FileReading::read(path, c.largest);
        if (failing)
            EXPECT_EQ(FailingDisk::failedReads(), c.failedReads < 0 ? FileReading::kTries : c.failedReads);
        EXPECT_EQ(int(result.outcome), int(c.outcome));
        EXPECT_EQ(result.bytes, c.read);
        EXPECT_EQ(result.error.isEmpty(), c.outcome != FileReading::Outcome::UnreadableNow);
    }
}

} // namespace
