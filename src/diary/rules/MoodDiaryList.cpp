#include "diary/rules/MoodDiaryList.h"

#include "store/BlockWalk.h"

#include <QDataStream>
#include <QHash>

#include <cstring>
#include <map>

// The block, every number a 32-bit word in this machine's byte order:
//   magic, text count, per text its length and UTF-16 units,
//   section count, per section its row count, per row its field count, per field the numbers of
//   its key and its value,
//   the length of the kept-whole items, then those items as one list written by QDataStream.
// A section, row or value word with the high bit set is instead the number of an item kept whole.
namespace {

constexpr quint32 kMagic = 0x4c444d51;  // "QMDL"; another byte order reads another magic
constexpr quint32 kWhole = 0x80000000u;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

class BlockWriter
{
public:
    void put(quint32 value) { m_body.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void putText(const QString& text)
    {
        auto number = m_numbers.constFind(text);
        if (number == m_numbers.cend()) {
            number = m_numbers.insert(text, quint32(m_numbers.size()));
            const quint32 length = quint32(text.size());
            m_table.append(reinterpret_cast<const char*>(&length), sizeof length);
            m_table.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
        }
        put(*number);
    }
    void putWhole(const QVariant& item)
    {
        put(kWhole | quint32(m_whole.size()));
        m_whole.append(item);
    }
    const QVariantList& whole() const { return m_whole; }

    // The finished block; `written` false when an item kept whole could not be written.
    QByteArray block(bool& written) const
    {
        QByteArray wholeBytes;
        written = true;
        if (!m_whole.isEmpty()) {
            QDataStream out(&wholeBytes, QIODevice::WriteOnly);
            out.setVersion(kStreamVersion);
            out << m_whole;
            written = out.status() == QDataStream::Ok;
        }
        QByteArray block;
        block.reserve(3 * 4 + m_table.size() + m_body.size() + wholeBytes.size());
        const quint32 head[] = {kMagic, quint32(m_numbers.size())};
        block.append(reinterpret_cast<const char*>(head), sizeof head);
        block.append(m_table);
        block.append(m_body);
        const quint32 wholeLength = quint32(wholeBytes.size());
        block.append(reinterpret_cast<const char*>(&wholeLength), sizeof wholeLength);
        block.append(wholeBytes);
        return block;
    }

private:
    QHash<QString, quint32> m_numbers;
    QByteArray m_table, m_body;
    QVariantList m_whole;
};

} // namespace

MoodDiaryList MoodDiaryList::fromSections(const QVariantList& sections)
{
    BlockWriter writer;
    writer.put(quint32(sections.size()));
    for (const QVariant& section : sections) {
        if (section.typeId() != QMetaType::QVariantList) {
            writer.putWhole(section);
            continue;
        }
        const QVariantList rows = section.toList();
        writer.put(quint32(rows.size()));
        for (const QVariant& row : rows) {
            if (row.typeId() != QMetaType::QVariantMap) {
                writer.putWhole(row);
                continue;
            }
            const QVariantMap fields = row.toMap();
            writer.put(quint32(fields.size()));
            for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
                writer.putText(field.key());
                if (field.value().typeId() == QMetaType::QString)
                    writer.putText(field.value().toString());
                else
                    writer.putWhole(field.value());
            }
        }
    }
    MoodDiaryList list;
    list.m_block = writer.block(list.m_keepable);
    list.m_whole = writer.whole();
    list.index();
    return list;
}

std::optional<MoodDiaryList> MoodDiaryList::fromBytes(const QByteArray& bytes)
{
    MoodDiaryList list;
    list.m_block = bytes;
    if (!list.index())
        return std::nullopt;
    return list;
}

bool MoodDiaryList::index()
{
    m_texts.clear();
    m_sectionAt.clear();
    m_sectionFirstRow.assign(1, 0);
    m_rowAt.clear();
    BlockWalk walk(m_block);
    quint32 magic = 0, textCount = 0;
    if (!walk.take(magic) || magic != kMagic || !walk.take(textCount) || textCount > walk.left() / sizeof(quint32))
        return false;
    m_texts.reserve(textCount);
    for (quint32 t = 0; t < textCount; ++t) {
        quint32 length = 0;
        if (!walk.take(length))
            return false;
        m_texts.push_back(Text{walk.at(), length});
        if (!walk.skip(quint64(length) * sizeof(QChar)))
            return false;
    }
    // Items kept whole are numbered in the order they come; all must be in the list at the end.
    quint32 wholeSeen = 0;
    const auto isWhole = [&wholeSeen](quint32 word) {
        if (!(word & kWhole))
            return false;
        wholeSeen = std::max(wholeSeen, (word & ~kWhole) + 1);
        return true;
    };
    quint32 sectionCount = 0;
    if (!walk.take(sectionCount) || sectionCount > walk.left() / sizeof(quint32))
        return false;
    m_sectionAt.reserve(sectionCount);
    m_sectionFirstRow.reserve(sectionCount + 1);
    for (quint32 s = 0; s < sectionCount; ++s) {
        m_sectionAt.push_back(walk.at());
        quint32 rowCount = 0;
        if (!walk.take(rowCount))
            return false;
        if (isWhole(rowCount)) {
            m_sectionFirstRow.push_back(quint32(m_rowAt.size()));
            continue;
        }
        if (rowCount > walk.left() / sizeof(quint32))
            return false;
        for (quint32 r = 0; r < rowCount; ++r) {
            m_rowAt.push_back(walk.at());
            quint32 fieldCount = 0;
            if (!walk.take(fieldCount))
                return false;
            if (isWhole(fieldCount))
                continue;
            if (fieldCount > walk.left() / (2 * sizeof(quint32)))
                return false;
            for (quint32 f = 0; f < fieldCount; ++f) {
                quint32 key = 0, value = 0;
                walk.take(key);
                walk.take(value);
                if (key >= textCount || (!isWhole(value) && value >= textCount))
                    return false;
            }
        }
        m_sectionFirstRow.push_back(quint32(m_rowAt.size()));
    }
    quint32 wholeLength = 0;
    if (!walk.take(wholeLength) || wholeLength != walk.left())
        return false;
    if (m_whole.isEmpty() && wholeLength > 0) {
        QDataStream in(QByteArray::fromRawData(m_block.constData() + walk.at(), wholeLength));
        in.setVersion(kStreamVersion);
        in >> m_whole;
        if (in.status() != QDataStream::Ok || !in.atEnd())
            return false;
    }
    return wholeSeen <= quint32(m_whole.size());
}

