#include "store/ParsedMonthFiles.h"

#include <QDataStream>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <optional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x51504d46;  // "QPMF"
// Raised whenever the layout changes; the blocks also hold this machine's byte order.
constexpr quint32 kVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// A day is most often a list of rows of texts: those are written as such, without a type for
// every value, and read back as the lists of QStringLists the cache holds; any other day as a value.
enum DayForm : quint8 { TextRows = 1, Value = 2 };

bool isTextRows(const QVariant& day)
{
    if (day.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList rows = day.toList();
    return std::all_of(rows.begin(), rows.end(), [](const QVariant& row) { return row.typeId() == QMetaType::QStringList; });
}

// Rows of texts as one block read with a copy per text: a count of rows, and for each a count
// of texts, each a length and its UTF-16 units, all in this machine's byte order.
template <typename T>
void appendPlain(QByteArray& block, T value)
{
    block.append(reinterpret_cast<const char*>(&value), sizeof value);
}

QByteArray textRowsBlock(const QVariantList& rows)
{
    QByteArray block;
    appendPlain(block, quint32(rows.size()));
    for (const QVariant& row : rows) {
        const QStringList texts = row.toStringList();
        appendPlain(block, quint32(texts.size()));
        for (const QString& text : texts) {
            appendPlain(block, quint32(text.size()));
            block.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
        }
    }
    return block;
}

std::optional<QVariantList> textRowsOf(const QByteArray& block)
{
    const char* at = block.constData();
    const char* const end = at + block.size();
    auto take = [&](quint32& value) {
        if (end - at < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return true;
    };
    quint32 rowCount = 0;
    if (!take(rowCount) || rowCount > quint32(block.size()))
        return std::nullopt;
    QVariantList rows;
    rows.reserve(rowCount);
    for (quint32 r = 0; r < rowCount; ++r) {
        quint32 textCount = 0;
        if (!take(textCount) || textCount > quint32(end - at))
            return std::nullopt;
        QStringList texts;
        texts.reserve(textCount);
        for (quint32 t = 0; t < textCount; ++t) {
            quint32 length = 0;
            if (!take(length) || qsizetype(length) * qsizetype(sizeof(QChar)) > end - at)
                return std::nullopt;
            QString text(qsizetype(length), Qt::Uninitialized);
            std::memcpy(text.data(), at, size_t(length) * sizeof(QChar));
            at += qsizetype(length) * qsizetype(sizeof(QChar));
            texts.append(std::move(text));
        }
        rows.append(QVariant(std::move(texts)));
    }
    if (at != end)
        return std::nullopt;
    return rows;
}

void writeDays(QDataStream& out, const QVariantMap& days)
{
    out << quint32(days.size());
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        out << day.key();
        if (isTextRows(day.value())) {
            out << quint8(TextRows) << textRowsBlock(day.value().toList());
        } else {
            out << quint8(Value) << day.value();
        }
    }
}

void readDays(QDataStream& in, QVariantMap& days)
{
    quint32 count = 0;
    in >> count;
    std::map<QString, QVariant> read;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString key;
        quint8 form = 0;
        in >> key >> form;
        QVariant value;
        if (form == TextRows) {
            QByteArray block;
            in >> block;
            const std::optional<QVariantList> rows = textRowsOf(block);
            if (rows)
                value = QVariant(*rows);
            else
                in.setStatus(QDataStream::ReadCorruptData);
        } else if (form == Value) {
            in >> value;
        } else {
            in.setStatus(QDataStream::ReadCorruptData);
        }
        read.emplace_hint(read.cend(), std::move(key), std::move(value));
    }
    days = QVariantMap(std::move(read));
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

QVariantMap ParsedMonthFiles::parse(const QString& fileName, const std::function<QVariantMap()>& parse)
{
    // Looked at before the read: a file replaced during it is parsed again next time.
    const std::optional<Stamp> before = stampOf(fileName);
    const QVariantMap days = parse();
    const std::optional<Stamp> after = stampOf(fileName);
    if (before && after && *before == *after) {
        m_months.insert(fileName, Month{*after, days});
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
    QFile file(m_folder + u'/' + fileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 magic = 0, version = 0, count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        return;
    QHash<QString, Month> months;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        Month month;
        in >> name >> month.stamp.inode >> month.stamp.size >> month.stamp.modifiedNs >> month.stamp.changedNs;
        readDays(in, month.days);
        months.insert(name, month);
    }
    // Cut short or overwritten: none of it counts.
    if (in.status() == QDataStream::Ok && in.atEnd())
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
    // A temporary named as every replaced file's is, so a kill's leftover is cleared at start.
    const QString path = m_folder + u'/' + fileName();
    const QString temporary = path + u'.' + QString::number(::getpid()) + QStringLiteral(".0");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written || ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(temporary);
}
