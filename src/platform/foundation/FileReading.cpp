#include "platform/foundation/FileReading.h"

#include "platform/foundation/AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReading {

namespace {

// A descriptor closed on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool isNotThere(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

// One try: Absent and NotTheApps are final, UnreadableNow is tried again.
Result readOnce(const QByteArray& encodedPath, qint64 largest)
{
    Result result;
    Descriptor file;
    // Not blocking: a pipe in the file's place is told apart, not waited on.
    do {
        file.fd = ::open(encodedPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0) {
        const int error = errno;
        if (isNotThere(error))
            return result;
        result.outcome = Outcome::UnreadableNow;
        result.error = QString::fromLocal8Bit(std::strerror(error));
        return result;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) {
        result.outcome = Outcome::UnreadableNow;
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    // A folder is left to whoever made it: it is not the app's to set aside.
    if (S_ISDIR(status.st_mode)) {
        result.outcome = Outcome::UnreadableNow;
        result.error = QString::fromLocal8Bit(std::strerror(EISDIR));
        return result;
    }
    if (!S_ISREG(status.st_mode) || status.st_size > largest) {
        result.outcome = Outcome::NotTheApps;
        return result;
    }
    // The size is where the read begins; a file that grew meanwhile is read to its end, up to
    // one byte over the bound.
    QByteArray bytes;
    bytes.resize(qsizetype(status.st_size) + 1);
    qsizetype filled = 0;
    while (true) {
        if (filled == bytes.size()) {
            if (filled > largest) {
                result.outcome = Outcome::NotTheApps;
                return result;
            }
            bytes.resize(qsizetype(qMin<qint64>(largest + 1, qint64(bytes.size()) * 2 + 4096)));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.outcome = Outcome::UnreadableNow;
            result.error = QString::fromLocal8Bit(std::strerror(errno));
            return result;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > largest) {
        result.outcome = Outcome::NotTheApps;
        return result;
    }
    bytes.truncate(filled);
    result.outcome = Outcome::Read;
    result.bytes = std::move(bytes);
    return result;
}

} // namespace

Result read(const QString& path, qint64 largest)
{
    // A write handed to the flush thread is what the file holds for the app already.
    if (std::optional<QByteArray> coming = AtomicFile::bytesOnTheirWay(path)) {
        Result result;
        result.outcome = coming->size() > largest ? Outcome::NotTheApps : Outcome::Read;
        if (result.isRead())
            result.bytes = std::move(*coming);
        return result;
    }
    const QByteArray encodedPath = QFile::encodeName(path);
    Result result;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        result = readOnce(encodedPath, largest);
        if (result.outcome != Outcome::UnreadableNow)
            break;
    }
    return result;
}

} // namespace FileReading
