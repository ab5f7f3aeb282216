#include "store/ParsedMonthFiles.h"

#include "store/PackedTextRows.h"

#include "platform/foundation/AtomicFile.h"

#include <QDataStream>
#include <QFile>
#include <QtEndian>

#include <map>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x51504d46;  // "QPMF"
// Raised whenever the layout changes; the blocks also hold this machine's byte order.
constexpr quint32 kVersion = 3;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// A day is most often a list of rows of texts: those are written as such, without a type for
// every value, and read back as blocks of packed rows that stand for them. Any other day as a
// value.
enum DayForm : quint8 { TextRows = 1, Value = 2 };

void writeDays(QDataStream& out, const QVariantMap& days)
{
    out << quint32(days.size());
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        out << day.key();
        if (const PackedTextRows* packed = PackedTextRows::in(day.value())) {
            const QByteArrayView bytes = packed->bytes();
            out << quint8(TextRows) << quint32(bytes.size());
            out.writeRawData(bytes.data(), int(bytes.size()));
        } else if (PackedTextRows::holdsTextRows(day.value())) {
            out << quint8(TextRows) << PackedTextRows::blockOf(day.value().toList());
        } else {
            out << quint8(Value) << day.value();
        }
    }
}

// Reads the copy as QDataStream wrote it (little-endian), straight from its bytes: a stream's
// operators cost more than the few bytes they read, thousands of times over. Anything running
// past the end fails, and so does every read after.
class CopyReader
{
public:
    explicit CopyReader(const QByteArray& data) : m_data(data) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_ok && m_at == m_data.size(); }
    bool fail() { return m_ok = false; }

    template <typename T>
    bool take(T& value)
    {
        if (!m_ok || m_data.size() - m_at < qsizetype(sizeof value))
            return fail();
        value = qFromLittleEndian<T>(m_data.constData() + m_at);
        m_at += sizeof value;
        return true;
    }
    bool take(QString& text)
    {
        quint32 bytes = 0;
        if (!take(bytes))
            return false;
        if (bytes == 0xffffffffu) {
            text = QString();
            return true;
        }
        if (bytes % sizeof(char16_t) != 0 || qsizetype(bytes) > m_data.size() - m_at)
            return fail();
        text = QString(qsizetype(bytes / sizeof(char16_t)), Qt::Uninitialized);
        qFromLittleEndian<char16_t>(m_data.constData() + m_at, text.size(), text.data());
        m_at += bytes;
        return true;
    }
    // A QByteArray's length, then its bytes, which `at` is left pointing at; a null one is empty.
    bool takeBlock(qsizetype& at, qsizetype& length)
    {
        quint32 bytes = 0;
        if (!take(bytes))
            return false;
        at = m_at;
        length = bytes == 0xffffffffu ? 0 : qsizetype(bytes);
        if (length > m_data.size() - m_at)
            return fail();
        m_at += length;
        return true;
    }
    bool take(QVariant& value)
    {
        if (!m_ok)
            return false;
        const QByteArray rest = QByteArray::fromRawData(m_data.constData() + m_at, m_data.size() - m_at);
        QDataStream in(rest);
        in.setVersion(kStreamVersion);
        in.setByteOrder(QDataStream::LittleEndian);
        in >> value;
        if (in.status() != QDataStream::Ok)
            return fail();
        m_at += qsizetype(in.device()->pos());
        return true;
    }

private:
    const QByteArray& m_data;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// A day of rows of texts stays in the copy's bytes, held as a block: its rows are made only when
