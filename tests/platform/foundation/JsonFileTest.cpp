// The small JSON files of the app's, read so that a file the disk does not give now is never
// written over, and a damaged one is kept aside whole before anything replaces it.
#include "platform/foundation/JsonFile.h"

#include "probes/DiskWaitCounter.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(JsonFile, TellsAbsentUnreadableNowAndDamagedApart)
{
    const QByteArray sound = R"({"13800000001":"token-a","13800000002":"token-b"})";
    const struct {
        const char* what;
        std::optional<QByteArray> bytes;  // nothing: no file
        int failedReads;                  // 0 for none, below 0 for every one
        JsonFile::State state;
        int keys;
    } cases[] = {
        {"no file", std::nullopt, 0, JsonFile::State::Absent, 0},
        {"a sound file", sound, 0, JsonFile::State::Read, 2},
        {"one failed read", sound, 1, JsonFile::State::Read, 2},
        {"every read failing", sound, -1, JsonFile::State::UnreadableNow, 0},
        {"cut inside an entry", sound.left(30), 0, JsonFile::State::SetAside, 0},
        {"a bad byte", QByteArray(sound).replace(5, 1, "\xff"), 0, JsonFile::State::SetAside, 0},
        {"an empty file", QByteArray(), 0, JsonFile::State::SetAside, 0},
        {"a list, not an object", R"(["token-a"])", 0, JsonFile::State::SetAside, 0},
        {"over the bound", QByteArray(R"({"a":")") + QByteArray(200, 'x') + "\"}", 0, JsonFile::State::SetAside, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("tokens.json");
        if (c.bytes) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(*c.bytes) == c.bytes->size());
        }
        std::optional<FailingDisk> failing;
        if (c.failedReads != 0)
            failing.emplace(FailingDisk::readsOf("/tokens.json", EIO, c.failedReads));

        const JsonFile::Result result = JsonFile::readMap(path, 128);
        failing.reset();

        EXPECT_EQ(int(result.state), int(c.state));
        EXPECT_EQ(result.map.size(), c.keys);
        EXPECT_EQ(result.mayWriteOver(), c.state != JsonFile::State::UnreadableNow);
        const QStringList left = QDir(folder.path()).entryList(QDir::Files);
        if (c.state == JsonFile::State::SetAside) {
            // The damaged bytes are kept, under a name no reader takes for the file.
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_EQ(bytesOf(result.aside), *c.bytes);
            EXPECT_EQ(left, QStringList{"tokens.json.unreadable"});
        } else {
            EXPECT_TRUE(result.aside.isEmpty());
            EXPECT_EQ(bytesOf(path), c.bytes.value_or(QByteArray())) << "left as it was";
            EXPECT_EQ(left.size(), c.bytes ? 1 : 0);
        }
        EXPECT_EQ(result.error.isEmpty(), c.state != JsonFile::State::UnreadableNow);
    }
}

// A damaged file that cannot be moved aside (a folder whose entries cannot change) is still at its
// path: it counts as unreadable now, so no write replaces it before anyone could look at it.
TEST(JsonFile, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("tokens.json");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write("{\"cut") == 5);
    out.close();
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    if (QFile::rename(path, path + ".probe")) {
        QFile::rename(path + ".probe", path);
        GTEST_SKIP() << "this user may change any folder";
    }

    const JsonFile::Result result = JsonFile::readMap(path);

    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(int(result.state), int(JsonFile::State::UnreadableNow));
    EXPECT_FALSE(result.mayWriteOver());
    EXPECT_EQ(bytesOf(path), QByteArray("{\"cut"));
}

} // namespace
