#include "modules/bluetooth/PeripheralNameMemory.h"

#include "probes/DiskWaitCount.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace {

const QString kScale = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kOther = QStringLiteral("C8:FD:19:0D:0E:0F");

QString memoryFile(const QTemporaryDir& caches)
{
    return caches.filePath(PeripheralNameMemory::fileName());
}

} // namespace

// What one run's links read, the next run knows, whatever the case its address comes in; a name
// read again replaces the one kept.
TEST(PeripheralNameMemoryTest, TheNamesLinksReadAreKnownInTheNextRun)
{
    QTemporaryDir home;
    const QString caches = home.filePath(QStringLiteral("Caches"));
    {
        PeripheralNameMemory run(caches);
        EXPECT_EQ(run.nameOf(kScale), QString());
        run.remember(kScale, QStringLiteral("Quenvar-KM72"));
        run.remember(kOther.toLower(), QStringLiteral("Quenvar-KM86R"));
        EXPECT_EQ(run.nameOf(kScale.toLower()), QStringLiteral("Quenvar-KM72"));
    }
    {
        PeripheralNameMemory next(caches);
        EXPECT_EQ(next.nameOf(kScale), QStringLiteral("Quenvar-KM72"));
        EXPECT_EQ(next.nameOf(kOther), QStringLiteral("Quenvar-KM86R"));
        next.remember(kScale, QStringLiteral("Quenvar-KM74"));
    }
    EXPECT_EQ(PeripheralNameMemory(caches).nameOf(kScale), QStringLiteral("Quenvar-KM74"));
    EXPECT_EQ(QFile::permissions(QDir(caches).filePath(PeripheralNameMemory::fileName()))
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions()) << "private, as every file of the app's home";
}

// Without a folder the names are kept for the run only.
TEST(PeripheralNameMemoryTest, WithoutAFolderNamesLastTheRun)
{
    PeripheralNameMemory run;
    run.remember(kScale, QStringLiteral("Quenvar-KM72"));
    EXPECT_EQ(run.nameOf(kScale), QStringLiteral("Quenvar-KM72"));
    run.remember(kScale, QString());
    EXPECT_EQ(run.nameOf(kScale), QStringLiteral("Quenvar-KM72")) << "no name read is no name";
}

// A file the module cannot trust is an empty memory, or keeps only the entries that are names;
// the next name a link reads replaces it with one that holds.
struct DamagedCase
{
    const char* what;
    QByteArray bytes;
    QString keptName;  // what the file still tells of kScale
};

void PrintTo(const DamagedCase& c, std::ostream* out)
{
    *out << c.what;
}

class DamagedNameFileTest : public ::testing::TestWithParam<DamagedCase>
{
};

TEST_P(DamagedNameFileTest, IsAnEmptyMemoryAndIsReplacedByTheNextNameRead)
{
    const DamagedCase& c = GetParam();
    QTemporaryDir caches;
    QFile file(memoryFile(caches));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();

    PeripheralNameMemory run(caches.path());
    EXPECT_EQ(run.nameOf(kScale), c.keptName);
    EXPECT_EQ(run.nameOf(kOther), QString());
    run.remember(kOther, QStringLiteral("Quenvar-KM86R"));

    PeripheralNameMemory next(caches.path());
    EXPECT_EQ(next.nameOf(kOther), QStringLiteral("Quenvar-KM86R"));
    EXPECT_EQ(next.nameOf(kScale), c.keptName);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedNameFileTest,
    ::testing::Values(
        DamagedCase{"empty", QByteArray(), QString()},
        DamagedCase{"cut_short", R"({"C8:FD:19:A1:B2:C3":"Quenvar-K)", QString()},
        DamagedCase{"a_list", R"(["C8:FD:19:A1:B2:C3","Quenvar-KM72"])", QString()},
        DamagedCase{"binary", QByteArray("\x00\xff\x13\x37", 4), QString()},
        DamagedCase{"other_entries_no_names",
                    R"({"C8:FD:19:0D:0E:0F":42,"C8:FD:19:A1:B2:C3":"Quenvar-KM72","":"x","AA:BB:CC:DD:EE:FF":""})",
                    QStringLiteral("Quenvar-KM72")},
        DamagedCase{"name_longer_than_a_gap_name",
                    QByteArray(R"({"C8:FD:19:0D:0E:0F":")") + QByteArray(249, 'n') + R"(","C8:FD:19:A1:B2:C3":"Quenvar-KM72"})",
                    QStringLiteral("Quenvar-KM72")},
        DamagedCase{"oversized", QByteArray(R"({"C8:FD:19:A1:B2:C3":"Quenvar-KM72","pad":")") + QByteArray(70000, ' ') + "\"}",
                    QString()}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.what); });

