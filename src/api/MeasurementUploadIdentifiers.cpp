#include "api/MeasurementUploadIdentifiers.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace {

QMutex fileMutex;

QString filePath()
{
    return AppHome::documentFilePath(MeasurementUploadIdentifiers::fileName());
}

QVariantMap readAll()
{
    const QVariant stored = PropertyList::read(filePath());
    return stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
}

void writeAll(const QVariantMap& identifiers)
{
    if (identifiers.isEmpty()) {
        QFile::remove(filePath());
        return;
    }
    QDir().mkpath(AppHome::documentsPath());
    PropertyList::write(filePath(), identifiers);
}

} // namespace

QString MeasurementUploadIdentifiers::fileName()
{
    return QStringLiteral("MeasurementUploadIdentifiers");
}

QString MeasurementUploadIdentifiers::recordKey(const QVariantMap& record)
{
    return NumberText::describe(record.value(QStringLiteral("id"))) + u'|'
           + NumberText::describe(record.value(QStringLiteral("user_serverID"))) + u'|'
           + NumberText::describe(record.value(QStringLiteral("date")));
}

QStringList MeasurementUploadIdentifiers::identifiersFor(const QVariantList& records,
                                                         const std::function<QString()>& draw)
{
    QMutexLocker lock(&fileMutex);
    QVariantMap identifiers = readAll();
    bool drawn = false;
    QStringList answer;
    answer.reserve(records.size());
    for (const QVariant& record : records) {
        const QString key = recordKey(record.toMap());
        QString identifier = identifiers.value(key).toString();
        if (identifier.isEmpty()) {
            identifier = draw();
            identifiers.insert(key, identifier);
            drawn = true;
        }
        answer.append(identifier);
    }
    if (drawn)
        writeAll(identifiers);
    return answer;
}

void MeasurementUploadIdentifiers::forget(const QVariantList& records)
{
    if (records.isEmpty())
        return;
    QMutexLocker lock(&fileMutex);
    QVariantMap identifiers = readAll();
    bool removed = false;
    for (const QVariant& record : records)
        removed = identifiers.remove(recordKey(record.toMap())) > 0 || removed;
    if (removed)
        writeAll(identifiers);
}
