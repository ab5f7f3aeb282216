#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/BackgroundClose.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/FoundationLog.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QTextStream>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <csignal>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace AtomicFile {

namespace {

bool fail(QString* error, const char* step, int code)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(code)));
    return false;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// A new file beside the target, readable and writable by its owner only. Named by the process and
// a count, so that no random name is drawn (mkostemp asks the kernel for random bits); a name
// taken (a crashed earlier process, a forked child counting alike) is passed over.
int createBeside(const QByteArray& target, QByteArray& temporary)
{
    static std::atomic<unsigned> made{0};
    static const long long process = ::getpid();
    // Put together in place: a weighing replaces several files.
    temporary.resize(target.size() + 48);
    char* const start = temporary.data();
    char* const end = start + temporary.size();
    std::memcpy(start, target.constData(), size_t(target.size()));
    char* const afterTarget = start + target.size();
    *afterTarget = '.';
    char* const afterProcess = std::to_chars(afterTarget + 1, end, process).ptr;
    *afterProcess = '.';
    for (int attempt = 0; attempt < 16; ++attempt) {
        char* const last = std::to_chars(afterProcess + 1, end, made.fetch_add(1, std::memory_order_relaxed)).ptr;
        *last = '\0';
        const int fd = ::open(start, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            temporary.truncate(last - start);
            return fd;
        }
    }
    temporary = target + '.' + QByteArray::number(process) + ".XXXXXX";
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool isLetterOrDigitRun(QStringView text, qsizetype length)
{
    if (text.size() != length)
        return false;
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

// The process a temporary name was made by; 0 for another name.
long long processOf(const QString& fileName)
{
    const qsizetype lastDot = fileName.lastIndexOf(u'.');
    if (lastDot <= 0)
        return 0;
    const qsizetype processDot = fileName.lastIndexOf(u'.', lastDot - 1);
    if (processDot <= 0)
        return 0;
    const QStringView name(fileName);
    const QStringView process = name.mid(processDot + 1, lastDot - processDot - 1);
    const QStringView count = name.mid(lastDot + 1);
    if (!isDigits(process) || process.size() > 18 || !(isDigits(count) || isLetterOrDigitRun(count, 6)))
        return 0;
    const long long id = process.toLongLong();
    return id > 0 ? id : 0;
}

bool isRunning(long long process)
{
    return process <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(process), 0) == 0 || errno == EPERM);
}

QByteArray folderOf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : target.left(slash);
}

// Runs `sync` on the folder opened for reading; false with errno set when it cannot.
template <typename Sync>
bool syncFolder(const QByteArray& folder, Sync sync)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = sync(fd) == 0;
    const int code = errno;
    ::close(fd);
    errno = code;
    return synced;
}

// The writes of this thread's outermost DurableLater: each file written, held open so that its
// very bytes are flushed, and each folder that gained an entry.
struct LaterWrites {
    int depth = 0;
    // By the name written: a file replaced again is kept as its newest bytes alone.
    std::vector<std::pair<QByteArray, int>> files;
    std::vector<QByteArray> folders;
    bool failed = false;
};

thread_local LaterWrites laterWrites;
thread_local int noDiskWaitDepth = 0;

// The writes of this thread's outermost KeptOffThisThread, for the flush thread.
struct OffThreadWrites {
    int depth = 0;
    DiskFlush::Files files;
};
thread_local OffThreadWrites offThreadWrites;

void rememberForTheFlushThread(const QByteArray& target)
{
    const QString file = QFile::decodeName(target);
    if (!offThreadWrites.files.files.contains(file))
        offThreadWrites.files.files.append(file);
    const QString folder = QFile::decodeName(folderOf(target));
    if (!offThreadWrites.files.folders.contains(folder))
        offThreadWrites.files.folders.append(folder);
}
// Every write of this thread that failed, for NoDiskWait::allWritten().
thread_local unsigned failedWrites = 0;

void rememberForLater(int fd, const QByteArray& target)
{
    const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (held < 0) {
        laterWrites.failed = true;
        return;
    }
    const auto written = std::find_if(laterWrites.files.begin(), laterWrites.files.end(),
                                      [&target](const auto& file) { return file.first == target; });
    if (written != laterWrites.files.end()) {
        ::close(written->second);
        written->second = held;
    } else {
        laterWrites.files.emplace_back(target, held);
    }
    QByteArray folder = folderOf(target);
    if (std::find(laterWrites.folders.begin(), laterWrites.folders.end(), folder) == laterWrites.folders.end())
        laterWrites.folders.push_back(std::move(folder));
}

} // namespace

