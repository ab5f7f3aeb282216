#include "platform/foundation/RelocationTable.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <unistd.h>

namespace {

struct Section {
    quint64 address = 0, offset = 0, size = 0;
};

QString programFile()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// Where the binary tools say the table lies in the program's file.
Section tableInFile(const QString& readelf)
{
    QProcess tool;
    tool.start(readelf, {QStringLiteral("-SW"), programFile()});
    if (!tool.waitForFinished(30000))
        return {};
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\.rela\\.dyn\\s+RELA\\s+([0-9a-f]+)\\s+([0-9a-f]+)\\s+([0-9a-f]+)"))
            .match(QString::fromLatin1(tool.readAllStandardOutput()));
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toULongLong(nullptr, 16), m.captured(2).toULongLong(nullptr, 16),
            m.captured(3).toULongLong(nullptr, 16)};
}

// Where the program's file starts in memory: its first mapping, from its first byte.
quint64 loadAddress()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return 0;
    const QString program = programFile();
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[2].toULongLong(nullptr, 16) == 0 && QString::fromLocal8Bit(fields[5]) == program)
            return fields[0].split('-').first().toULongLong(nullptr, 16);
    }
    return 0;
}

// How many of the pages in [start, end) are in memory, from the kernel's page map.
int residentPages(quint64 start, quint64 end)
{
    QFile pagemap(QStringLiteral("/proc/self/pagemap"));
    if (!pagemap.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    const quint64 page = quint64(sysconf(_SC_PAGESIZE));
    int resident = 0;
    for (quint64 at = start; at < end; at += page) {
        quint64 entry = 0;
        if (!pagemap.seek(qint64(at / page * sizeof entry)) || pagemap.read(reinterpret_cast<char*>(&entry), sizeof entry) != sizeof entry)
            return -1;
        if (entry >> 63)
            ++resident;
    }
    return resident;
}

// The table the loader read leaves memory in whole pages, the pages beside it stay, and reading
// it again after gives the program file's bytes: nothing the program holds is lost.
TEST(RelocationTableTest, ReleasesTheWholePagesOfTheProgramsTableAndReadsBackTheSameBytes)
{
    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    if (readelf.isEmpty())
        GTEST_SKIP() << "no readelf to compare with";
    const Section table = tableInFile(readelf);
    const quint64 base = loadAddress();
    if (table.size == 0 || base == 0)
        GTEST_SKIP() << "a program without a table, or not mapped from its file";
    const quint64 page = quint64(sysconf(_SC_PAGESIZE));
    const quint64 start = base + table.address;
    const quint64 first = (start + page - 1) / page * page;
    const quint64 end = (start + table.size) / page * page;
    ASSERT_GT(end, first) << "a test program with a table of at least one whole page";

    // Touched, so the release has pages to give back.
    volatile const char* bytes = reinterpret_cast<const char*>(start);
    for (quint64 at = 0; at < table.size; at += page)
        (void)bytes[at];
    ASSERT_EQ(residentPages(first, end), int((end - first) / page));

    EXPECT_EQ(RelocationTable::release(), size_t(end - first));
    EXPECT_EQ(residentPages(first, end), 0);

    QFile file(programFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.seek(qint64(table.offset)));
    const QByteArray onDisk = file.read(qint64(table.size));
    ASSERT_EQ(quint64(onDisk.size()), table.size);
    EXPECT_EQ(memcmp(onDisk.constData(), reinterpret_cast<const char*>(start), table.size), 0);

    // Given back again, as many bytes and no harm.
    EXPECT_EQ(RelocationTable::release(), size_t(end - first));
}

} // namespace
