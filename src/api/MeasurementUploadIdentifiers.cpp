#include "api/MeasurementUploadIdentifiers.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NumberText.h"
#include "store/DBData.h"
#include "store/DBSaveSteps.h"
#include "store/MeasurementRow.h"
#include "store/PropertyListFolder.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <optional>

namespace {

QMutex fileMutex;

const QString kJournalOwner = QStringLiteral("user_serverID");
const QString kJournalDate = QStringLiteral("date");
const QString kJournalIdentifier = QStringLiteral("identifier");

QString uploadIdentifierKey(const QVariant& rowId, const QVariant& owner, const QVariant& date)
{
    // A retry makes the keys of hundreds of rows: each made in one allocation.
    const QString parts[] = {NumberText::describe(rowId), NumberText::describe(owner), NumberText::describe(date)};
    QString key;
    key.reserve(parts[0].size() + parts[1].size() + parts[2].size() + 2);
    key.append(parts[0]).append(u'|').append(parts[1]).append(u'|').append(parts[2]);
    return key;
}

// Read often while measurements wait for the network: the folder keeps the parsed file.
PropertyListFolder folder() { return PropertyListFolder::documents(); }

QVariantMap readAll() { return folder().readDictionary(MeasurementUploadIdentifiers::fileName()); }

bool writeAll(const QVariantMap& identifiers)
{
    return folder().save(MeasurementUploadIdentifiers::fileName(),
                         identifiers.isEmpty() ? std::nullopt : std::optional<QVariant>(identifiers));
}

// The folders whose file was looked through for answered rows in this process.
QSet<QString>& lookedThrough()
{
    static QSet<QString> folders;
    return folders;
}

// Of these keys, those whose rows hold their server ids in the store.
QSet<QString> keysOfAnsweredRows(const QStringList& keys)
{
    QHash<qint64, QStringList> keysOfRow;
    for (const QString& key : keys) {
        bool isRowId = false;
        const qint64 rowId = key.section(u'|', 0, 0).toLongLong(&isRowId);
        if (isRowId)
            keysOfRow[rowId].append(key);
    }
    QSet<QString> answered;
    if (keysOfRow.isEmpty())
        return answered;
    for (qint64 rowId : DBData().rowsWithServerIds(keysOfRow.keys())) {
        for (const QString& key : keysOfRow.value(rowId))
            answered.insert(key);
    }
    return answered;
}

// The kept keys whose rows the server has already given an id. The id is committed to the disk
// before the identifier is let go, in a write that does not wait for the disk: a power cut can
// bring such a key back. Its row is not sent again (it has its id), but were the row id reused
// by a new row of the same person and time, the new row would go under the answered one's
// identifier and the server would take it for that one. Looked for once a process, at the first
// read: in-process, every answered key is let go as the answer is handled.
QSet<QString> answeredKeys(const QVariantMap& identifiers)
{
    if (lookedThrough().contains(folder().path()))
        return {};
    lookedThrough().insert(folder().path());
    return keysOfAnsweredRows(identifiers.keys());
}

// The identifiers a weighing drew with its row, for these keys the file lacks: kept with the row
// in its journal until the server has answered it.
QHash<QString, QString> journaledFor(const QStringList& keys)
{
    QList<qint64> rows;
    for (const QString& key : keys) {
        bool isRowId = false;
        const qint64 rowId = key.section(u'|', 0, 0).toLongLong(&isRowId);
        if (isRowId)
            rows.append(rowId);
    }
    QHash<QString, QString> journaled;
    if (rows.isEmpty())
        return journaled;
    for (const DBSaveSteps::Step& step : DBSaveSteps().owedOf(DBSaveSteps::uploadStep(), rows)) {
        journaled.insert(uploadIdentifierKey(QVariant(step.dataId), step.detail.value(kJournalOwner),
                                             step.detail.value(kJournalDate)),
                         step.detail.value(kJournalIdentifier).toString());
    }
    return journaled;
}

} // namespace

DBSaveSteps::Step MeasurementUploadIdentifiers::journalStep(const QVariantMap& record, const QString& identifier)
{
    return {0, DBSaveSteps::uploadStep(),
            {{kJournalOwner, NumberText::describe(record.value(kJournalOwner))},
             {kJournalDate, NumberText::describe(record.value(kJournalDate))},
             {kJournalIdentifier, identifier}}};
}

