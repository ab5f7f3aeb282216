#include "AnswerFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

std::shared_ptr<AnswerFile> AnswerFile::create(const QString& folder, qint64 maxBytes, QString* error)
{
    const QByteArray path = QFile::encodeName(folder);
    // Unnamed from the start where the file system allows it; else named for a moment.
    int descriptor = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".answer-XXXXXX")));
        descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor >= 0)
            ::unlink(pattern.constData());
    }
    if (descriptor < 0) {
        if (error)
            *error = QStringLiteral("cannot make a file for a long answer in %1: %2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    return std::shared_ptr<AnswerFile>(new AnswerFile(descriptor, maxBytes));
}

AnswerFile::~AnswerFile()
{
    ::close(m_descriptor);
}

bool AnswerFile::append(QByteArrayView bytes)
{
    if (m_size < 0 || m_size + bytes.size() > m_maxBytes) {
        m_size = -1;
        return false;
    }
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(m_descriptor, at, size_t(left), off_t(m_size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_size = -1;
            return false;
        }
        at += written;
        left -= written;
        m_size += written;
    }
    return true;
}

int AnswerFile::newDescriptor() const
{
    return m_size < 0 ? -1 : ::fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0);
}

QByteArray AnswerFile::readAll() const
{
    if (m_size < 0)
        return QByteArray();
    QByteArray content(qsizetype(m_size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < m_size) {
        const ssize_t got = ::pread(m_descriptor, content.data() + done, size_t(m_size - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return QByteArray();
        done += got;
    }
    return content;
}
