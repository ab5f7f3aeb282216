#include "api/MeasurementUploadIdentifiers.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NumberText.h"
#include "store/MeasurementRow.h"
#include "store/PropertyListFolder.h"

#include <QMutex>

#include <optional>

namespace {

QMutex fileMutex;

// Read often while measurements wait for the network: the folder keeps the parsed file.
PropertyListFolder folder() { return PropertyListFolder::documents(); }

QVariantMap readAll() { return folder().readDictionary(MeasurementUploadIdentifiers::fileName()); }

void writeAll(const QVariantMap& identifiers)
{
    folder().save(MeasurementUploadIdentifiers::fileName(),
                  identifiers.isEmpty() ? std::nullopt : std::optional<QVariant>(identifiers));
}

} // namespace

QString MeasurementUploadIdentifiers::fileName()
{
    return QStringLiteral("MeasurementUploadIdentifiers");
}

namespace {

QString uploadIdentifierKey(const QVariant& rowId, const QVariant& owner, const QVariant& date)
{
    return NumberText::describe(rowId) + u'|' + NumberText::describe(owner) + u'|' + NumberText::describe(date);
}

} // namespace

QString MeasurementUploadIdentifiers::recordKey(const QVariantMap& record)
{
    return uploadIdentifierKey(record.value(QStringLiteral("id")), record.value(QStringLiteral("user_serverID")),
                 record.value(QStringLiteral("date")));
}

QString MeasurementUploadIdentifiers::recordKey(const MeasurementRow& row)
{
    // As the row's record dictionary names it.
    return uploadIdentifierKey(QVariant(row.id), row.value(QStringLiteral("user_serverID")), row.value(QStringLiteral("date")));
}

QStringList MeasurementUploadIdentifiers::identifiersFor(const QVariantList& records,
                                                         const std::function<QString()>& draw)
{
    QStringList keys;
    keys.reserve(records.size());
    for (const QVariant& record : records)
        keys.append(recordKey(record.toMap()));
    return identifiersForKeys(keys, draw);
}

void MeasurementUploadIdentifiers::forget(const QVariantList& records)
{
    QStringList keys;
    for (const QVariant& record : records)
        keys.append(recordKey(record.toMap()));
    forgetKeys(keys);
}

QStringList MeasurementUploadIdentifiers::identifiersForKeys(const QStringList& keys,
                                                             const std::function<QString()>& draw)
{
    QMutexLocker lock(&fileMutex);
    QVariantMap drawn;
    // Drawn for a key kept without a usable identifier: the whole file is written again.
    std::optional<QVariantMap> replaced;
    QStringList answer;
    answer.reserve(keys.size());
    {
        // Let go of before the drawn ones are added: the kept file then grows without a copy.
        const QVariantMap identifiers = readAll();
        for (const QString& key : keys) {
            QString identifier = identifiers.value(key).toString();
            if (identifier.isEmpty())
                identifier = drawn.value(key).toString();
            if (identifier.isEmpty()) {
                identifier = draw();
                drawn.insert(key, identifier);
                if (identifiers.contains(key) && !replaced)
                    replaced = identifiers;
            }
            answer.append(identifier);
        }
    }
    if (replaced) {
        for (auto it = drawn.constBegin(); it != drawn.constEnd(); ++it)
            replaced->insert(it.key(), it.value());
    }
    // An identifier must outlast a power loss before the request that carries it leaves: drawn
    // anew, the server would take the measurement for another one. Files written before it
    // without waiting for the disk (a weighing's caches) are kept with it, in the same wait.
    if (!drawn.isEmpty()) {
        AtomicFile::DurableLater later;
        if (replaced)
            writeAll(*replaced);
        else
            folder().addToDictionary(fileName(), drawn);
        later.makeDurable();
    }
    return answer;
}

void MeasurementUploadIdentifiers::forgetKeys(const QStringList& keys)
{
    if (keys.isEmpty())
        return;
    QMutexLocker lock(&fileMutex);
    QVariantMap identifiers = readAll();
    bool removed = false;
    for (const QString& key : keys)
        removed = identifiers.remove(key) > 0 || removed;
    if (removed)
        writeAll(identifiers);
}
