#pragma once

#include "platform/foundation/FileReading.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// A folder of property-list files, one file per name, each replaced whole and atomically.
// Files are private to the user: some hold a session key.
class PropertyListFolder
{
public:
    explicit PropertyListFolder(const QString& path);
    static PropertyListFolder documents();

    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;
    // A name that can only name a file or folder right inside: not empty, and only ASCII letters
    // and digits, '_' and '-'.
    static bool isPlainName(QStringView name);

    // Writes the content, or removes the file for nullopt. False when the file can be neither
    // found nor created, or the content is no property list (the old file then stays); false too,
    // writing nothing, while the last look at the file failed to read it (a caller's content may
    // come from that read): a read of the file that succeeds lets saves through again.
    bool save(const QString& name, const std::optional<QVariant>& content) const;
    // Adds the entries whose keys the dictionary file lacks, keeping the rest; the file is made
    // when missing. A file there that cannot be read now is left as it is (false). The dictionary kept from the last read or save grows in place, so adding one
    // entry to a file of thousands copies none of them. False as save() is.
    bool addToDictionary(const QString& name, const QVariantMap& entries) const;
    // Puts the items in front of those of the array file, keeping the rest; the file is made
    // when missing. As addToDictionary(), the kept list grows in place while nothing else shares
    // it, and the items it held are copied as written. Returns the array as kept now; the save's
    // success as save() gives it in `saved`, when asked.
    QVariantList putInFrontOfArray(const QString& name, const QVariantList& items, bool* saved = nullptr) const;
    // Files changed other than by a save (the sign-out wipe): steady reads look at them again.
    static void filesChangedBehindItsBack();

    // While one lives on a thread, that thread looks at each file on disk once and trusts what
    // it found until a save of the file, on any thread, or filesChangedBehindItsBack(). The
    // handling of one scale reading asks for the current user's files a score of times, and
    // nothing changes them meanwhile but the app's own saves. Outside it every read looks.
    class SteadyReads
    {
    public:
        SteadyReads();
        ~SteadyReads();
        SteadyReads(const SteadyReads&) = delete;
        SteadyReads& operator=(const SteadyReads&) = delete;
    };

    // Empty for a missing or unreadable file, another root type or an empty container; `found`
    // tells them apart. A file that is there but is no property list of that root is moved aside
    // (UnreadableFile) first; one the disk fails to read now stays, and the next read looks at it
    // again: a caller that would write what it knows over it must not. `beforeSetAside` runs
    // before a damaged file moves (PropertyList::readOrMoveAside).
    QVariantMap readDictionary(const QString& name, FileReading::Found* found = nullptr,
                               const std::function<void()>& beforeSetAside = {}) const;
    QVariantList readArray(const QString& name, FileReading::Found* found = nullptr,
                           const std::function<void()>& beforeSetAside = {}) const;

private:
    QString m_path;
};
