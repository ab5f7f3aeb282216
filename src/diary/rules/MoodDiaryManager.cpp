#include "diary/rules/MoodDiaryManager.h"

#include "diary/rules/DiaryFileSalvage.h"
#include "diary/rules/MoodDiaryEntry.h"
#include "diary/rules/MoodDiaryList.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/FileReading.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/PropertyList.h"
#include "store/ParsedMonthFiles.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarUserDefault.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRecursiveMutex>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {
const QString kUploaded = QStringLiteral("uploadedFilePath");
const QString kNotUploaded = QStringLiteral("unUploadedFilePath");
const QString kMerged = QStringLiteral("currentUserAllDiries");

// One lock for every user's files: the full list is stored on a worker while screens change
// entries on the main thread.
QRecursiveMutex& filesLock()
{
    static QRecursiveMutex lock;
    return lock;
}

QString createdAtOf(const QVariant& entry)
{
    return MoodDiaryEntry::createdAt(entry.toMap());
}

QString dayOfEntry(const QVariant& entry)
{
    return createdAtOf(entry).left(10);
}

QVariantList flatten(const QVariantList& sections)
{
    QVariantList entries;
    for (const QVariant& section : sections)
        entries += section.toList();
    return entries;
}

void sortNewestFirst(QVariantList& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QVariant& a, const QVariant& b) { return createdAtOf(a) > createdAtOf(b); });
}

// A null or nothing from the server would make every write of the file fail.
QVariant storable(const QVariant& value)
{
    if (!value.isValid() || value.isNull() || NullMarker::is(value))
        return QString();
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = storable(it.value());
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant& item : list)
            item = storable(item);
        return list;
    }
    return value;
}

// Puts the entry in front of the file's first section when that section is of its day, else
// in a new section in front.
void insertAtFront(QVariantList& sections, const QVariantMap& entry)
{
    if (!sections.isEmpty()) {
        QVariantList first = sections.first().toList();
        if (!first.isEmpty() && dayOfEntry(first.first()) == MoodDiaryEntry::day(entry)) {
            first.prepend(entry);
            sections[0] = first;
            return;
        }
    }
    sections.prepend(QVariant(QVariantList{QVariant(entry)}));
}

bool holds(const QVariantList& sections, DiaryPosition at, const QString& createdAt)
{
    const std::optional<QVariantMap> entry = at.entryIn(sections);
    return entry && MoodDiaryEntry::createdAt(*entry) == createdAt;
}

void replaceAt(QVariantList& sections, DiaryPosition at, const QVariantMap& entry)
{
    QVariantList rows = sections.at(at.section).toList();
    rows[at.row] = entry;
    sections[at.section] = rows;
}

void removeAt(QVariantList& sections, DiaryPosition at, bool dropEmptySection)
{
    QVariantList rows = sections.at(at.section).toList();
    rows.removeAt(at.row);
    if (rows.isEmpty() && dropEmptySection)
        sections.removeAt(at.section);
    else
        sections[at.section] = rows;
}

// The files of one folder, for one change or look. An unreadable file is moved aside and said; an
// entries' file is then made again from the entries of its kind the merged list still holds, the
// merged list is built again from the entries' files as when it is missing. A file the disk
// fails to read now reads as empty, and the change then writes nothing: what it would write
// was made without that file's entries.
class DiaryFiles
{
public:
    explicit DiaryFiles(const QString& path) : m_folder(path) {}

    std::optional<QVariantList> read(const QString& name) const
    {
        const QString path = m_folder.filePath(name);
        if (!QFile::exists(path))
            return std::nullopt;
        const QVariantList sections = m_folder.readArray(name);
        if (!sections.isEmpty())
            return sections;
        // An empty list, one the disk fails to read now, or no list at all: the folder has moved
        // that file aside.
        if (QFile::exists(path)) {
            m_failedRead = m_failedRead || FileReading::read(path).outcome == FileReading::Outcome::UnreadableNow;
            return QVariantList();
        }
        MoodDiaryManager::filesSetAside().post();
        return name == kMerged ? std::nullopt : madeAgain(name);
    }
    QVariantList readOrEmpty(const QString& name) const { return read(name).value_or(QVariantList()); }
    bool write(const QString& name, const QVariantList& sections) const
    {
        if (m_failedRead)
            return false;
        const bool written = m_folder.save(name, QVariant(sections));
        if (written)
            MoodDiaryManager::changes().post();
        return written;
    }
    void remove(const QString& name) const
    {
        if (m_failedRead)
            return;
        m_folder.save(name, std::nullopt);
        MoodDiaryManager::changes().post();
    }