namespace {

// The names whose flush failed, each with the files (device, inode) a failed flush was of: a
// flush of one of those same files later keeps nothing of what the failure dropped.
struct FailedFlushes {
    std::mutex mutex;
    QHash<QByteArray, std::vector<std::pair<dev_t, ino_t>>> files;
    // Read without the lock by the writers, which mostly find none.
    std::atomic<int> count{0};
};

FailedFlushes& failedFlushes()
{
    static FailedFlushes failed;
    return failed;
}

bool flushFailedOf(const QByteArray& target)
{
    FailedFlushes& failed = failedFlushes();
    if (failed.count.load(std::memory_order_acquire) == 0)
        return false;
    std::lock_guard<std::mutex> lock(failed.mutex);
    return failed.files.contains(target);
}

} // namespace

void noteFlush(const QByteArray& path, int fd, bool kept)
{
    FailedFlushes& failed = failedFlushes();
    if (kept && failed.count.load(std::memory_order_acquire) == 0)
        return;
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    const std::pair<dev_t, ino_t> file = known ? std::make_pair(status.st_dev, status.st_ino) : std::make_pair(dev_t(0), ino_t(0));
    std::lock_guard<std::mutex> lock(failed.mutex);
    if (!kept) {
        std::vector<std::pair<dev_t, ino_t>>& files = failed.files[path];
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    } else {
        const auto it = failed.files.find(path);
        if (it == failed.files.end() || !known || std::find(it->begin(), it->end(), file) != it->end())
            return;
        failed.files.erase(it);
    }
    failed.count.store(int(failed.files.size()), std::memory_order_release);
}

bool flushFailed(const QString& path)
{
    return flushFailedOf(QFile::encodeName(path));
}

namespace {

// Whether the open file is private to its owner, as write() leaves it, and holds exactly these
// bytes. Reads it only when its size matches. `st` is the file's status when it does.
bool holdsExactly(int fd, const char* data, qsizetype size, struct stat& st)
{
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0077) == 0 && st.st_size == size;
    char buffer[16384];
    while (same && size > 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        same = n > 0 && n <= size && std::memcmp(buffer, data, size_t(n)) == 0;
        if (same) {
            data += n;
            size -= n;
        }
    }
    // Nothing beyond the bytes compared: the file did not grow while it was read.
    if (same) {
        ssize_t n = 0;
        do
            n = ::read(fd, buffer, 1);
        while (n < 0 && errno == EINTR);
        same = n == 0;
    }
    return same;
}

} // namespace

namespace {

// The file `target` names now, or -1: held open while it is replaced, so that the rename does not
// give back its blocks, and then handed to the closing thread, which does.
struct OldFile {
    int fd = -1;

