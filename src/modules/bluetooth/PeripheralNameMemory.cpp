#include "modules/bluetooth/PeripheralNameMemory.h"
#include "platform/foundation/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A GAP Device Name has at most 248 bytes and the app connects to few scales: a file past this
// is not one the module wrote, and is not read into memory.
constexpr qint64 kLargestFile = 64 * 1024;
constexpr qsizetype kLongestName = 248;

QString key(const QString& address)
{
    return address.toUpper();
}

} // namespace

QString PeripheralNameMemory::fileName()
{
    return QStringLiteral("peripheralNames.json");
}

PeripheralNameMemory::PeripheralNameMemory(const QString& folder) : m_folder(folder)
{
    if (!m_folder.isEmpty())
        load();
}

QString PeripheralNameMemory::nameOf(const QString& address) const
{
    return m_names.value(key(address));
}

void PeripheralNameMemory::remember(const QString& address, const QString& name)
{
    if (address.isEmpty() || name.isEmpty() || name.toUtf8().size() > kLongestName)
        return;
    QString& kept = m_names[key(address)];
    if (kept == name)
        return;
    kept = name;
    if (!m_folder.isEmpty())
        save();
}

void PeripheralNameMemory::load()
{
    QFile file(QDir(m_folder).filePath(fileName()));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile)
        return;
    const QJsonObject names = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        const QString name = it.value().toString();
        if (!it.key().isEmpty() && !name.isEmpty() && name.toUtf8().size() <= kLongestName)
            m_names.insert(key(it.key()), name);
    }
}

void PeripheralNameMemory::save() const
{
    // Written whole or not at all: a run that dies meanwhile leaves the names of the run before.
    if (!QDir().mkpath(m_folder))
        return;
    QJsonObject names;
    for (auto it = m_names.constBegin(); it != m_names.constEnd(); ++it)
        names.insert(it.key(), it.value());
    const QByteArray bytes = QJsonDocument(names).toJson(QJsonDocument::Compact);
    AtomicFile::write(QDir(m_folder).filePath(fileName()), bytes.constData(), bytes.size());
}
