#include "store/PropertyListFolder.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

namespace {

// A file as the system last changed it: any rewrite gives another stamp (a save replaces the
// file, so even a rewrite within one clock tick comes with another inode).
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QByteArray& encodedName)
{
    struct stat st{};
    if (::stat(encodedName.constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// A file as its folder's callers name it: a look puts no path together.
struct FolderFile {
    QString folder;
    QString name;

    bool operator==(const FolderFile& o) const { return name == o.name && folder == o.folder; }
};

// By name alone: the app reads a few folders, Documents above all, whose long path would be
// hashed on every look.
size_t qHash(const FolderFile& file, size_t seed = 0)
{
    return qHash(file.name, seed);
}

// What this process knows of one file: what a read found in it, and what the last save wrote.
// One entry serves both, so that a save finds and updates them together.
struct KnownFile {
    QByteArray encodedName;  // the path as the system takes it, kept for the next look
    bool parsed = false;  // `stamp` and `value` hold a read or a save
    std::optional<FileStamp> stamp;  // none: the file was missing
    QVariant value;
    PropertyList::WrittenItems written;  // given to the next save of the file
    quint64 savedAt = 0;  // the change count of the last save of the file
    quint64 lookedAt = 0;  // the change count when the look that found `value` began
    // The steady span that looked at the file last, and the change count then.
    quint64 steadySpan = 0;
    quint64 steadySince = 0;
    // The last look failed to read the file: what a caller read then was not what it holds, so
    // nothing is saved over it until a look reads it again.
    bool failedLook = false;
};

// The same files are read many times while a screen is built (the current user's, above all);
// each is parsed again only when it changed. Saves may run on worker threads.
struct ParsedFiles {
    std::mutex mutex;
    QHash<FolderFile, KnownFile> files;
    // Counts the saves of every folder, on every thread, and the changes made behind the
    // folders' backs that the app owns up to: a read within a steady span trusts what it looked
    // at while no save of its file, and no such change, came after.
    quint64 changes = 0;
    quint64 changedBehind = 0;  // the count at the last change behind the folders' backs
};

ParsedFiles& parsedFiles()
{
    static ParsedFiles p;
    return p;
}

// The steady span this thread is in, if any: every outermost SteadyReads begins another.
thread_local int steadyDepth = 0;
thread_local quint64 steadySpan = 0;

// Numbered apart per thread: a span begins with every reading a scale sends, and a number taken
// from one counter of all threads was a locked instruction each time.
quint64 beginSteadySpan()
{
    static std::atomic<quint64> threads{0};
    thread_local const quint64 thread = ++threads << 40;
    thread_local quint64 spans = 0;
    return thread | ++spans;
}

// A file that is there but holds no property list, or another root than `rootType`, is moved aside
// and reads as missing; `found` tells which.
QVariant readParsed(const FolderFile& file, QMetaType::Type rootType, FileReading::Found* found = nullptr,
                    const std::function<void()>& beforeSetAside = {})
{
    ParsedFiles& parsed = parsedFiles();
    QByteArray encodedName;
    std::optional<std::optional<FileStamp>> knownStamp;
    QVariant knownValue;
    bool knownFailedLook = false;
    quint64 lookingAt = 0;
    {
        std::lock_guard<std::mutex> lock(parsed.mutex);
        lookingAt = parsed.changes;
        const auto known = parsed.files.constFind(file);
        if (known != parsed.files.constEnd()) {
            encodedName = known->encodedName;
            knownFailedLook = known->failedLook;
            if (known->parsed) {
                // Looked at within this span, and neither saved nor changed since.
                if (steadySpan != 0 && known->steadySpan == steadySpan && known->savedAt <= known->steadySince
                    && parsed.changedBehind <= known->steadySince) {
                    if (found)
                        *found = known->stamp ? FileReading::Found::Read : FileReading::Found::Absent;
                    return known->value;
                }
                knownStamp = known->stamp;
                knownValue = known->value;
            }
        }
    }
    if (encodedName.isEmpty())
        encodedName = QFile::encodeName(file.folder + u'/' + file.name);
    const std::optional<FileStamp> stamp = stampOf(encodedName);
    // Unchanged, or missing as it was.
    const bool unchanged = knownStamp && *knownStamp == stamp;
    FileReading::Found outcome = stamp ? FileReading::Found::Read : FileReading::Found::Absent;
    const QVariant value = unchanged ? knownValue
                           : stamp   ? PropertyList::readOrMoveAside(file.folder + u'/' + file.name, rootType, &outcome, beforeSetAside)
                                     : QVariant();
    if (found)
        *found = outcome;
    // What a failed read gave is not what the file holds: the next look reads it again.
    const bool unreadableNow = outcome == FileReading::Found::UnreadableNow;
    if (unreadableNow) {
        std::lock_guard<std::mutex> lock(parsed.mutex);
        parsed.files[file].failedLook = true;
        return value;
    }
    if (unchanged && steadySpan == 0) {
        if (knownFailedLook) {
            std::lock_guard<std::mutex> lock(parsed.mutex);
            parsed.files[file].failedLook = false;
        }
        return value;
    }
    std::lock_guard<std::mutex> lock(parsed.mutex);
    KnownFile& known = parsed.files[file];
    known.encodedName = encodedName;
    known.failedLook = false;
    // A look begun before a later one (a save's above all) does not undo what that one found.
    if (!known.parsed || known.lookedAt <= lookingAt) {
        known.parsed = true;
        // A file set aside is missing from now on.
        known.stamp = outcome == FileReading::Found::SetAside ? std::nullopt : stamp;
        known.value = value;
        known.lookedAt = lookingAt;
    }
    if (steadySpan != 0) {
        known.steadySpan = steadySpan;
        known.steadySince = lookingAt;
    }
    return value;
}

// Documents is asked for on every read of the app's state; its path is kept per home.
struct DocumentsPath {
    std::mutex mutex;
    QString path;
};

DocumentsPath& documentsPath()
{
    static DocumentsPath* kept = [] {
        auto* d = new DocumentsPath;
        AppHome::addResetHandler([d] {
            std::lock_guard<std::mutex> lock(d->mutex);
            d->path.clear();
        });
        return d;
    }();
    return *kept;
}

} // namespace

PropertyListFolder::PropertyListFolder(const QString& path) : m_path(path) {}

PropertyListFolder PropertyListFolder::documents()
{
    DocumentsPath& documents = documentsPath();
    std::lock_guard<std::mutex> lock(documents.mutex);
    if (documents.path.isEmpty())
        documents.path = AppHome::documentsPath();
    return PropertyListFolder(documents.path);
}

QString PropertyListFolder::filePath(const QString& name) const
{
    return m_path + u'/' + name;
}

bool PropertyListFolder::isPlainName(QStringView name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
    });
}

