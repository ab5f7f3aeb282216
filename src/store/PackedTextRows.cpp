#include "store/PackedTextRows.h"

#include "store/BlockWalk.h"

#include <QFile>
#include <QMetaType>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename T>
void appendWord(QByteArray& block, T value)
{
    block.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Walks every row of a block: `onRow(textCount)` for each row, then `onText(index, units,
// size)` for each of its texts. False when the block does not hold whole rows exactly to its end.
template <typename OnRow, typename OnText>
bool walkRows(QByteArrayView block, OnRow onRow, OnText onText)
{
    BlockWalk walk(block);
    quint32 rowCount = 0;
    if (!walk.takeCount(rowCount, sizeof(quint32)))
        return false;
    for (quint32 r = 0; r < rowCount; ++r) {
        quint32 textCount = 0;
        if (!walk.takeCount(textCount, sizeof(quint32)))
            return false;
        onRow(textCount);
        for (quint32 t = 0; t < textCount; ++t) {
            const char* units = nullptr;
            qsizetype size = 0;
            if (!walk.takeText(units, size))
                return false;
            onText(t, units, size);
        }
    }
    return walk.atEnd();
}

int registeredType()
{
    static const int id = [] {
        QMetaType::registerConverter<PackedTextRows, QVariantList>(&PackedTextRows::rows);
        return QMetaType::fromType<PackedTextRows>().id();
    }();
    return id;
}

} // namespace

PackedTextRows::Bytes::~Bytes()
{
    if (mapped)
        ::munmap(mapped, size_t(mappedLength));
}

PackedTextRows::Source PackedTextRows::fileBytes(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Source();
    Source source(new Bytes);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < qint64(0xffffffffu)) {
        int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
        flags |= MAP_POPULATE;
#endif
        void* mapped = ::mmap(nullptr, size_t(st.st_size), PROT_READ, flags, fd, 0);
        if (mapped != MAP_FAILED) {
            source->mapped = mapped;
            source->mappedLength = qsizetype(st.st_size);
            source->bytes = QByteArray::fromRawData(static_cast<const char*>(mapped), source->mappedLength);
        }
    }
    // Empty, too large or not mappable: read as it is.
    if (!source->mapped) {
        QFile file;
        if (file.open(fd, QIODevice::ReadOnly))
            source->bytes = file.readAll();
    }
    ::close(fd);
    return source;
}

std::optional<PackedTextRows> PackedTextRows::within(const Source& source, qsizetype at, qsizetype length)
{
    if (!source || at < 0 || length < 0 || length > source->bytes.size() - at || at + length > qsizetype(0xffffffffu))
        return std::nullopt;
    PackedTextRows rows;
    rows.m_source = source;
    rows.m_at = quint32(at);
    rows.m_length = quint32(length);
    if (!walkRows(rows.bytes(), [](quint32) {}, [](quint32, const char*, qsizetype) {}))
        return std::nullopt;
    return rows;
}

QByteArray PackedTextRows::blockOf(const QVariantList& rows)
{
    QByteArray block;
    appendWord(block, quint32(rows.size()));
    for (const QVariant& row : rows) {
        const QStringList texts = row.toStringList();
        appendWord(block, quint32(texts.size()));
        for (const QString& text : texts) {
            appendWord(block, quint32(text.size()));
            block.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
        }
    }
    return block;
}

bool PackedTextRows::holdsTextRows(const QVariant& value)
{
    if (in(value))
        return true;
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList rows = value.toList();
    return std::all_of(rows.begin(), rows.end(), [](const QVariant& row) { return row.typeId() == QMetaType::QStringList; });
}

const PackedTextRows* PackedTextRows::in(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<PackedTextRows>() ? static_cast<const PackedTextRows*>(value.constData())
                                                                     : nullptr;
}

QVariant PackedTextRows::unpacked(const QVariant& value)
{
    const PackedTextRows* packed = in(value);
    return packed ? QVariant(packed->rows()) : value;
}

bool PackedTextRows::same(const QVariant& a, const QVariant& b)
{
    if (a.metaType() == b.metaType())
        return a == b;
    if (!in(a) && !in(b))
        return a == b;
    return unpacked(a) == unpacked(b);
}

QVariant PackedTextRows::toVariant() const
{
    registeredType();
    return QVariant::fromValue(*this);
}

QByteArrayView PackedTextRows::bytes() const
{
    if (!m_source)
        return QByteArrayView();
    return QByteArrayView(m_source->bytes.constData() + m_at, qsizetype(m_length));
}

int PackedTextRows::rowCount() const
{
    BlockWalk walk(bytes());
    quint32 count = 0;
    return walk.take(count) ? int(count) : 0;
}

// Blocks are checked whole when made: their walks here cannot fail.
QStringList PackedTextRows::firstTexts() const
{
    QStringList firsts;
    walkRows(
        bytes(), [&](quint32) { firsts.append(QString()); },
        [&](quint32 t, const char* units, qsizetype size) {
            if (t == 0)
                firsts.last() = BlockWalk::textOf(units, size);
        });
    return firsts;
}

QVariantList PackedTextRows::rows() const
{
    QVariantList rows;
    rows.reserve(rowCount());
    QStringList previous, texts;
    bool started = false;
    const auto finishRow = [&] {
        if (started) {
            previous = texts;
            rows.append(QVariant(std::move(texts)));
        }
    };
    walkRows(
        bytes(),
        [&](quint32 textCount) {
            finishRow();
            started = true;
            texts = QStringList();
            texts.reserve(textCount);
        },
        [&](quint32 t, const char* units, qsizetype size) {
            // A text equal to the one in the same place of the row before shares its memory.
            const QString* before = t < quint32(previous.size()) ? &previous.at(t) : nullptr;
            if (before && before->size() == size && std::memcmp(before->constData(), units, size_t(size) * sizeof(QChar)) == 0)
                texts.append(*before);
            else
                texts.append(BlockWalk::textOf(units, size));
        });
    finishRow();
    return rows;
}