    void letGo()
    {
        BackgroundClose::close(fd);
        fd = -1;
    }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// The last write of this thread failed because its folder is missing: nothing on the disk
// changed, and callers that make folders on demand write again once it is there.
thread_local bool folderMissing = false;

// The new bytes through QSaveFile: into a new file beside the target, flushed to the disk, then
// renamed over it, so that no name ever holds bytes the disk may not have. QSaveFile's own flush
// forgets a failure: the flush made here first fails the write instead.
bool save(const QByteArray& target, const char* data, qsizetype size, QString* error, OldFile& old)
{
    const QString path = QFile::decodeName(target);
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        folderMissing = !QFileInfo(QFileInfo(path).absolutePath()).isDir();
        old.close();
        return fail(error, "cannot create the file", folderMissing ? ENOENT : QFileInfo(path).isDir() ? EISDIR : EACCES);
    }
    folderMissing = false;
    // The owner's alone, whatever an older file under the name allowed.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool written = file.write(data, size) == size && file.flush();
    KillPoint::reach("file-written");
    if (!written || ::fdatasync(file.handle()) != 0) {
        const int code = errno ? errno : EIO;
        file.cancelWriting();
        old.close();
        return fail(error, "cannot write the file", code);
    }
    noteFlush(target, file.handle(), true);
    KillPoint::reach("file-flushed");
    if (!file.commit()) {
        old.close();
        return fail(error, "cannot replace the file", EIO);
    }
    old.letGo();
    KillPoint::reach("file-replaced");
    // The new name is an entry of the folder: until the folder is on the disk too, a power loss
    // may bring back the old file.
    if (!syncFolder(folderOf(target), ::fsync))
        return fail(error, "cannot keep the replaced file", errno);
    return true;
}

bool replace(const QByteArray& target, const char* data, qsizetype size, QString* error, OldFile& old)
{
    // A write that waits for the disk goes through QSaveFile; the scopes below defer the flush.
    if (laterWrites.depth == 0 && offThreadWrites.depth == 0 && noDiskWaitDepth == 0)
        return save(target, data, size, error, old);
    QByteArray temporary;
    const int fd = createBeside(target, temporary);
    folderMissing = fd < 0 && errno == ENOENT;
    if (fd < 0) {
        const int code = errno;
        old.close();
        return fail(error, "cannot create the file", code);
    }
    const bool later = laterWrites.depth > 0;
    const bool offThread = !later && offThreadWrites.depth > 0;
    const bool waits = !later && !offThread && noDiskWaitDepth == 0;
    if (!writeAll(fd, data, size) || (waits && ::fdatasync(fd) != 0)) {
        const int code = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        old.close();
        return fail(error, "cannot write the file", code);
    }
    if (waits)
        noteFlush(target, fd, true);
    if (later)
        rememberForLater(fd, target);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        old.close();
        return fail(error, "cannot write the file", code);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        old.close();
        return fail(error, "cannot replace the file", code);
    }
    old.letGo();
    if (offThread)
        rememberForTheFlushThread(target);
    // The new name is an entry of the folder: until the folder is on the disk too, a power loss
    // may bring back the old file, or none.
    if (waits && !syncFolder(folderOf(target), ::fsync))
        return fail(error, "cannot keep the replaced file", errno);
    return true;
}

// A write that fails within a DurableLater makes its flush fail too: whoever waits for the flush
// to mark its work done learns that not all of it is on the disk.
bool noted(bool written)
{
    if (!written && !folderMissing) {
        ++failedWrites;
        if (laterWrites.depth > 0)
            laterWrites.failed = true;
    }
    return written;
}

} // namespace

namespace {

// The bytes handed to the flush thread and not yet in their files, by path: how many writes of
// the path are on their way, and the newest one's bytes.
struct OnTheirWay {
    QMutex mutex;
    QHash<QString, std::pair<int, QByteArray>> files;
    // Read without the lock by every file read, which mostly finds none.
    std::atomic<int> count{0};
};

OnTheirWay& onTheirWay()
{
    static auto* pending = new OnTheirWay;
    return *pending;
}

// The flush thread makes a write handed to it.
thread_local bool makingHandedWrite = false;

} // namespace

// A write made here waits for those of the same file handed to the flush thread before it:
// landing after it, they would put older bytes back.
static void waitForHandedWritesOf(const QString& path)
{
    if (!makingHandedWrite && bytesOnTheirWay(path))
        DiskFlush::finish();
}

void writeOffThisThread(const QString& path, QByteArray bytes, std::function<void(bool written)> done)
{
    {
        QMutexLocker lock(&onTheirWay().mutex);
        std::pair<int, QByteArray>& pending = onTheirWay().files[path];
        ++pending.first;
        pending.second = bytes;
        onTheirWay().count.store(int(onTheirWay().files.size()), std::memory_order_release);
    }
    DiskFlush::later(
        [path, bytes = std::move(bytes)] {
            QString error;
            makingHandedWrite = true;
            const bool written = writeUnlessHeld(path, bytes.constData(), bytes.size(), &error);
            makingHandedWrite = false;
            // A write that did not reach its file counts as a failed flush of it: whoever keeps
            // the file by its path afterwards learns that it may not hold what was written.
            if (!written)
                noteFlush(QFile::encodeName(path), -1, false);
            {
                QMutexLocker lock(&onTheirWay().mutex);
                const auto it = onTheirWay().files.find(path);
                if (it != onTheirWay().files.end() && --it->first == 0)
                    onTheirWay().files.erase(it);
                onTheirWay().count.store(int(onTheirWay().files.size()), std::memory_order_release);
            }
            if (!written)
                QTextStream(stderr) << "quenvar: " << path << " was not written (" << error << ")\n";
            return written;
        },
        std::move(done));
}