// it is used.
bool readDays(CopyReader& in, const PackedTextRows::Source& source, QVariantMap& days)
{
    quint32 count = 0;
    if (!in.take(count))
        return false;
    std::map<QString, QVariant> read;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        quint8 form = 0;
        if (!in.take(key) || !in.take(form))
            return false;
        QVariant value;
        qsizetype at = 0, length = 0;
        if (form == TextRows) {
            const std::optional<PackedTextRows> rows =
                in.takeBlock(at, length) ? PackedTextRows::within(source, at, length) : std::nullopt;
            if (!rows)
                return in.fail();
            value = rows->rowCount() > 0 ? rows->toVariant() : QVariant(QVariantList());
        } else if (form != Value || !in.take(value)) {
            return in.fail();
        }
        read.emplace_hint(read.cend(), std::move(key), std::move(value));
    }
    days = QVariantMap(std::move(read));
    return true;
}

} // namespace

ParsedMonthFiles::ParsedMonthFiles(const QString& folder) : m_folder(folder)
{
    read();
}

QString ParsedMonthFiles::fileName()
{
    return QStringLiteral(".parsed");
}

std::optional<ParsedMonthFiles::Stamp> ParsedMonthFiles::stampOf(const QString& fileName) const
{
    struct stat st {};
    if (::stat(QFile::encodeName(m_folder + u'/' + fileName).constData(), &st) != 0)
        return std::nullopt;
    return Stamp{qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                 qint64(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
}

std::optional<QVariantMap> ParsedMonthFiles::days(const QString& fileName) const
{
    const auto kept = m_months.constFind(fileName);
    if (kept == m_months.cend())
        return std::nullopt;
    const std::optional<Stamp> now = stampOf(fileName);
    if (!now || !(*now == kept->stamp))
        return std::nullopt;
    return kept->days;
}

std::optional<QVariantMap> ParsedMonthFiles::parse(const QString& fileName,
                                                   const std::function<std::optional<QVariantMap>()>& parse)
{
    // Looked at before the read: a file replaced during it is parsed again next time.
    const std::optional<Stamp> before = stampOf(fileName);
    const std::optional<QVariantMap> days = parse();
    if (!days)
        return days;
    const std::optional<Stamp> after = stampOf(fileName);
    if (before && after && *before == *after) {
        m_months.insert(fileName, Month{*after, *days});
        m_changed = true;
    } else if (m_months.remove(fileName)) {
        m_changed = true;
    }
    return days;
}

void ParsedMonthFiles::keepOnly(const QStringList& fileNames)
{
    for (auto it = m_months.begin(); it != m_months.end();) {
        if (fileNames.contains(it.key())) {
            ++it;
        } else {
            it = m_months.erase(it);
            m_changed = true;
        }
    }
    if (m_changed)
        write();
    m_changed = false;
}

void ParsedMonthFiles::read()
{
    // Written aside and renamed over, never in place: it can be mapped.
    const PackedTextRows::Source source = PackedTextRows::fileBytes(m_folder + u'/' + fileName());
    if (!source)
        return;
    CopyReader in(source->bytes);
    quint32 magic = 0, version = 0, count = 0;
    if (!in.take(magic) || !in.take(version) || !in.take(count) || magic != kMagic || version != kVersion)
        return;
    QHash<QString, Month> months;
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        Month month;
        if (!in.take(name) || !in.take(month.stamp.inode) || !in.take(month.stamp.size)
            || !in.take(month.stamp.modifiedNs) || !in.take(month.stamp.changedNs)
            || !readDays(in, source, month.days))
            return;
        months.insert(name, month);
    }
    // Cut short or overwritten: none of it counts.
    if (in.atEnd())
        m_months = std::move(months);
}

void ParsedMonthFiles::write() const
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out.setByteOrder(QDataStream::LittleEndian);
        out << kMagic << kVersion << quint32(m_months.size());
        for (auto it = m_months.cbegin(); it != m_months.cend(); ++it) {
            const Month& month = it.value();
            out << it.key() << month.stamp.inode << month.stamp.size << month.stamp.modifiedNs << month.stamp.changedNs;
            writeDays(out, month.days);
        }
    }
    // A cache: lost in a power cut, its months are parsed again. Nobody waits for the disk for it.
    const AtomicFile::NoDiskWait noWait;
    AtomicFile::write(m_folder + u'/' + fileName(), bytes.constData(), bytes.size());
}