// A folder where the file should be: nothing is read, nothing written, and the run goes on with
// the names it reads.
TEST(PeripheralNameMemoryTest, AFolderInTheFilesPlaceKeepsNamesForTheRun)
{
    QTemporaryDir caches;
    ASSERT_TRUE(QDir().mkpath(memoryFile(caches)));
    PeripheralNameMemory run(caches.path());
    run.remember(kScale, QStringLiteral("Quenvar-KM72"));
    EXPECT_EQ(run.nameOf(kScale), QStringLiteral("Quenvar-KM72"));
    EXPECT_EQ(PeripheralNameMemory(caches.path()).nameOf(kScale), QString());
}

// A file the disk does not give: one failed read is read again; while every read fails the names
// a link reads last the run and the file is not written over, and once it reads they join its own.
TEST(PeripheralNameMemoryTest, AFileTheDiskFailsToReadIsNeverWrittenOver)
{
    const QByteArray kept = R"({"C8:FD:19:A1:B2:C3":"Quenvar-KM72"})";
    const struct {
        const char* what;
        bool there;
        int failedReads;  // below 0: every one until the disk heals
        QString knownAtOnce;
    } cases[] = {
        {"no file", false, 0, QString()},
        {"one failed read", true, 1, QStringLiteral("Quenvar-KM72")},
        {"every read failing", true, -1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir caches;
        if (c.there) {
            QFile file(memoryFile(caches));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size());
        }
        std::optional<FailingDisk> failing;
        if (c.failedReads != 0)
            failing.emplace(FailingDisk::readsOf(PeripheralNameMemory::fileName().toUtf8().constData(), EIO, c.failedReads));

        PeripheralNameMemory run(caches.path());
        EXPECT_EQ(run.nameOf(kScale), c.knownAtOnce);
        run.remember(kOther, QStringLiteral("Quenvar-KM86R"));
        EXPECT_EQ(run.nameOf(kOther), QStringLiteral("Quenvar-KM86R")) << "known for the run";
        if (c.failedReads < 0) {
            QFile file(memoryFile(caches));
            failing.reset();
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), kept) << "written over while it could not be read";
            // The disk heals: the next name read finds the file's names and keeps them with its own.
            EXPECT_EQ(run.nameOf(kScale), QStringLiteral("Quenvar-KM72"));
            run.remember(kOther, QStringLiteral("Quenvar-KM86R-2"));
        }
        failing.reset();
        PeripheralNameMemory next(caches.path());
        EXPECT_EQ(next.nameOf(kScale), c.there ? QStringLiteral("Quenvar-KM72") : QString());
        EXPECT_FALSE(next.nameOf(kOther).isEmpty());
    }
}

// A damaged file is kept aside, byte for byte, before the next name read replaces it.
TEST(PeripheralNameMemoryTest, ADamagedFileIsSetAsideBeforeItIsReplaced)
{
    QTemporaryDir caches;
    const QByteArray damaged = R"({"C8:FD:19:A1:B2:C3":"Quenvar-K)";
    {
        QFile file(memoryFile(caches));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
    }
    PeripheralNameMemory run(caches.path());
    run.remember(kOther, QStringLiteral("Quenvar-KM86R"));
    QFile aside(memoryFile(caches) + QStringLiteral(".unreadable"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    EXPECT_EQ(PeripheralNameMemory(caches.path()).nameOf(kOther), QStringLiteral("Quenvar-KM86R"));
}
