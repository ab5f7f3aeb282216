#pragma once

#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// What a folder's month files held when last parsed, kept in one compact file beside them
// (".parsed", hidden from the folder's listing): a new process reads it in place of parsing every
// month file again. A month counts only while its file is exactly the one that was parsed (same
// inode, size and times); a missing, damaged or older copy is simply parsed again and rewritten.
// The copy is a cache: written without a sync, since whatever a crash leaves of it is checked.
class ParsedMonthFiles
{
public:
    explicit ParsedMonthFiles(const QString& folder);

    // The days of the month file as kept, when the file is still the one they were parsed from.
    std::optional<QVariantMap> days(const QString& fileName) const;
    // Parses the file (as `parse` does) and keeps what it held, unless the file changed meanwhile.
    // Nothing, and nothing kept, when `parse` could not read the file now.
    std::optional<QVariantMap> parse(const QString& fileName, const std::function<std::optional<QVariantMap>()>& parse);
    // Writes the copy when something changed since it was read, for these files only.
    void keepOnly(const QStringList& fileNames);

    static QString fileName();

private:
    struct Stamp {
        qint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp& o) const
        {
            return inode == o.inode && size == o.size && modifiedNs == o.modifiedNs && changedNs == o.changedNs;
        }
    };
    struct Month {
        Stamp stamp;
        QVariantMap days;
    };

    std::optional<Stamp> stampOf(const QString& fileName) const;
    void read();
    void write() const;

    QString m_folder;
    QHash<QString, Month> m_months;
    bool m_changed = false;
};
