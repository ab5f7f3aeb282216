#include "store/PackedTextRows.h"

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

// Walks a block; any count or length beyond its end fails.
class RowWalk
{
public:
    explicit RowWalk(QByteArrayView block) : m_at(block.data()), m_end(m_at + block.size()) {}

    bool take(quint32& value)
    {
        if (m_end - m_at < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return true;
    }
    // A count of items each at least `itemSize` bytes long.
    bool takeCount(quint32& count, qsizetype itemSize) { return take(count) && qsizetype(count) * itemSize <= m_end - m_at; }
    // A text's length, then its units, which `units` is left pointing at.
    bool takeText(const char*& units, qsizetype& size)
    {
        quint32 length = 0;
        if (!take(length) || qsizetype(length) * qsizetype(sizeof(QChar)) > m_end - m_at)
            return false;
        units = m_at;
        size = qsizetype(length);
        m_at += size * qsizetype(sizeof(QChar));
        return true;
    }
    bool atEnd() const { return m_at == m_end; }

private:
    const char* m_at;
    const char* m_end;
};

QString textAt(const char* units, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    std::memcpy(text.data(), units, size_t(size) * sizeof(QChar));
    return text;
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
    RowWalk walk(rows.bytes());
    quint32 rowCount = 0;
    if (!walk.takeCount(rowCount, sizeof(quint32)))
        return std::nullopt;
    for (quint32 r = 0; r < rowCount; ++r) {
        quint32 textCount = 0;
        if (!walk.takeCount(textCount, sizeof(quint32)))
            return std::nullopt;
        for (quint32 t = 0; t < textCount; ++t) {
            const char* units = nullptr;
            qsizetype size = 0;
            if (!walk.takeText(units, size))
                return std::nullopt;
        }
    }
    if (!walk.atEnd())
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
    RowWalk walk(bytes());
    quint32 count = 0;
    return walk.take(count) ? int(count) : 0;
}

QStringList PackedTextRows::firstTexts() const
{
    RowWalk walk(bytes());
    QStringList firsts;
    quint32 rowCount = 0;
    if (!walk.take(rowCount))
        return firsts;
    firsts.reserve(rowCount);
    for (quint32 r = 0; r < rowCount; ++r) {
        quint32 textCount = 0;
        if (!walk.take(textCount))
            break;
        QString first;
        for (quint32 t = 0; t < textCount; ++t) {
            const char* units = nullptr;
            qsizetype size = 0;
            if (!walk.takeText(units, size))
                return firsts;
            if (t == 0)
                first = textAt(units, size);
        }
        firsts.append(first);
    }
    return firsts;
}

QVariantList PackedTextRows::rows() const
{
    RowWalk walk(bytes());
    QVariantList rows;
    quint32 rowCount = 0;
    if (!walk.take(rowCount))
        return rows;
    rows.reserve(rowCount);
    QStringList previous;
    for (quint32 r = 0; r < rowCount; ++r) {
        quint32 textCount = 0;
        if (!walk.take(textCount))
            break;
        QStringList texts;
        texts.reserve(textCount);
        for (quint32 t = 0; t < textCount; ++t) {
            const char* units = nullptr;
            qsizetype size = 0;
            if (!walk.takeText(units, size))
                return rows;
            const QString* before = t < quint32(previous.size()) ? &previous.at(t) : nullptr;
            if (before && before->size() == size && std::memcmp(before->constData(), units, size_t(size) * sizeof(QChar)) == 0)
                texts.append(*before);
            else
                texts.append(textAt(units, size));
        }
        previous = texts;
        rows.append(QVariant(std::move(texts)));
    }
    return rows;
}
