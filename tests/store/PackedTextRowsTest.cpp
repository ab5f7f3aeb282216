// Rows of texts held as one block of bytes: what comes back is what went in, a damaged block is
// refused, and a block compares as the rows it stands for.
#include "store/PackedTextRows.h"

#include "platform/foundation/AppHome.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <optional>
#include <vector>

namespace {

QVariantList rowsOf(std::initializer_list<QStringList> rows)
{
    QVariantList list;
    for (const QStringList& row : rows)
        list.append(QVariant(row));
    return list;
}

PackedTextRows::Source sourceOf(const QByteArray& bytes)
{
    PackedTextRows::Source source(new PackedTextRows::Bytes);
    source->bytes = bytes;
    return source;
}

std::optional<PackedTextRows> packed(const QVariantList& rows)
{
    const QByteArray block = PackedTextRows::blockOf(rows);
    return PackedTextRows::within(sourceOf(block), 0, block.size());
}

const QStringList kRow{"0", "2026-10-01 07:30:00", "152", "18.1", "61.0", "", "ü€𝄞"};

} // namespace

TEST(PackedTextRowsTest, RowsComeBackAsTheyWentIn)
{
    QStringList changed = kRow;
    changed[4] = "60.9";  // same length, other text
    const std::vector<std::pair<const char*, QVariantList>> cases{
        {"no rows", QVariantList()},
        {"one row", rowsOf({kRow})},
        {"a row and its copy", rowsOf({kRow, kRow})},
        {"neighbours differing in one text", rowsOf({kRow, changed, kRow})},
        {"rows of other lengths", rowsOf({kRow, kRow.mid(0, 2), QStringList(), kRow + QStringList{"extra"}})},
        {"empty texts", rowsOf({QStringList{"", ""}, QStringList{""}})},
    };
    for (const auto& [what, rows] : cases) {
        const std::optional<PackedTextRows> block = packed(rows);
        ASSERT_TRUE(block) << what;
        EXPECT_EQ(block->rows(), rows) << what;
        EXPECT_EQ(block->rowCount(), rows.size()) << what;
        QStringList firsts;
        for (const QVariant& row : rows)
            firsts.append(row.toStringList().value(0));
        EXPECT_EQ(block->firstTexts(), firsts) << what;
        // Held in a variant, it reads as the rows it stands for.
        const QVariant day = block->toVariant();
        EXPECT_EQ(day.toList(), rows) << what;
        EXPECT_TRUE(PackedTextRows::holdsTextRows(day)) << what;
        EXPECT_TRUE(PackedTextRows::same(day, QVariant(rows))) << what;
        EXPECT_TRUE(PackedTextRows::same(QVariant(rows), day)) << what;
        EXPECT_EQ(PackedTextRows::unpacked(day), QVariant(rows)) << what;
    }
}

TEST(PackedTextRowsTest, BlocksCompareByTheRowsTheyHold)
{
    const QVariant day = packed(rowsOf({kRow}))->toVariant();
    QStringList other = kRow;
    other[4] = "61.1";
    // Equal bytes elsewhere: equal.
    const QByteArray block = PackedTextRows::blockOf(rowsOf({kRow}));
    const QVariant moved = PackedTextRows::within(sourceOf(QByteArray("xy") + block), 2, block.size())->toVariant();
    EXPECT_EQ(day, moved);
    EXPECT_TRUE(PackedTextRows::same(day, moved));
    EXPECT_NE(day, packed(rowsOf({other}))->toVariant());
    EXPECT_FALSE(PackedTextRows::same(day, QVariant(rowsOf({other}))));
    EXPECT_FALSE(PackedTextRows::same(day, QVariant(rowsOf({kRow, kRow}))));
    EXPECT_FALSE(PackedTextRows::same(day, QVariant()));
    // Plain values compare as before.
    EXPECT_TRUE(PackedTextRows::same(QVariant(QStringLiteral("a")), QVariant(QStringLiteral("a"))));
    EXPECT_FALSE(PackedTextRows::same(QVariant(rowsOf({kRow})), QVariant(rowsOf({other}))));
    EXPECT_FALSE(PackedTextRows::holdsTextRows(QVariant(QVariantList{QVariant(1)})));
    EXPECT_EQ(PackedTextRows::in(QVariant(rowsOf({kRow}))), nullptr);
}

TEST(PackedTextRowsTest, ABlockThatDoesNotHoldWholeRowsToItsEndIsRefused)
{
    const QByteArray block = PackedTextRows::blockOf(rowsOf({kRow, kRow.mid(0, 3)}));
    // Cut anywhere short of its end, or with a byte more.
    for (qsizetype length = 0; length < block.size(); ++length)
        EXPECT_FALSE(PackedTextRows::within(sourceOf(block), 0, length)) << length << " bytes";
    EXPECT_FALSE(PackedTextRows::within(sourceOf(block + 'x'), 0, block.size() + 1));
    // A text's length overstated or understated by one unit.
    for (const quint32 wrong : {0u, 2u}) {  // the first text is "0"
        QByteArray damaged = block;
        const qsizetype at = 4 + 4;  // the row count, the first row's text count: the first text's length
        std::memcpy(damaged.data() + at, &wrong, sizeof wrong);
        EXPECT_FALSE(PackedTextRows::within(sourceOf(damaged), 0, damaged.size())) << wrong;
    }
    // A row count far beyond what the bytes could hold.
    QByteArray counted = block;
    const quint32 many = 0x40000000u;
    std::memcpy(counted.data(), &many, sizeof many);
    EXPECT_FALSE(PackedTextRows::within(sourceOf(counted), 0, counted.size()));
    // A place outside the source.
    EXPECT_FALSE(PackedTextRows::within(sourceOf(block), 1, block.size()));
    EXPECT_FALSE(PackedTextRows::within(sourceOf(block), -1, 4));
    EXPECT_FALSE(PackedTextRows::within(PackedTextRows::Source(), 0, 0));
}

TEST(PackedTextRowsTest, AFilesBytesAreReadWhateverItsSize)
{
    const QString path = AppHome::filePath(QStringLiteral("packed"));
    EXPECT_FALSE(PackedTextRows::fileBytes(path)) << "no file";
    for (const QByteArray& bytes : {QByteArray(), QByteArray("a"), QByteArray(70000, '\x5a')}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const PackedTextRows::Source source = PackedTextRows::fileBytes(path);
        ASSERT_TRUE(source) << bytes.size();
        EXPECT_EQ(source->bytes, bytes);
    }
}
