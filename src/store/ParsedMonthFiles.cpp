#include "store/ParsedMonthFiles.h"

#include "store/BlockWalk.h"
#include "store/PackedTextRows.h"

#include <QDataStream>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>
#include <map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x51504d46;  // "QPMF"
// Raised whenever the layout changes; the blocks also hold this machine's byte order.
constexpr quint32 kVersion = 2;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// A day is most often a list of rows of texts: those are written as such, without a type for
// every value, and read back as blocks of packed rows that stand for them. Lists of lists of
// records whose values are all texts (the mood diary's day sections) are written alike, with
// their texts in one table. Any other day as a value.
enum DayForm : quint8 { TextRows = 1, Value = 2, TextRecordLists = 3 };

bool isTextRecord(const QVariant& record)
{
    if (record.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap fields = record.toMap();
    return std::all_of(fields.begin(), fields.end(), [](const QVariant& value) { return value.typeId() == QMetaType::QString; });
}

bool isTextRecordLists(const QVariant& day)
{
    if (day.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList lists = day.toList();
    return std::all_of(lists.begin(), lists.end(), [](const QVariant& list) {
        if (list.typeId() != QMetaType::QVariantList)
            return false;
        const QVariantList records = list.toList();
        return std::all_of(records.begin(), records.end(), isTextRecord);
    });
}

// The blocks hold counts, and texts each as a length and its UTF-16 units, all in this machine's
// byte order: read back with one copy per text.
template <typename T>
void appendPlain(QByteArray& block, T value)
{
    block.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendText(QByteArray& block, const QString& text)
{
    appendPlain(block, quint32(text.size()));
    block.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
}

// A count, then that many texts.
bool takeTexts(BlockWalk& in, QStringList& texts)
{
    quint32 count = 0;
    if (!in.takeCount(count, sizeof(quint32)))
        return false;
    texts.reserve(count);
    for (quint32 t = 0; t < count; ++t) {
        QString text;
        if (!in.takeText(text))
            return false;
        texts.append(std::move(text));
    }
    return true;
}

// The table of the block's distinct texts, then per list its records, per record its fields as
// the numbers of their key and value in the table: keys and the many repeated values are then
// read once and shared.
QByteArray textRecordListsBlock(const QVariantList& lists)
{
    QHash<QString, quint32> numbers;
    QByteArray table, body;
    quint32 textCount = 0;
    const auto numberOf = [&](const QString& text) {
        auto number = numbers.constFind(text);
        if (number == numbers.cend()) {
            number = numbers.insert(text, textCount++);
            appendText(table, text);
        }
        return *number;
    };
    appendPlain(body, quint32(lists.size()));
    for (const QVariant& list : lists) {
        const QVariantList records = list.toList();
        appendPlain(body, quint32(records.size()));
        for (const QVariant& record : records) {
            const QVariantMap fields = record.toMap();
            appendPlain(body, quint32(fields.size()));
            for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
                appendPlain(body, numberOf(field.key()));
                appendPlain(body, numberOf(field.value().toString()));
            }
        }
    }
    QByteArray block;
    appendPlain(block, textCount);
    return block + table + body;
}

std::optional<QVariantList> textRecordListsOf(const QByteArray& block)
{
    BlockWalk in(block);
    QStringList texts;
    if (!takeTexts(in, texts))
        return std::nullopt;
    const quint32 textCount = quint32(texts.size());
    quint32 listCount = 0;
    if (!in.takeCount(listCount, sizeof(quint32)))
        return std::nullopt;
    // Records mostly share one set of keys: a record of the last set is a copy of the one before
    // (copying a map compares no keys) with its values put in.
    std::vector<quint32> lastKeys, keys, values;
    std::map<QString, QVariant> lastFields;
    QVariantList lists;
    lists.reserve(listCount);
    for (quint32 l = 0; l < listCount; ++l) {
        quint32 recordCount = 0;
        if (!in.takeCount(recordCount, sizeof(quint32)))
            return std::nullopt;
        QVariantList records;
        records.reserve(recordCount);
        for (quint32 r = 0; r < recordCount; ++r) {
            quint32 fieldCount = 0;
            if (!in.takeCount(fieldCount, 2 * sizeof(quint32)))
                return std::nullopt;
            keys.resize(fieldCount);
            values.resize(fieldCount);
            for (quint32 f = 0; f < fieldCount; ++f) {
                if (!in.take(keys[f]) || !in.take(values[f]) || keys[f] >= textCount || values[f] >= textCount)
                    return std::nullopt;
            }
            std::map<QString, QVariant> fields;
            if (keys == lastKeys) {
                fields = lastFields;
                quint32 f = 0;
                for (auto& field : fields)
                    field.second = QVariant(texts.at(values[f++]));
            } else {
                // The keys come in order, as the record wrote them: a hint at the end finds each place.
                for (quint32 f = 0; f < fieldCount; ++f)
                    fields.emplace_hint(fields.cend(), texts.at(keys[f]), QVariant(texts.at(values[f])));
                // Copied only when its fields are in the order of the block's (a damaged block
                // may repeat a key or disorder them).
                if (std::equal(fields.cbegin(), fields.cend(), keys.cbegin(), keys.cend(),
                               [&](const auto& field, quint32 key) { return field.first == texts.at(key); })) {
                    lastKeys = keys;
                    lastFields = fields;
                }
            }
            records.append(QVariant(QVariantMap(std::move(fields))));
        }
        lists.append(QVariant(std::move(records)));
    }
    if (!in.atEnd())
        return std::nullopt;
    return lists;
}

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
        } else if (isTextRecordLists(day.value())) {
            out << quint8(TextRecordLists) << textRecordListsBlock(day.value().toList());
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
        } else if (form == TextRecordLists) {
            const std::optional<QVariantList> lists =
                in.takeBlock(at, length)
                    ? textRecordListsOf(QByteArray::fromRawData(source->bytes.constData() + at, length))
                    : std::nullopt;
            if (!lists)
                return in.fail();
            value = QVariant(*lists);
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
