#include "api/MeasurementUploadIdentifiers.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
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

QString MeasurementUploadIdentifiers::identifierFor(const QVariantMap& record, const QString& fresh)
{
    QMutexLocker lock(&fileMutex);
    QVariantMap identifiers = readAll();
    const QString key = recordKey(record);
    const QString kept = identifiers.value(key).toString();
    if (!kept.isEmpty())
        return kept;
    identifiers.insert(key, fresh);
    writeAll(identifiers);
    return fresh;
}

void MeasurementUploadIdentifiers::forget(const QVariantMap& record)
{
    QMutexLocker lock(&fileMutex);
    QVariantMap identifiers = readAll();
    if (identifiers.remove(recordKey(record)) > 0)
        writeAll(identifiers);
}
