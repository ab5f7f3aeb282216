#include "platform/foundation/AtomicFile.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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
    temporary = target + ".XXXXXX";
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

} // namespace

bool write(const QString& path, const char* data, qsizetype size, QString* error)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return fail(error, "cannot create the file", errno);
    if (!writeAll(fd, data, size) || ::fdatasync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(error, "cannot write the file", code);
    }
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        return fail(error, "cannot write the file", code);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        return fail(error, "cannot replace the file", code);
    }
    return true;
}

} // namespace AtomicFile