    QVariantList merged() const { return mergedOf(readOrEmpty(kUploaded), readOrEmpty(kNotUploaded)); }
    static QVariantList mergedOf(const QVariantList& uploaded, const QVariantList& notUploaded)
    {
        QVariantList entries = flatten(notUploaded) + flatten(uploaded);
        sortNewestFirst(entries);
        return MoodDiaryManager::groupByDay(entries);
    }
    bool exists(const QString& name) const { return QFile::exists(m_folder.filePath(name)); }

private:
    // The entries of an entries' file found unreadable that the merged list holds: those of its
    // kind (uploaded or not) that the other entries' file does not hold. Nothing when there are none.
    std::optional<QVariantList> madeAgain(const QString& name) const
    {
        const bool uploadedKind = name == kUploaded;
        QSet<QString> elsewhere;
        for (const QVariant& entry : flatten(readOrEmpty(uploadedKind ? kNotUploaded : kUploaded)))
            elsewhere.insert(createdAtOf(entry));
        QVariantList entries;
        for (const QVariant& entry : flatten(readOrEmpty(kMerged))) {
            if (MoodDiaryEntry::isUploaded(entry.toMap()) == uploadedKind && !elsewhere.contains(createdAtOf(entry))) {
                entries.append(entry);
                elsewhere.insert(createdAtOf(entry));
            }
        }
        // The merged list may be damaged too: the entries still whole in the file set aside.
        const QString folder = QFileInfo(m_folder.filePath(name)).path();
        for (const QVariant& entry : DiaryFileSalvage::entriesIn(DiaryFileSalvage::newestSetAsideCopy(folder, name))) {
            if (MoodDiaryEntry::isUploaded(entry.toMap()) == uploadedKind && !createdAtOf(entry).isEmpty()
                && !elsewhere.contains(createdAtOf(entry))) {
                entries.append(entry);
                elsewhere.insert(createdAtOf(entry));
            }
        }
        sortNewestFirst(entries);
        if (entries.isEmpty())
            return std::nullopt;
        const QVariantList sections = MoodDiaryManager::groupByDay(entries);
        // Unwritten, the entries still stand in the merged list the caller goes on with.
        write(name, sections);
        return sections;
    }

    PropertyListFolder m_folder;
    mutable bool m_failedRead = false;
};

// Replacing or removing one entry in its own file and the merged one, both positions checked
// before anything is written.
template <typename Change>
bool changeInBoth(const DiaryFiles& files, const QString& ownFile, const QString& createdAt, DiaryPosition inOwn,
                  DiaryPosition inMerged, Change change)
{
    std::optional<QVariantList> own = files.read(ownFile);
    std::optional<QVariantList> merged = files.read(kMerged);
    if (!own || !merged || !holds(*own, inOwn, createdAt) || !holds(*merged, inMerged, createdAt))
        return false;
    change(*own, inOwn);
    change(*merged, inMerged);
    if (!files.write(ownFile, *own))
        return false;
    return files.write(kMerged, *merged);
}
// Not-uploaded entries the server holds leave; the rest lose their "sent" mark. True when
// anything changed.
bool settleSent(QVariantList& notUploaded, const QSet<QString>& onServer)
{
    bool changed = false;
    for (QVariant& section : notUploaded) {
        QVariantList rows = section.toList();
        for (int r = rows.size() - 1; r >= 0; --r) {
            QVariantMap entry = rows.at(r).toMap();
            if (onServer.contains(MoodDiaryEntry::createdAt(entry))) {
                rows.removeAt(r);
                changed = true;
            } else if (entry.remove(MoodDiaryManager::sentKey()) > 0) {
                rows[r] = entry;
                changed = true;
            }
        }
        section = rows;
    }
    return changed;
}

// The entry's row in its own file and in the merged one, in whichever sections they are.
std::optional<std::pair<DiaryPosition, DiaryPosition>> whereInBoth(const DiaryFiles& files, const QString& ownFile,
                                                                   const QString& createdAt)
{
    const std::optional<DiaryPosition> own = MoodDiaryManager::anywhereIn(files.readOrEmpty(ownFile), createdAt);
    const std::optional<DiaryPosition> merged = MoodDiaryManager::anywhereIn(files.readOrEmpty(kMerged), createdAt);
    if (!own || !merged)
        return std::nullopt;
    return std::make_pair(*own, *merged);
}