std::optional<QByteArray> bytesOnTheirWay(const QString& path)
{
    if (onTheirWay().count.load(std::memory_order_acquire) == 0)
        return std::nullopt;
    QMutexLocker lock(&onTheirWay().mutex);
    const auto it = onTheirWay().files.constFind(path);
    if (it == onTheirWay().files.constEnd())
        return std::nullopt;
    return it->second;
}

bool writeUnlessHeld(const QString& path, const char* data, qsizetype size, QString* error)
{
    waitForHandedWritesOf(path);
    const QByteArray target = QFile::encodeName(path);
    OldFile old;
    old.fd = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // A file whose flush failed is held only in memory: its bytes are written anew.
    if (old.fd < 0 || flushFailedOf(target) || !holdsExactly(old.fd, data, size, status))
        return noted(replace(target, data, size, error, old));
    // The bytes may still be only in memory (written by a launch that was killed before it
    // flushed them): they are kept as a write would keep them, which costs nothing when they
    // are on the disk already.
    bool kept = true;
    if (laterWrites.depth > 0)
        rememberForLater(old.fd, target);
    else if (offThreadWrites.depth > 0)
        rememberForTheFlushThread(target);
    else if (noDiskWaitDepth == 0) {
        kept = ::fdatasync(old.fd) == 0;
        noteFlush(target, old.fd, kept);
        kept = kept && syncFolder(folderOf(target), ::fsync);
    }
    const int code = errno;
    old.close();
    return kept || fail(error, "cannot keep the file", code);
}

bool write(const QString& path, const char* data, qsizetype size, QString* error)
{
    waitForHandedWritesOf(path);
    const QByteArray target = QFile::encodeName(path);
    OldFile old;
    // Holds the name's file itself, a link included, without reading it.
    old.fd = ::open(target.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    return noted(replace(target, data, size, error, old));
}


bool rewrite(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return !file.exists() || fail(error, "cannot read the file", EIO);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(error, "cannot read the file", EIO);
    file.close();
    return write(path, bytes.constData(), bytes.size(), error);
}

DurableLater::DurableLater() { ++laterWrites.depth; }

NoDiskWait::NoDiskWait() : m_failedBefore(failedWrites) { ++noDiskWaitDepth; }

KeptOffThisThread::KeptOffThisThread() { ++offThreadWrites.depth; }

KeptOffThisThread::~KeptOffThisThread()
{
    if (--offThreadWrites.depth > 0 || offThreadWrites.files.files.isEmpty())
        return;
    const QStringList files = offThreadWrites.files.files;
    DiskFlush::later(std::exchange(offThreadWrites.files, {}), [files](bool kept) {
        if (!kept)
            qCWarning(lcFoundation).noquote() << files.join(QStringLiteral(", "))
                                              << "may not outlive a power cut: the disk did not take them";
    });
}

NoDiskWait::~NoDiskWait() { --noDiskWaitDepth; }

bool NoDiskWait::allWritten() const { return failedWrites == m_failedBefore; }

DurableLater::~DurableLater()
{
    if (laterWrites.depth == 1) {
        makeDurable();
        laterWrites.failed = false;
    }
    --laterWrites.depth;
}

bool DurableLater::makeDurable()
{
    for (const auto& file : laterWrites.files) {
        const bool kept = ::fdatasync(file.second) == 0;
        noteFlush(file.first, file.second, kept);
        if (!kept)
            laterWrites.failed = true;
        ::close(file.second);
    }
    laterWrites.files.clear();
    // The new names after the bytes they name.
    for (const QByteArray& folder : laterWrites.folders) {
        if (!syncFolder(folder, ::fsync))
            laterWrites.failed = true;
    }
    laterWrites.folders.clear();
    // A failed flush may have lost any write made before it, whatever a later one says: every
    // DurableLater of the thread reports it until the outermost ends.
    return !laterWrites.failed;
}

bool isTemporaryName(const QString& fileName)
{
    return processOf(fileName) != 0;
}

int removeLeftovers(const QString& folder, bool recursive)
{
    int removed = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        const long long process = processOf(it.fileName());
        if (process != 0 && !isRunning(process) && !it.fileInfo().isSymLink() && QFile::remove(it.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace AtomicFile