bool PropertyListFolder::save(const QString& name, const std::optional<QVariant>& content) const
{
    const FolderFile key{m_path, name};
    const QString file = filePath(name);
    ParsedFiles& parsed = parsedFiles();
    PropertyList::WrittenItems written;
    QByteArray encodedName;
    {
        std::lock_guard<std::mutex> lock(parsed.mutex);
        KnownFile& known = parsed.files[key];
        // What the caller saves may be made from a read that failed: it waits for one that reads.
        if (content && known.failedLook)
            return false;
        // Readers meanwhile look at the file itself.
        known.parsed = false;
        known.value = QVariant();
        known.savedAt = ++parsed.changes;
        // Taken, not shared: its buffers are filled again (a save of the same file meanwhile
        // writes from nothing).
        written = std::move(known.written);
        encodedName = known.encodedName;
    }
    if (!content) {
        QFile::remove(file);
        std::lock_guard<std::mutex> lock(parsed.mutex);
        KnownFile& known = parsed.files[key];
        known = KnownFile();
        known.savedAt = ++parsed.changes;
        return true;
    }
    bool readsBackUnchanged = false;
    bool saved = PropertyList::write(file, *content, written, &readsBackUnchanged);
    // Only a new file may lack its folder: a weighing rewrites several files that have theirs,
    // so the folder is looked at only when a write failed.
    if (!saved && !QFileInfo::exists(m_path) && QDir().mkpath(m_path))
        saved = PropertyList::write(file, *content, written, &readsBackUnchanged);
    // A file just written need not be parsed again when it reads back as written.
    std::optional<FileStamp> stamp;
    if (saved && readsBackUnchanged) {
        if (encodedName.isEmpty())
            encodedName = QFile::encodeName(file);
        stamp = stampOf(encodedName);
    }
    {
        std::lock_guard<std::mutex> lock(parsed.mutex);
        KnownFile& known = parsed.files[key];
        known.savedAt = ++parsed.changes;
        // The items the file held before go once the lock is given up.
        std::swap(known.written, written);
        if (!encodedName.isEmpty())
            known.encodedName = encodedName;
        if (stamp) {
            known.parsed = true;
            known.stamp = stamp;
            known.value = *content;
            known.lookedAt = known.savedAt;
        }
    }
    return saved;
}