QMap<QString, QVariant> byCreatedAt(const QVariantList& sections)
{
    QMap<QString, QVariant> entries;
    for (const QVariant& entry : flatten(sections))
        entries.insert(createdAtOf(entry), entry);
    return entries;
}

bool holdsSent(const QVariantList& sections)
{
    for (const QVariant& entry : flatten(sections)) {
        if (entry.toMap().contains(MoodDiaryManager::sentKey()))
            return true;
    }
    return false;
}

// The merged list as last checked against the entries' files, kept in the folder's compact copy
// with the identity of all three files then: while none of them changed, a new process need not
// parse and compare them again. An entry file that was missing then must be missing still.
const QString kKeptRows = QStringLiteral("rows");
const QString kKeptMissing = QStringLiteral("missing");

QVariantMap keptEntry(const MoodDiaryList& list, const QStringList& missing)
{
    return QVariantMap{{kKeptRows, list.bytes()}, {kKeptMissing, missing}};
}

std::optional<MoodDiaryList> checkedBefore(const DiaryFiles& files, const ParsedMonthFiles& checked)
{
    const std::optional<QVariantMap> merged = checked.days(kMerged);
    if (!merged)
        return std::nullopt;
    const QStringList missing = merged->value(kKeptMissing).toStringList();
    for (const QString& name : {kUploaded, kNotUploaded}) {
        if (missing.contains(name) ? files.exists(name) : !checked.days(name))
            return std::nullopt;
    }
    return MoodDiaryList::fromBytes(merged->value(kKeptRows).toByteArray());
}

// Whether the merged list may be shown as it is: it holds exactly the entries of the list built
// from the entries' files (DiaryFiles::mergedOf). That list's sort is stable, so of entries of
// one "local_created_at" it ends with the last one of the not-uploaded entries followed by the
// uploaded ones: the map is found without building and sorting the list.
bool holdsTheEntriesOf(const QVariantList& merged, const QVariantList& uploaded, const QVariantList& notUploaded)
{
    QMap<QString, QVariant> entries = byCreatedAt(notUploaded);
    entries.insert(byCreatedAt(uploaded));
    return byCreatedAt(merged) == entries;
}

// After a change that wrote the files with the lists given (nothing for an entry file that is
// missing), kept as an open would keep them, so that the next open, even in a new process, reads
// the kept list instead of parsing the files. Each file's identity is taken now, after the
// writes, under the files' lock. Whatever is uncertain leaves the copy as it was, which the
// files' new identities make stale: the next open checks the files as before.
void keepCheckedAfterChange(const DiaryFiles& files, const QString& folder, const std::optional<QVariantList>& uploaded,
                            const std::optional<QVariantList>& notUploaded, const QVariantList& merged)
{
    QStringList missing;
    for (const auto& [name, list] : {std::pair{kUploaded, &uploaded}, std::pair{kNotUploaded, &notUploaded}}) {
        if (files.exists(name) != list->has_value())
            return;
        if (!*list)
            missing.append(name);
        // As a parse of its file gives it back, types and all.
        else if (!PropertyList::readsBackUnchanged(QVariant(**list)))
            return;
    }
    if (!PropertyList::readsBackUnchanged(QVariant(merged))
        || !holdsTheEntriesOf(merged, uploaded.value_or(QVariantList()), notUploaded.value_or(QVariantList())))
        return;
    const MoodDiaryList list = MoodDiaryList::fromSections(merged);
    if (list.bytes().isEmpty())
        return;
    ParsedMonthFiles checked(folder);
    for (const QString& name : {kUploaded, kNotUploaded})
        checked.parse(name, [] { return QVariantMap(); });
    checked.parse(kMerged, [&] { return keptEntry(list, missing); });
    checked.keepOnly({kUploaded, kNotUploaded, kMerged});
}

// The merged file built again from the entries' files as they are now, and kept as checked.
bool writeMergedOfEntryFiles(const DiaryFiles& files, const QString& folder)
{
    const std::optional<QVariantList> uploaded = files.read(kUploaded), notUploaded = files.read(kNotUploaded);
    const QVariantList merged =
        DiaryFiles::mergedOf(uploaded.value_or(QVariantList()), notUploaded.value_or(QVariantList()));
    if (!files.write(kMerged, merged))
        return false;
    keepCheckedAfterChange(files, folder, uploaded, notUploaded, merged);
    return true;
}
} // namespace

