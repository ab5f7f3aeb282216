#include "modules/bluetooth/PeripheralNameMemory.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JsonFile.h"

#include <QDir>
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

PeripheralNameMemory::PeripheralNameMemory(const QString& folder) : m_folder(folder), m_loaded(folder.isEmpty())
{
    if (!m_loaded)
        load();
}

QString PeripheralNameMemory::nameOf(const QString& address) const
{
    if (!m_loaded)
        load();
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
    if (m_folder.isEmpty())
        return;
    // A file the disk could not give is read again first: written now, it would lose its names.
    if (!m_loaded)
        load();
    if (m_loaded)
        save();
}

void PeripheralNameMemory::load() const
{
    const JsonFile::Result file = JsonFile::readMap(QDir(m_folder).filePath(fileName()), kLargestFile);
    if (!file.mayWriteOver())
        return;
    m_loaded = true;
    // A name this run read is newer than the file's.
    for (auto it = file.map.constBegin(); it != file.map.constEnd(); ++it) {
        const QString name = it.value().typeId() == QMetaType::QString ? it.value().toString() : QString();
        if (!it.key().isEmpty() && !name.isEmpty() && name.toUtf8().size() <= kLongestName
            && !m_names.contains(key(it.key())))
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
