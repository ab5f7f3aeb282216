#include "platform/foundation/AtomicFile.h"

#include <QFile>

#include <atomic>
#include <cerrno>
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
    static const QByteArray process = QByteArray::number(qint64(::getpid()));
    const QByteArray prefix = target + '.' + process + '.';
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = prefix + QByteArray::number(made.fetch_add(1, std::memory_order_relaxed));
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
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
