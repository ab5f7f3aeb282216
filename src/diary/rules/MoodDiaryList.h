#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <vector>

// The merged diary list (day sections of entries) held as one block of bytes: every distinct text
// once, and per entry the numbers of its keys' and values' texts. Opening a list of years of
// entries then makes no record per entry; an entry's record is made when it is asked for, as for
// the rows a screen shows. Values that are not texts, entries that are not records and sections
// that are not lists are kept whole beside the block, so `sections()` gives back exactly the list
// it was made from.
class MoodDiaryList
{
public:
    MoodDiaryList() = default;

    static MoodDiaryList fromSections(const QVariantList& sections);
    // The list a block of `bytes()` holds; nothing for a block cut short, damaged or of another
    // layout.
    static std::optional<MoodDiaryList> fromBytes(const QByteArray& bytes);
    // Empty when a value could not be written into the block (the list then is not to be kept).
    QByteArray bytes() const { return m_keepable ? m_block : QByteArray(); }

    int sectionCount() const { return int(m_sectionFirstRow.size()) - 1; }
    bool isEmpty() const { return sectionCount() <= 0; }
    // 0 for a section that is not a list, as for a place past the end.
    int rowCount(int section) const;
    // The entry as stored; an empty record for a place past the end or an entry that is no record.
    QVariantMap entry(int section, int row) const;
    // A section's entries as stored.
    QVariantList rows(int section) const;
    // One value of an entry as text, without making its record.
    QString text(int section, int row, QStringView key) const;
    QVariantList sections() const;

private:
    struct Text {
        quint32 at = 0;  // byte offset of the first UTF-16 unit in the block
        quint32 length = 0;
    };

    bool index();
    quint32 word(quint32 at) const;
    QStringView textAt(quint32 number) const;
    QVariant valueOf(quint32 reference) const;
    // `texts`, when given, holds every text already made.
    QVariant rowAt(quint32 row, const std::vector<QString>* texts) const;

    QByteArray m_block;
    std::vector<Text> m_texts;
    std::vector<quint32> m_sectionAt;        // byte offset of each section's row count
    std::vector<quint32> m_sectionFirstRow{0};  // one more than the sections: where each one's rows start
    std::vector<quint32> m_rowAt;            // byte offset of each row's field count
    QVariantList m_whole;                    // what the block could not hold as texts
    bool m_keepable = true;
};
