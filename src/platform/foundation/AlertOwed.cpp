#include "platform/foundation/AlertOwed.h"

#include "platform/foundation/AtomicFile.h"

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
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kMostBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

void AlertOwed::told() const
{
    QFile::remove(m_path);
}
