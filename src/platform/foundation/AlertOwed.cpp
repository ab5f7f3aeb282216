#include "platform/foundation/AlertOwed.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileReading.h"

#include <QFile>

namespace {

// A note holds a few words; anything longer is no note of ours.
constexpr qint64 kMostBytes = 4096;

} // namespace

AlertOwed::AlertOwed(const QString& path) : m_path(path) {}

bool AlertOwed::note(const QString& text) const
{
    const QByteArray bytes = text.toUtf8();
    return AtomicFile::write(m_path, bytes.constData(), bytes.size());
}

std::optional<QString> AlertOwed::owed() const
{
    const FileReading::Result file = FileReading::read(m_path, kMostBytes);
    if (!file.isRead())
        return std::nullopt;
    return QString::fromUtf8(file.bytes);
}

void AlertOwed::told() const
{
    QFile::remove(m_path);
}
