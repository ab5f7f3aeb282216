#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QStringList>
#include <QVariant>

#include <optional>

// Rows of texts (a list of lists of texts) held as one block of bytes: the row count, then per
// row its text count and per text its length and UTF-16 units, in this machine's byte order.
// Blocks read from a file stay inside the file's bytes, which they share: years of rows then take
// no more memory than those bytes, and a row's texts are made only when the row is asked for.
// In a QVariant it converts to the list of QStringLists it stands for (`toList()`), and equals
// another block of the same bytes.
class PackedTextRows
{
public:
    // A whole file's bytes, which the blocks read from it share.
    struct Bytes : QSharedData {
        Bytes() = default;
        Bytes(const Bytes&) = delete;
        Bytes& operator=(const Bytes&) = delete;
        ~Bytes();
        QByteArray bytes;
        void* mapped = nullptr;
        qsizetype mappedLength = 0;
    };
    using Source = QExplicitlySharedDataPointer<Bytes>;

    // The file's bytes, mapped rather than copied: a new process then touches the pages it
    // walks in the page cache instead of filling as many fresh ones. Only for files that are
    // replaced whole (written aside and renamed over), never changed in place. Null when the
    // file cannot be read.
    static Source fileBytes(const QString& path);

    PackedTextRows() = default;

    // The block of `length` bytes at `at` in the source; nothing when it runs past the source's
    // end or does not hold whole rows exactly up to its own.
    static std::optional<PackedTextRows> within(const Source& source, qsizetype at, qsizetype length);
    static QByteArray blockOf(const QVariantList& rows);
    // True for a list whose every item is a list of texts, held either way.
    static bool holdsTextRows(const QVariant& value);
    // The block `value` holds, or null when it holds something else.
    static const PackedTextRows* in(const QVariant& value);
    // As a list of QStringLists when `value` holds a block, else `value` itself.
    static QVariant unpacked(const QVariant& value);
    // Both hold the same rows, whichever way each is held.
    static bool same(const QVariant& a, const QVariant& b);

    QVariant toVariant() const;
    QByteArrayView bytes() const;
    int rowCount() const;
    // The first text of each row, made without the rest of the row.
    QStringList firstTexts() const;
    // The rows as a list of QStringLists; a text equal to the one in the same place of the row
    // before shares its memory.
    QVariantList rows() const;

    // Blocks read from one file and compared with themselves (a whole cache set again with most
    // days unchanged) are equal without a look at their bytes.
    friend bool operator==(const PackedTextRows& a, const PackedTextRows& b)
    {
        const QByteArrayView x = a.bytes(), y = b.bytes();
        return (x.data() == y.data() && x.size() == y.size()) || x == y;
    }
    friend bool operator!=(const PackedTextRows& a, const PackedTextRows& b) { return !(a == b); }

private:
    Source m_source;
    quint32 m_at = 0;
    quint32 m_length = 0;
};

Q_DECLARE_TYPEINFO(PackedTextRows, Q_RELOCATABLE_TYPE);