quint32 MoodDiaryList::word(quint32 at) const
{
    quint32 value = 0;
    std::memcpy(&value, m_block.constData() + at, sizeof value);
    return value;
}

QStringView MoodDiaryList::textAt(quint32 number) const
{
    const Text& text = m_texts[number];
    return QStringView(reinterpret_cast<const QChar*>(m_block.constData() + text.at), qsizetype(text.length));
}

QVariant MoodDiaryList::valueOf(quint32 reference) const
{
    return reference & kWhole ? m_whole.at(reference & ~kWhole) : QVariant(textAt(reference).toString());
}

QVariant MoodDiaryList::rowAt(quint32 row, const std::vector<QString>* texts) const
{
    quint32 at = m_rowAt[row];
    const quint32 fieldCount = word(at);
    if (fieldCount & kWhole)
        return m_whole.at(fieldCount & ~kWhole);
    std::map<QString, QVariant> fields;
    for (quint32 f = 0; f < fieldCount; ++f) {
        at += 2 * sizeof(quint32);
        // The keys come in the order the record had: a hint at the end finds each place.
        const quint32 key = word(at - sizeof(quint32)), value = word(at);
        if (texts)
            fields.emplace_hint(fields.cend(), (*texts)[key], value & kWhole ? valueOf(value) : QVariant((*texts)[value]));
        else
            fields.emplace_hint(fields.cend(), textAt(key).toString(), valueOf(value));
    }
    return QVariantMap(std::move(fields));
}

int MoodDiaryList::rowCount(int section) const
{
    if (section < 0 || section >= sectionCount())
        return 0;
    return int(m_sectionFirstRow[section + 1] - m_sectionFirstRow[section]);
}

QVariantMap MoodDiaryList::entry(int section, int row) const
{
    if (row < 0 || row >= rowCount(section))
        return {};
    return rowAt(m_sectionFirstRow[section] + quint32(row), nullptr).toMap();
}

QVariantList MoodDiaryList::rows(int section) const
{
    QVariantList rows;
    rows.reserve(rowCount(section));
    for (int r = 0; r < rowCount(section); ++r)
        rows.append(rowAt(m_sectionFirstRow[section] + quint32(r), nullptr));
    return rows;
}

QString MoodDiaryList::text(int section, int row, QStringView key) const
{
    if (row < 0 || row >= rowCount(section))
        return {};
    quint32 at = m_rowAt[m_sectionFirstRow[section] + quint32(row)];
    const quint32 fieldCount = word(at);
    if (fieldCount & kWhole)
        return m_whole.at(fieldCount & ~kWhole).toMap().value(key.toString()).toString();
    for (quint32 f = 0; f < fieldCount; ++f) {
        at += 2 * sizeof(quint32);
        if (textAt(word(at - sizeof(quint32))) == key)
            return valueOf(word(at)).toString();
    }
    return {};
}

QVariantList MoodDiaryList::sections() const
{
    // Each text made once and shared by every entry holding it.
    std::vector<QString> texts;
    texts.reserve(m_texts.size());
    for (quint32 t = 0; t < quint32(m_texts.size()); ++t)
        texts.push_back(textAt(t).toString());
    QVariantList sections;
    sections.reserve(sectionCount());
    for (int s = 0; s < sectionCount(); ++s) {
        const quint32 rowCount = word(m_sectionAt[s]);
        if (rowCount & kWhole) {
            sections.append(m_whole.at(rowCount & ~kWhole));
            continue;
        }
        QVariantList rows;
        rows.reserve(rowCount);
        for (quint32 r = m_sectionFirstRow[s]; r < m_sectionFirstRow[s + 1]; ++r)
            rows.append(rowAt(r, &texts));
        sections.append(QVariant(std::move(rows)));
    }
    return sections;
}
