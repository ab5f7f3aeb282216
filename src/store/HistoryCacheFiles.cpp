#include "store/HistoryCacheFiles.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "store/PropertyListFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

const QString kKeyPrefix = QStringLiteral("Default_HaveHistoryMeasurement");
// Days whose key is no date share one file.
const QString kOtherDays = QStringLiteral("other");

// What this process read or wrote of each user's cache; each weighing rewrites one month's file
// instead of years of history.
struct HistoryMemory {
    bool movedForThisHome = false;
    QHash<QString, QVariantMap> days;
};

HistoryMemory& memory()
{
    static HistoryMemory* kept = [] {
        auto* m = new HistoryMemory;
        AppHome::addResetHandler([m] { *m = HistoryMemory(); });
        return m;
    }();
    return *kept;
}

// The key names a folder: only the prefix and a plain id are accepted.
bool isFileKey(const QString& key)
{
    static const QRegularExpression plainKey(QStringLiteral("^Default_HaveHistoryMeasurement[A-Za-z0-9_-]*$"));
    return plainKey.match(key).hasMatch();
}

QString monthOf(const QString& day)
{
    static const QRegularExpression dated(QStringLiteral("^\\d{4}-\\d{2}-"));
    return dated.match(day).hasMatch() ? day.left(7) : kOtherDays;
}

PropertyListFolder folderOf(const QString& key) { return PropertyListFolder(HistoryCacheFiles::folderPath() + u'/' + key); }

// A row comes back from the file as a list of texts; callers compare rows with the ones they
// make, which are QStringLists.
void makeTextRows(QVariantMap& days)
{
    for (auto day = days.begin(); day != days.end(); ++day) {
        if (day->typeId() != QMetaType::QVariantList)
            continue;
        QVariantList rows = day->toList();
        for (QVariant& row : rows) {
            if (row.typeId() == QMetaType::QVariantList)
                row = row.toStringList();
        }
        *day = rows;
    }
}

QMap<QString, QVariantMap> byMonth(const QVariantMap& days)
{
    QMap<QString, QVariantMap> months;
    for (auto day = days.cbegin(); day != days.cend(); ++day)
        months[monthOf(day.key())].insert(day.key(), day.value());
    return months;
}

// The user's days as this process knows them; read from the files once, and again after the
// sign-out wipe removed them.
QVariantMap& knownDays(const QString& key)
{
    HistoryMemory& m = memory();
    const PropertyListFolder folder = folderOf(key);
    if (!QFileInfo(folder.path()).isDir()) {
        m.days.insert(key, QVariantMap());
        return m.days[key];
    }
    auto found = m.days.find(key);
    if (found != m.days.end())
        return *found;
    QVariantMap days;
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    for (const QString& file : files) {
        const QVariantMap month = folder.readDictionary(file);
        for (auto day = month.cbegin(); day != month.cend(); ++day)
            days.insert(day.key(), day.value());
    }
    makeTextRows(days);
    return *m.days.insert(key, days);
}

void moveOnce()
{
    if (!memory().movedForThisHome)
        HistoryCacheFiles::moveOutOfPreferences();
}

} // namespace

QString HistoryCacheFiles::keyForUser(const QString& serverId) { return kKeyPrefix + serverId; }

QString HistoryCacheFiles::keyForUser(int serverId) { return keyForUser(NumberText::integer(serverId)); }

QString HistoryCacheFiles::folderPath() { return AppHome::documentFilePath(QStringLiteral("HistoryMeasurementCache")); }

QVariantMap HistoryCacheFiles::days(const QString& key)
{
    moveOnce();
    if (!isFileKey(key))
        return QVariantMap();
    return knownDays(key);
}

bool HistoryCacheFiles::contains(const QString& key)
{
    moveOnce();
    return isFileKey(key) && QFileInfo(folderOf(key).path()).isDir();
}

bool HistoryCacheFiles::setDays(const QVariant& days, const QString& key)
{
    moveOnce();
    if (!isFileKey(key))
        return false;
    const PropertyListFolder folder = folderOf(key);
    if (!days.isValid()) {
        memory().days.remove(key);
        return QDir(folder.path()).removeRecursively();
    }
    QVariantMap& known = knownDays(key);
    QVariantMap wanted = days.toMap();
    makeTextRows(wanted);
    QDir().mkpath(folder.path());
    const QMap<QString, QVariantMap> before = byMonth(known);
    const QMap<QString, QVariantMap> after = byMonth(wanted);
    bool written = true;
    // Only the months that changed are written; unchanged rows share their data, so the
    // comparison is cheap.
    for (auto month = after.cbegin(); month != after.cend(); ++month) {
        if (before.value(month.key()) != month.value())
            written = folder.save(month.key(), QVariant(month.value())) && written;
    }
    for (auto month = before.cbegin(); month != before.cend(); ++month) {
        if (!after.contains(month.key()))
            written = folder.save(month.key(), std::nullopt) && written;
    }
    // What failed to be written is read again from the files next time.
    if (written)
        known = wanted;
    else
        memory().days.remove(key);
    return written;
}

void HistoryCacheFiles::moveOutOfPreferences()
{
    memory().movedForThisHome = true;
    UserDefaults& defaults = UserDefaults::standard();
    bool removed = false;
    for (const QString& key : defaults.allKeys()) {
        if (!key.startsWith(kKeyPrefix))
            continue;
        const QVariant value = defaults.objectForKey(key);
        // A cache that cannot be written stays where it is, for the next start to move. A key
        // that cannot name a file, or holds no dictionary, was never readable as a cache.
        const bool isCache = isFileKey(key) && value.typeId() == QMetaType::QVariantMap;
        if (isCache && !setDays(value, key))
            continue;
        defaults.removeObjectForKey(key);
        removed = true;
    }
    if (removed)
        defaults.synchronize();
}
