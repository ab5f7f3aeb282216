#include "store/StoreLog.h"

#include <QFile>
#include <QSysInfo>
#include <QtEndian>

#include <cstring>
#include <utility>

namespace {

// The log's layout: a 32-byte header (magic, format, page size, checkpoint count, two salts,
// two checksums), then frames of a 24-byte header (page number, the database's size in pages
// for the frame that ends a transaction, else 0, the salts, two checksums) and the page.
constexpr qsizetype kHeaderSize = 32;
constexpr qsizetype kFrameHeaderSize = 24;
constexpr quint32 kMagicLittleEndianSums = 0x377f0682;
constexpr quint32 kMagicBigEndianSums = 0x377f0683;
constexpr quint32 kFormatVersion = 3007000;
// Far beyond any store of the app: a commit that claims more is not trusted with the memory.
constexpr qint64 kLargestDatabase = qint64(1) << 30;

quint32 word(const char* at)
{
    return qFromBigEndian<quint32>(at);
}

bool isPageSize(qint64 size)
{
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

struct Sums {
    quint32 first = 0;
    quint32 second = 0;
    bool operator==(const Sums& other) const { return first == other.first && second == other.second; }
};

Sums storedAt(const char* at)
{
    return {word(at), word(at + 4)};
}

// The log's checksum: two running sums over pairs of 32-bit words.
Sums summed(const char* data, qsizetype length, bool bigEndianWords, Sums sums)
{
    for (qsizetype i = 0; i + 8 <= length; i += 8) {
        const quint32 a = bigEndianWords ? qFromBigEndian<quint32>(data + i) : qFromLittleEndian<quint32>(data + i);
        const quint32 b = bigEndianWords ? qFromBigEndian<quint32>(data + i + 4) : qFromLittleEndian<quint32>(data + i + 4);
        sums.first += a + sums.second;
        sums.second += b + sums.first;
    }
    return sums;
}

// The log as read: its header, and the frames of its generation (the salts the header gave them
// since the log last started over; frames of earlier generations may follow them in the file).
class LogReading
{
public:
    // `databasePageSize` serves when the header cannot be read.
    LogReading(const QByteArray& bytes, qint64 databasePageSize) : m_bytes(bytes)
    {
        if (bytes.size() < kHeaderSize)
            return;
        const char* header = bytes.constData();
        const quint32 magic = word(header);
        const bool knownMagic = magic == kMagicLittleEndianSums || magic == kMagicBigEndianSums;
        m_bigEndianSums = knownMagic ? magic == kMagicBigEndianSums : QSysInfo::ByteOrder == QSysInfo::BigEndian;
        m_headerSound = knownMagic && word(header + 4) == kFormatVersion && isPageSize(word(header + 8))
                        && summed(header, 24, m_bigEndianSums, {}) == storedAt(header + 24);
        if (m_headerSound) {
            m_pageSize = word(header + 8);
            m_salts = bytes.mid(16, 8);
            return;
        }
        m_pageSize = isPageSize(databasePageSize) ? databasePageSize : 0;
        // The generation of the first frame that checks out: the header's first frame could not.
        for (qsizetype i = 0; i < frameCount() && m_salts.isEmpty(); ++i) {
            if (checksOut(i))
                m_salts = QByteArray(frame(i) + 8, 8);
        }
    }

    bool headerSound() const { return m_headerSound; }
    qint64 pageSize() const { return m_pageSize; }
    qsizetype frameCount() const
    {
        return m_pageSize == 0 ? 0 : (m_bytes.size() - kHeaderSize) / (kFrameHeaderSize + m_pageSize);
    }
    quint32 pageOf(qsizetype i) const { return word(frame(i)); }
    // The database's size in pages once the frame's transaction is committed; 0 within one.
    quint32 committedPages(qsizetype i) const { return word(frame(i) + 4); }
    const char* page(qsizetype i) const { return frame(i) + kFrameHeaderSize; }
    // Of the generation, and its checksum holds against the one its predecessor stored: within
    // an undamaged log, the same as SQLite's check of the whole chain up to it.
    bool sound(qsizetype i) const
    {
        return !m_salts.isEmpty() && std::memcmp(frame(i) + 8, m_salts.constData(), 8) == 0 && checksOut(i);
    }

private:
    const char* frame(qsizetype i) const { return m_bytes.constData() + kHeaderSize + i * (kFrameHeaderSize + m_pageSize); }
    bool checksOut(qsizetype i) const
    {
        const char* at = frame(i);
        if (pageOf(i) == 0)
            return false;
        if (i == 0 && !m_headerSound)
            return firstFrameFitsAHeader();
        const Sums seed = storedAt(i == 0 ? m_bytes.constData() + 24 : frame(i - 1) + 16);
        const Sums sums = summed(at + kFrameHeaderSize, m_pageSize, m_bigEndianSums, summed(at, 8, m_bigEndianSums, seed));
        return sums == storedAt(at + 16);
    }

    // The first frame's checksum starts from the header's, which a damaged header no longer
    // holds. The sums are linear in their start, with a determinant of 1, so the start the
    // frame's stored checksum asks for can be worked out: it must be the checksum of a header
    // with the frame's salts, the page size and some count of checkpoints (which adds itself to
    // the first sum and twice itself to the second).
    bool firstFrameFitsAHeader() const
    {
        const char* at = frame(0);
        const auto sumsFrom = [&](Sums seed) {
            return summed(at + kFrameHeaderSize, m_pageSize, m_bigEndianSums, summed(at, 8, m_bigEndianSums, seed));
        };
        const Sums base = sumsFrom({});
        const Sums first = sumsFrom({1, 0}), second = sumsFrom({0, 1});
        const quint32 a = first.first - base.first, c = first.second - base.second;
        const quint32 b = second.first - base.first, d = second.second - base.second;
        const Sums stored = storedAt(at + 16);
        const quint32 r1 = stored.first - base.first, r2 = stored.second - base.second;
        const Sums seed{d * r1 - b * r2, a * r2 - c * r1};
        char header[24] = {};
        qToBigEndian<quint32>(m_bigEndianSums ? kMagicBigEndianSums : kMagicLittleEndianSums, header);
        qToBigEndian<quint32>(kFormatVersion, header + 4);
        qToBigEndian<quint32>(quint32(m_pageSize), header + 8);
        std::memcpy(header + 16, at + 8, 8);
        const Sums noCheckpoints = summed(header, 24, m_bigEndianSums, {});
        const quint32 checkpoints = seed.first - noCheckpoints.first;
        return seed.second == noCheckpoints.second + 2 * checkpoints;
    }

    const QByteArray& m_bytes;
    bool m_headerSound = false;
    bool m_bigEndianSums = false;
    qint64 m_pageSize = 0;
    QByteArray m_salts;
};

// The page size a database file's header gives; 0 when it has none.
qint64 databasePageSize(const QByteArray& database)
{
    if (database.size() < 18)
        return 0;
    const quint16 size = qFromBigEndian<quint16>(database.constData() + 16);
    return size == 1 ? 65536 : size;
}

} // namespace

StoreLog::StoreLog(QByteArray bytes) : m_bytes(std::move(bytes)) {}

StoreLog StoreLog::besideDatabase(const QString& databasePath)
{
    QFile log(databasePath + QStringLiteral("-wal"));
    return StoreLog(log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray());
}

bool StoreLog::isDamaged() const
{
    if (m_bytes.size() < kHeaderSize)
        return false;
    const LogReading log(m_bytes, 0);
    if (!log.headerSound())
        return true;
    qsizetype end = 0;
    while (end < log.frameCount() && log.sound(end))
        ++end;
    for (qsizetype i = end + 1; i < log.frameCount(); ++i) {
        if (log.sound(i) && log.committedPages(i) != 0)
            return true;
    }
    return false;
}

bool StoreLog::applyTo(QByteArray& database) const
{
    const LogReading log(m_bytes, databasePageSize(database));
    qsizetype lastCommit = -1;
    for (qsizetype i = 0; i < log.frameCount(); ++i) {
        if (log.sound(i) && log.committedPages(i) != 0)
            lastCommit = i;
    }
    if (lastCommit < 0)
        return false;
    const qint64 pages = log.committedPages(lastCommit);
    const qint64 size = pages * log.pageSize();
    if (size > kLargestDatabase)
        return false;
    if (database.size() < size)
        database.append(QByteArray(size - database.size(), '\0'));
    for (qsizetype i = 0; i <= lastCommit; ++i) {
        // A page past the final size went with a later transaction's truncation.
        if (log.sound(i) && log.pageOf(i) <= pages)
            std::memcpy(database.data() + (log.pageOf(i) - 1) * log.pageSize(), log.page(i), size_t(log.pageSize()));
    }
    database.truncate(size);
    // The header's own count of pages, which SQLite trusts while its counters agree: a log's
    // page 1 may predate the last commits.
    if (database.size() >= 100)
        qToBigEndian<quint32>(quint32(pages), database.data() + 28);
    return true;
}
