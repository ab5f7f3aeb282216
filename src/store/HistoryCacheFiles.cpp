#include "store/HistoryCacheFiles.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "store/PropertyListFolder.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QString kKeyPrefix = QStringLiteral("Default_HaveHistoryMeasurement");

// Whether this home's preferences were already searched for caches to move.
bool& movedForThisHome()
{
    static bool moved = [] {
        AppHome::addResetHandler([] { movedForThisHome() = false; });
        return false;
    }();
    return moved;
}

// The key names a file: only the prefix and a plain id are accepted.
bool isFileKey(const QString& key)
{
    static const QRegularExpression plainKey(QStringLiteral("^Default_HaveHistoryMeasurement[A-Za-z0-9_-]*$"));
    return plainKey.match(key).hasMatch();
}

PropertyListFolder cacheFolder() { return PropertyListFolder(HistoryCacheFiles::folderPath()); }

// A row comes back from the file as a list of texts; callers compare rows with the ones they
// make, which are QStringLists.
QVariantMap withTextRows(QVariantMap days)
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
    return days;
}

void moveOnce()
{
    if (!movedForThisHome())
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
    return withTextRows(cacheFolder().readDictionary(key));
}

bool HistoryCacheFiles::contains(const QString& key)
{
    moveOnce();
    return isFileKey(key) && QFile::exists(cacheFolder().filePath(key));
}

bool HistoryCacheFiles::setDays(const QVariant& days, const QString& key)
{
    moveOnce();
    if (!isFileKey(key))
        return false;
    if (!days.isValid())
        return cacheFolder().save(key, std::nullopt);
    return cacheFolder().save(key, days);
}

void HistoryCacheFiles::moveOutOfPreferences()
{
    movedForThisHome() = true;
    UserDefaults& defaults = UserDefaults::standard();
    bool removed = false;
    for (const QString& key : defaults.allKeys()) {
        if (!key.startsWith(kKeyPrefix))
            continue;
        const QVariant value = defaults.objectForKey(key);
        // A cache that cannot be written stays where it is, for the next start to move. A key
        // that cannot name a file, or holds no dictionary, was never readable as a cache.
        const bool isCache = isFileKey(key) && value.typeId() == QMetaType::QVariantMap;
        if (isCache && !cacheFolder().save(key, value))
            continue;
        defaults.removeObjectForKey(key);
        removed = true;
    }
    if (removed)
        defaults.synchronize();
}