QString MeasurementUploadIdentifiers::fileName()
{
    return QStringLiteral("MeasurementUploadIdentifiers");
}

QString MeasurementUploadIdentifiers::recordKey(const QVariantMap& record)
{
    // Read in place: a retry reads the fields of hundreds of records.
    static const QVariant none;
    const auto field = [&record](const QString& name) -> const QVariant& {
        const auto found = record.constFind(name);
        return found == record.constEnd() ? none : *found;
    };
    return uploadIdentifierKey(field(QStringLiteral("id")), field(QStringLiteral("user_serverID")),
                               field(QStringLiteral("date")));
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
    bool readFromTheFile = false;
    const bool firstReadHere = !lookedThrough().contains(folder().path());
    {
        // Let go of before the drawn ones are added: the kept file then grows without a copy.
        const QVariantMap identifiers = readAll();
        const QSet<QString> answered = answeredKeys(identifiers);
        if (!answered.isEmpty()) {
            replaced = identifiers;
            for (const QString& key : answered)
                replaced->remove(key);
        }
        // Each key looked up in the file once: a retry asks for hundreds.
        QList<QVariantMap::const_iterator> inTheFile;
        inTheFile.reserve(keys.size());
        QStringList notInTheFile;
        for (const QString& key : keys) {
            inTheFile.append(identifiers.constFind(key));
            if (inTheFile.constLast() == identifiers.constEnd())
                notInTheFile.append(key);
        }
        const QHash<QString, QString> journaled = journaledFor(notInTheFile);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QString& key = keys.at(i);
            const bool kept = inTheFile.at(i) != identifiers.constEnd();
            QString identifier = !kept || answered.contains(key) ? QString() : inTheFile.at(i)->toString();
            readFromTheFile = readFromTheFile || !identifier.isEmpty();
            if (identifier.isEmpty())
                identifier = journaled.value(key);
            if (identifier.isEmpty())
                identifier = drawn.value(key).toString();
            if (identifier.isEmpty()) {
                identifier = draw();
                drawn.insert(key, identifier);
                if (kept && !replaced)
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
    // anew, the server would take the measurement for another one. One read back from the file
    // may be in memory only: a flush of it failed in this process, or in the one that wrote it
    // (Linux reports a failed flush once, and a later flush of the same file keeps nothing of
    // it). The file is written anew and kept first: at its first read in a process, and after
    // a failed flush.
    const QString path = folder().filePath(fileName());
    const bool readUnkept = readFromTheFile && (firstReadHere || AtomicFile::flushFailed(path));
    if (!drawn.isEmpty() || readUnkept) {
        AtomicFile::DurableLater later;
        const bool written = replaced             ? writeAll(*replaced)
                             : !drawn.isEmpty()   ? folder().addToDictionary(fileName(), drawn)
                                                  : AtomicFile::rewrite(path);
        // Not kept, the identifiers may come back drawn anew after a power loss: nothing goes
        // out under them.
        if (!later.makeDurable() || !written)
            return {};
    } else if (replaced) {
        // Only answered keys went: losing that is harmless, as above.
        const AtomicFile::NoDiskWait noWait;
        writeAll(*replaced);
    }
    return answer;
}

void MeasurementUploadIdentifiers::forgetKeys(const QStringList& keys)
{
    if (keys.isEmpty())
        return;
    // Only the rows whose server ids the store holds: an answer the caller did not keep (a
    // sign-out meanwhile, a commit the disk refused) leaves its rows to go again, under the same
    // identifiers.
    const QSet<QString> answered = keysOfAnsweredRows(keys);
    if (answered.isEmpty())
        return;
    QMutexLocker lock(&fileMutex);
    QVariantMap identifiers = readAll();
    bool removed = false;
    for (const QString& key : answered)
        removed = identifiers.remove(key) > 0 || removed;
    if (!removed)
        return;
    // The caller has committed the rows' server ids to the disk: a power cut that takes this
    // write back leaves keys of answered rows, which the next start drops.
    const AtomicFile::NoDiskWait noWait;
    writeAll(identifiers);
}