namespace {

// The file's content as the folder keeps it now, of the container type (empty for none); none
// when the file is there but cannot be read now: nothing may be written over it.
template <typename Container>
std::optional<QVariant> keptContent(const FolderFile& key)
{
    // Looked at first, so that what is kept is what the file holds now.
    FileReading::Found found = FileReading::Found::Absent;
    QVariant content = readParsed(key, QMetaType::Type(QMetaType::fromType<Container>().id()), &found);
    if (found == FileReading::Found::UnreadableNow)
        return std::nullopt;
    if (content.metaType() != QMetaType::fromType<Container>())
        content = Container();
    return content;
}

// Takes over the value kept for the file when `content` shares it and the last write lets go of
// it, so that nothing else shares it when items go in (`taken` is told of the write's items
// then). Readers meanwhile look at the file itself.
template <typename Container>
void takeKeptValue(const FolderFile& key, QVariant& content,
                   const std::function<void(PropertyList::WrittenItems&)>& taken = nullptr)
{
    ParsedFiles& parsed = parsedFiles();
    std::lock_guard<std::mutex> lock(parsed.mutex);
    KnownFile& known = parsed.files[key];
    const auto* held = static_cast<const Container*>(content.constData());
    if (known.parsed && known.value.metaType() == QMetaType::fromType<Container>()
        && static_cast<const Container*>(known.value.constData())->isSharedWith(*held)
        && known.written.letGoOfValue()) {
        content = std::move(known.value);
        known.value = QVariant();
        known.parsed = false;
        if (taken)
            taken(known.written);
    }
}

} // namespace

bool PropertyListFolder::addToDictionary(const QString& name, const QVariantMap& entries) const
{
    const FolderFile key{m_path, name};
    std::optional<QVariant> kept = keptContent<QVariantMap>(key);
    if (!kept)
        return false;
    QVariant& content = *kept;
    QStringList added;
    {
        const auto& held = *static_cast<const QVariantMap*>(content.constData());
        for (auto it = entries.keyBegin(); it != entries.keyEnd(); ++it) {
            if (!held.contains(*it))
                added.append(*it);
        }
    }
    if (added.isEmpty())
        return true;
    takeKeptValue<QVariantMap>(key, content, [&added](PropertyList::WrittenItems& written) { written.willAddKeys(added); });
    auto& dictionary = *static_cast<QVariantMap*>(content.data());
    for (const QString& k : added)
        dictionary.insert(k, entries.value(k));
    return save(name, content);
}

QVariantList PropertyListFolder::putInFrontOfArray(const QString& name, const QVariantList& items, bool* saved) const
{
    const FolderFile key{m_path, name};
    std::optional<QVariant> kept = keptContent<QVariantList>(key);
    if (!kept) {
        if (saved)
            *saved = false;
        return items;
    }
    QVariant& content = *kept;
    if (!items.isEmpty())
        takeKeptValue<QVariantList>(key, content);
    auto& list = *static_cast<QVariantList*>(content.data());
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        list.prepend(*it);
    const bool done = save(name, content);
    if (saved)
        *saved = done;
    return list;
}

void PropertyListFolder::filesChangedBehindItsBack()
{
    ParsedFiles& parsed = parsedFiles();
    std::lock_guard<std::mutex> lock(parsed.mutex);
    parsed.changedBehind = ++parsed.changes;
}

PropertyListFolder::SteadyReads::SteadyReads()
{
    if (steadyDepth++ == 0)
        steadySpan = beginSteadySpan();
}

PropertyListFolder::SteadyReads::~SteadyReads()
{
    if (--steadyDepth == 0)
        steadySpan = 0;
}

QVariantMap PropertyListFolder::readDictionary(const QString& name, FileReading::Found* found,
                                               const std::function<void()>& beforeSetAside) const
{
    const QVariant value = readParsed({m_path, name}, QMetaType::QVariantMap, found, beforeSetAside);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantList PropertyListFolder::readArray(const QString& name, FileReading::Found* found,
                                           const std::function<void()>& beforeSetAside) const
{
    const QVariant value = readParsed({m_path, name}, QMetaType::QVariantList, found, beforeSetAside);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}