MoodDiaryManager::MoodDiaryManager(const QString& userServerId)
    : m_userServerId(NumberText::integer(NumberText::integerValue(userServerId)))
{
}

ChangeNotice& MoodDiaryManager::changes()
{
    // Never destroyed: a worker's write may post while the program ends.
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

ChangeNotice& MoodDiaryManager::filesSetAside()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

MoodDiaryManager MoodDiaryManager::forCurrentUser()
{
    return MoodDiaryManager(QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("serverID")).toString());
}

QString MoodDiaryManager::createUserMoodDiaryDirectory() const
{
    const QString path = QDir(AppHome::documentsPath()).filePath(QStringLiteral("moodDiaryDirectory/") + m_userServerId);
    QDir().mkpath(path);
    return path;
}

QVariantList MoodDiaryManager::groupByDay(const QVariantList& entries)
{
    QVariantList sections;
    QVariantList section;
    for (const QVariant& entry : entries) {
        if (!section.isEmpty() && dayOfEntry(section.first()) != dayOfEntry(entry)) {
            sections.append(QVariant(section));
            section.clear();
        }
        section.append(entry);
    }
    if (!section.isEmpty())
        sections.append(QVariant(section));
    return sections;
}

std::optional<DiaryPosition> MoodDiaryManager::positionOf(const QVariantList& sections, const QString& createdAt)
{
    const QString day = createdAt.left(10);
    for (int s = 0; s < sections.size(); ++s) {
        const QVariantList rows = sections.at(s).toList();
        if (rows.isEmpty() || dayOfEntry(rows.first()) != day)
            continue;
        for (int r = 0; r < rows.size(); ++r) {
            if (createdAtOf(rows.at(r)) == createdAt)
                return DiaryPosition{s, r};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool MoodDiaryManager::saveSingleMoodDiary(const QVariantMap& entry) const
{
    QMutexLocker lock(&filesLock());
    const DiaryFiles files(createUserMoodDiaryDirectory());
    const QVariantMap stored = storable(entry).toMap();
    const QString target = MoodDiaryEntry::isUploaded(stored) ? kUploaded : kNotUploaded;
    QVariantList own = files.readOrEmpty(target);
    insertAtFront(own, stored);
    if (!files.write(target, own))
        return false;
    std::optional<QVariantList> merged = files.read(kMerged);
    if (merged)
        insertAtFront(*merged, stored);
    else
        merged = files.merged();
    return files.write(kMerged, *merged);
}

bool MoodDiaryManager::saveAllMoodDiaries(const QVariantList& diaries) const
{
    QMutexLocker lock(&filesLock());
    const QString folder = createUserMoodDiaryDirectory();
    const DiaryFiles files(folder);
    const QVariantList stored = storable(diaries).toList();
    const QVariantList uploaded = groupByDay(stored);
    if (!files.write(kUploaded, uploaded))
        return false;
    std::optional<QVariantList> notUploaded = files.read(kNotUploaded);
    if (!notUploaded) {
        if (!files.write(kMerged, uploaded))
            return false;
        keepCheckedAfterChange(files, folder, uploaded, std::nullopt, uploaded);
        return true;
    }
    QSet<QString> onServer;
    for (const QVariant& entry : stored)
        onServer.insert(createdAtOf(entry));
    // A settled file that could not be written holds other entries than these.
    const bool notUploadedAsHeld = !settleSent(*notUploaded, onServer) || files.write(kNotUploaded, *notUploaded);
    QVariantList all = stored + flatten(*notUploaded);
    sortNewestFirst(all);
    const QVariantList merged = groupByDay(all);
    if (!files.write(kMerged, merged))
        return false;
    if (notUploadedAsHeld)
        keepCheckedAfterChange(files, folder, uploaded, notUploaded, merged);
    return true;
}

bool MoodDiaryManager::saveOneHasUploaded(const QVariantMap& entry, DiaryPosition inUploaded, DiaryPosition inMerged) const
{
    QMutexLocker lock(&filesLock());
    const QVariantMap stored = storable(entry).toMap();
    return changeInBoth(DiaryFiles(createUserMoodDiaryDirectory()), kUploaded, MoodDiaryEntry::createdAt(stored),
                        inUploaded, inMerged,
                        [&stored](QVariantList& sections, DiaryPosition at) { replaceAt(sections, at, stored); });
}

bool MoodDiaryManager::saveOneUnUpload(const QVariantMap& entry, DiaryPosition inUnUpload, DiaryPosition inMerged) const
{
    QMutexLocker lock(&filesLock());
    const QVariantMap stored = storable(entry).toMap();
    return changeInBoth(DiaryFiles(createUserMoodDiaryDirectory()), kNotUploaded, MoodDiaryEntry::createdAt(stored),
                        inUnUpload, inMerged,
                        [&stored](QVariantList& sections, DiaryPosition at) { replaceAt(sections, at, stored); });
}

bool MoodDiaryManager::deleteOneHasUploaded(const QString& createdAt, DiaryPosition inUploaded, DiaryPosition inMerged) const
{
    QMutexLocker lock(&filesLock());
    return changeInBoth(DiaryFiles(createUserMoodDiaryDirectory()), kUploaded, createdAt, inUploaded, inMerged,
                        [](QVariantList& sections, DiaryPosition at) { removeAt(sections, at, true); });
}

bool MoodDiaryManager::deleteOneUnUpload(const QString& createdAt, DiaryPosition inUnUpload, DiaryPosition inMerged) const
{
    QMutexLocker lock(&filesLock());
    return changeInBoth(DiaryFiles(createUserMoodDiaryDirectory()), kNotUploaded, createdAt, inUnUpload, inMerged,
                        [](QVariantList& sections, DiaryPosition at) { removeAt(sections, at, true); });
}

bool MoodDiaryManager::moveToUploaded(const QVariantMap& uploaded, DiaryPosition inUnUpload, DiaryPosition inMerged) const
{
    QMutexLocker lock(&filesLock());
    const DiaryFiles files(createUserMoodDiaryDirectory());
    const QVariantMap stored = storable(uploaded).toMap();
    const QString createdAt = MoodDiaryEntry::createdAt(stored);
    std::optional<QVariantList> notUploaded = files.read(kNotUploaded);
    std::optional<QVariantList> merged = files.read(kMerged);
    if (!notUploaded || !merged || !holds(*notUploaded, inUnUpload, createdAt) || !holds(*merged, inMerged, createdAt))
        return false;
    removeAt(*notUploaded, inUnUpload, false);
    replaceAt(*merged, inMerged, stored);
    QVariantList uploadedSections = files.readOrEmpty(kUploaded);
    const QString day = createdAt.left(10);
    auto sameDay = std::find_if(uploadedSections.begin(), uploadedSections.end(), [&day](const QVariant& section) {
        const QVariantList rows = section.toList();
        return !rows.isEmpty() && dayOfEntry(rows.first()) == day;
    });
    if (sameDay != uploadedSections.end()) {
        QVariantList rows = sameDay->toList();
        rows.prepend(stored);
        *sameDay = rows;
    } else {
        uploadedSections.append(QVariant(QVariantList{QVariant(stored)}));
    }
    if (!files.write(kNotUploaded, *notUploaded) || !files.write(kMerged, *merged))
        return false;
    return files.write(kUploaded, uploadedSections);
}

std::optional<DiaryPosition> MoodDiaryManager::anywhereIn(const QVariantList& sections, const QString& createdAt)
{
    for (int s = 0; s < sections.size(); ++s) {
        const QVariantList rows = sections.at(s).toList();
        for (int r = 0; r < rows.size(); ++r) {
            if (createdAtOf(rows.at(r)) == createdAt)
                return DiaryPosition{s, r};
        }
    }
    return std::nullopt;
}

bool MoodDiaryManager::replaceUploadedEntry(const QVariantMap& entry) const
{
    QMutexLocker lock(&filesLock());
    const auto at = whereInBoth(DiaryFiles(createUserMoodDiaryDirectory()), kUploaded, MoodDiaryEntry::createdAt(entry));
    return at && saveOneHasUploaded(entry, at->first, at->second);
}

bool MoodDiaryManager::replaceNotUploadedEntry(const QVariantMap& entry) const
{
    QMutexLocker lock(&filesLock());
    const auto at = whereInBoth(DiaryFiles(createUserMoodDiaryDirectory()), kNotUploaded, MoodDiaryEntry::createdAt(entry));
    return at && saveOneUnUpload(entry, at->first, at->second);
}

bool MoodDiaryManager::deleteNotUploadedEntry(const QString& createdAt) const
{
    QMutexLocker lock(&filesLock());
    const auto at = whereInBoth(DiaryFiles(createUserMoodDiaryDirectory()), kNotUploaded, createdAt);
    return at && deleteOneUnUpload(createdAt, at->first, at->second);
}

bool MoodDiaryManager::keepSentAsUploaded(const QVariantMap& uploaded) const
{
    QMutexLocker lock(&filesLock());
    const DiaryFiles files(createUserMoodDiaryDirectory());
    QVariantMap entry = storable(uploaded).toMap();
    entry.remove(sentKey());
    const QString createdAt = MoodDiaryEntry::createdAt(entry);
    std::optional<QVariantList> notUploaded = files.read(kNotUploaded);
    const std::optional<DiaryPosition> own = notUploaded ? anywhereIn(*notUploaded, createdAt) : std::nullopt;
    if (!own)  // a download of the full list got there first
        return anywhereIn(files.readOrEmpty(kUploaded), createdAt).has_value();
    // Into the uploaded file first: an app ended between the writes keeps the entry twice, and the
    // next download, which its "sent" mark still asks for, drops the copy.
    QVariantList uploadedSections = files.readOrEmpty(kUploaded);
    insertAtFront(uploadedSections, entry);
    if (!files.write(kUploaded, uploadedSections))
        return false;
    removeAt(*notUploaded, *own, true);
    if (!files.write(kNotUploaded, *notUploaded))
        return false;
    std::optional<QVariantList> merged = files.read(kMerged);
    const std::optional<DiaryPosition> inMerged = merged ? anywhereIn(*merged, createdAt) : std::nullopt;
    if (inMerged)
        replaceAt(*merged, *inMerged, entry);
    else
        merged = files.merged();
    files.write(kMerged, *merged);
    return true;
}

bool MoodDiaryManager::hasSentUploads() const
{
    QMutexLocker lock(&filesLock());
    const DiaryFiles files(createUserMoodDiaryDirectory());
    return holdsSent(files.readOrEmpty(kNotUploaded)) || holdsSent(files.readOrEmpty(kUploaded));
}

bool MoodDiaryManager::markSent(const QString& createdAt, bool sent) const
{
    QMutexLocker lock(&filesLock());
    const DiaryFiles files(createUserMoodDiaryDirectory());
    for (const QString& ownFile : {kNotUploaded, kUploaded}) {
        const auto at = whereInBoth(files, ownFile, createdAt);
        if (!at)
            continue;
        QVariantMap entry = *at->first.entryIn(files.readOrEmpty(ownFile));
        if (sent)
            entry.insert(sentKey(), QStringLiteral("1"));
        else
            entry.remove(sentKey());
        return ownFile == kUploaded ? saveOneHasUploaded(entry, at->first, at->second)
                                    : saveOneUnUpload(entry, at->first, at->second);
    }
    return false;
}

void MoodDiaryManager::forgetSentUploads() const
{
    QMutexLocker lock(&filesLock());
    const QString folder = createUserMoodDiaryDirectory();
    const DiaryFiles files(folder);
    QVariantList notUploaded = files.readOrEmpty(kNotUploaded);
    const bool uploadedWaits = holdsSent(files.readOrEmpty(kUploaded));
    if (!settleSent(notUploaded, {}) && !uploadedWaits)
        return;
    files.write(kNotUploaded, notUploaded);
    if (uploadedWaits)
        files.write(kUploaded, QVariantList());
    writeMergedOfEntryFiles(files, folder);
}

bool MoodDiaryManager::deleteUploadedEntry(const QString& createdAt) const
{
    QMutexLocker lock(&filesLock());
    const DiaryFiles files(createUserMoodDiaryDirectory());
    const std::optional<DiaryPosition> own = anywhereIn(files.readOrEmpty(kUploaded), createdAt);
    const std::optional<DiaryPosition> merged = anywhereIn(files.readOrEmpty(kMerged), createdAt);
    if (own && merged)
        return deleteOneHasUploaded(createdAt, *own, *merged);
    // Half gone (a change cut short): the rest goes now.
    std::optional<QVariantList> ownFile = files.read(kUploaded);
    std::optional<QVariantList> mergedFile = files.read(kMerged);
    if (own && ownFile) {
        removeAt(*ownFile, *own, true);
        if (!files.write(kUploaded, *ownFile))
            return false;
    }
    if (merged && mergedFile) {
        removeAt(*mergedFile, *merged, true);
        if (!files.write(kMerged, *mergedFile))
            return false;
    }
    return true;
}

bool MoodDiaryManager::moveEntryToUploaded(const QVariantMap& uploaded) const
{
    QMutexLocker lock(&filesLock());
    const DiaryFiles files(createUserMoodDiaryDirectory());
    QVariantMap entry = uploaded;
    entry.remove(sentKey());
    const QString createdAt = MoodDiaryEntry::createdAt(entry);
    if (!anywhereIn(files.readOrEmpty(kNotUploaded), createdAt))  // a download of the full list got there first
        return anywhereIn(files.readOrEmpty(kUploaded), createdAt).has_value();
    const auto at = whereInBoth(files, kNotUploaded, createdAt);
    return at && moveToUploaded(entry, at->first, at->second);
}

void MoodDiaryManager::mergeAllDiariesIfDownloadFailure() const
{
    QMutexLocker lock(&filesLock());
    const QString folder = createUserMoodDiaryDirectory();
    const DiaryFiles files(folder);
    // Built from the entries' files every time: a list left behind them by a cut-short change
    // would hide an entry for good.
    if (!writeMergedOfEntryFiles(files, folder))
        files.remove(kMerged);
}

QVariantList MoodDiaryManager::getAllDiariesAfterMerge() const
{
    QMutexLocker lock(&filesLock());
    return DiaryFiles(createUserMoodDiaryDirectory()).merged();
}

QVariantList MoodDiaryManager::getHasUploadedDiaries() const
{
    QMutexLocker lock(&filesLock());
    return DiaryFiles(createUserMoodDiaryDirectory()).readOrEmpty(kUploaded);
}

QVariantList MoodDiaryManager::getUnUploadDiaries() const
{
    QMutexLocker lock(&filesLock());
    return DiaryFiles(createUserMoodDiaryDirectory()).readOrEmpty(kNotUploaded);
}

QVariantList MoodDiaryManager::getCurrentAllDiaries() const
{
    return currentList().sections();
}

std::optional<MoodDiaryList> MoodDiaryManager::checkedList() const
{
    QMutexLocker lock(&filesLock());
    const QString folder = createUserMoodDiaryDirectory();
    return checkedBefore(DiaryFiles(folder), ParsedMonthFiles(folder));
}

MoodDiaryList MoodDiaryManager::currentList() const
{
    QMutexLocker lock(&filesLock());
    const QString folder = createUserMoodDiaryDirectory();
    const DiaryFiles files(folder);
    ParsedMonthFiles checked(folder);
    if (std::optional<MoodDiaryList> kept = checkedBefore(files, checked))
        return std::move(*kept);
    // Each file's identity is taken around its own read, so one replaced meanwhile is not kept.
    QVariantList uploaded, notUploaded;
    std::optional<QVariantList> merged;
    MoodDiaryList list;
    checked.parse(kUploaded, [&] {
        uploaded = files.readOrEmpty(kUploaded);
        return QVariantMap();
    });
    checked.parse(kNotUploaded, [&] {
        notUploaded = files.readOrEmpty(kNotUploaded);
        return QVariantMap();
    });
    QStringList missing;
    for (const QString& name : {kUploaded, kNotUploaded}) {
        if (!files.exists(name))
            missing.append(name);
    }
    const auto keepList = [&](const MoodDiaryList& kept) { return keptEntry(kept, missing); };
    checked.parse(kMerged, [&] {
        merged = files.read(kMerged);
        list = MoodDiaryList::fromSections(merged.value_or(QVariantList()));
        return keepList(list);
    });
    if (merged && holdsTheEntriesOf(*merged, uploaded, notUploaded)) {
        checked.keepOnly({kUploaded, kNotUploaded, kMerged});
        return list;
    }
    // A change the app did not live to finish wrote an entry's own file and not the merged list
    // (or there is none yet): the list follows the entries' files.
    const QVariantList rebuilt = DiaryFiles::mergedOf(uploaded, notUploaded);
    if (!merged && rebuilt.isEmpty()) {
        checked.keepOnly({});
        return {};
    }
    list = MoodDiaryList::fromSections(rebuilt);
    if (files.write(kMerged, rebuilt)) {
        checked.parse(kMerged, [&] { return keepList(list); });
        checked.keepOnly({kUploaded, kNotUploaded, kMerged});
    } else {
        checked.keepOnly({});
    }
    return list;
}
