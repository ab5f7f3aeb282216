#include "store/PropertyListFolder.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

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

struct Parsed {
    std::optional<FileStamp> stamp;  // none: the file was missing
    QVariant value;
    QByteArray encodedName;  // the path as the system takes it, kept for the next look
};

// The same files are read many times while a screen is built (the current user's, above all);
// each is parsed again only when it changed. Saves may run on worker threads.
struct ParsedFiles {
    std::mutex mutex;
    QHash<FolderFile, Parsed> files;
    // What the last save of each file wrote, for the next save of it.
    QHash<FolderFile, PropertyList::WrittenItems> written;
};

ParsedFiles& parsedFiles()
{
    static ParsedFiles p;
    return p;
}

QVariant readParsed(const FolderFile& file)
{
    ParsedFiles& parsed = parsedFiles();
    std::optional<Parsed> known;
    {
        std::lock_guard<std::mutex> lock(parsed.mutex);
        const auto found = parsed.files.constFind(file);
        if (found != parsed.files.constEnd())
            known = *found;
    }
    const QByteArray encodedName =
        known ? known->encodedName : QFile::encodeName(file.folder + u'/' + file.name);
    const std::optional<FileStamp> stamp = stampOf(encodedName);
    // Unchanged, or missing as it was.
    if (known && known->stamp == stamp)
        return known->value;
    const QVariant value = stamp ? PropertyList::read(file.folder + u'/' + file.name) : QVariant();
    std::lock_guard<std::mutex> lock(parsed.mutex);
    parsed.files.insert(file, Parsed{stamp, value, encodedName});
    return value;
}

// A file just written need not be parsed again when it reads back as written.
void remember(const FolderFile& file, const QByteArray& encodedName, const QVariant& written)
{
    const std::optional<FileStamp> stamp = stampOf(encodedName);
    if (!stamp)
        return;
    ParsedFiles& parsed = parsedFiles();
    std::lock_guard<std::mutex> lock(parsed.mutex);
    parsed.files.insert(file, Parsed{stamp, written, encodedName});
}

void forget(const FolderFile& file)
{
    ParsedFiles& parsed = parsedFiles();
    std::lock_guard<std::mutex> lock(parsed.mutex);
    parsed.files.remove(file);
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

bool PropertyListFolder::save(const QString& name, const std::optional<QVariant>& content) const
{
    const FolderFile key{m_path, name};
    const QString file = filePath(name);
    forget(key);
    ParsedFiles& parsed = parsedFiles();
    if (!content) {
        {
            std::lock_guard<std::mutex> lock(parsed.mutex);
            parsed.written.remove(key);
        }
        QFile::remove(file);
        return true;
    }
    PropertyList::WrittenItems written;
    {
        std::lock_guard<std::mutex> lock(parsed.mutex);
        written = parsed.written.value(key);
    }
    bool readsBackUnchanged = false;
    bool saved = PropertyList::write(file, *content, written, &readsBackUnchanged);
    // Only a new file may lack its folder: a weighing rewrites several files that have theirs,
    // so the folder is looked at only when a write failed.
    if (!saved && !QFileInfo::exists(m_path) && QDir().mkpath(m_path))
        saved = PropertyList::write(file, *content, written, &readsBackUnchanged);
    {
        std::lock_guard<std::mutex> lock(parsed.mutex);
        parsed.written.insert(key, written);
    }
    if (!saved)
        return false;
    if (readsBackUnchanged)
        remember(key, QFile::encodeName(file), *content);
    return true;
}

QVariantMap PropertyListFolder::readDictionary(const QString& name) const
{
    const QVariant value = readParsed({m_path, name});
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantList PropertyListFolder::readArray(const QString& name) const
{
    const QVariant value = readParsed({m_path, name});
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}
