#include "store/HistoryCacheFiles.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileReading.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UnreadableFile.h"
#include "platform/foundation/UserDefaults.h"
#include "store/PackedTextRows.h"
#include "store/ParsedMonthFiles.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarUserDefault.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <vector>

namespace {

const QString kKeyPrefix = QStringLiteral("Default_HaveHistoryMeasurement");
// Days whose key is no date share one file.
const QString kOtherDays = QStringLiteral("other");

// What this process read or wrote of each user's cache; each weighing rewrites one month's file
// instead of years of history.
// A change to a month whose file could not be read when it was made: it is made again, on what
// the file holds, once the file reads, and only then written.
struct HeldChange {
    std::function<QVariantMap(const QVariantMap& days)> changesOf;
    QSet<QString> months;  // the months it still owes a write of
};

struct HistoryMemory {
    bool movedForThisHome = false;
    QHash<QString, QVariantMap> days;
    // The store's generation when each user's folder was last looked at: only the sign-out wipe,
    // which changes it, removes a folder behind this cache's back.
    QHash<QString, quint64> folderSeenAt;
    // Each user's months whose files are there but could not be read now: their days are not in
    // `days`, and nothing is written over them until they read.
    QHash<QString, QSet<QString>> unreadMonths;
    QHash<QString, QList<HeldChange>> held;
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

// The key names a folder: only the prefix and a plain id, or the prefix alone, are accepted.
bool isFileKey(const QString& key)
{
    const QLatin1String prefix("Default_HaveHistoryMeasurement");
    if (!key.startsWith(prefix))
        return false;
    const QStringView id = QStringView(key).mid(prefix.size());
    return id.isEmpty() || PropertyListFolder::isPlainName(id);
}

// "yyyy-MM-" and more: the month "yyyy-MM"; other days share kOtherDays.
QString monthOf(const QString& day)
{
    auto digits = [&day](qsizetype from, qsizetype count) {
        for (qsizetype i = from; i < from + count; ++i) {
            if (day.at(i) < u'0' || day.at(i) > u'9')
                return false;
        }
        return true;
    };
    const bool dated = day.size() >= 8 && digits(0, 4) && day.at(4) == u'-' && digits(5, 2) && day.at(7) == u'-';
    return dated ? day.left(7) : kOtherDays;
}

PropertyListFolder folderOf(const QString& key) { return PropertyListFolder(HistoryCacheFiles::folderPath() + u'/' + key); }

// A row comes back from the file as a list of texts; callers compare rows with the ones they
// make, which are QStringLists. A day already so keeps its data shared.
QVariant withTextRows(const QVariant& day)
{
    if (day.typeId() != QMetaType::QVariantList)
        return day;
    const QVariantList rows = day.toList();
    if (std::none_of(rows.begin(), rows.end(),
                     [](const QVariant& row) { return row.typeId() == QMetaType::QVariantList; }))
        return day;
    QVariantList texts = rows;
    for (QVariant& row : texts) {
        if (row.typeId() == QMetaType::QVariantList)
            row = row.toStringList();
    }
    return texts;
}

void makeTextRows(QVariantMap& days)
{
    for (auto day = days.begin(); day != days.end(); ++day)
        *day = withTextRows(*day);
}

// The month's days, unpacked; `packed` tells whether any of them was still packed.
QVariantMap daysOfMonth(const QVariantMap& days, const QString& month, bool& packed)
{
    // Gathered in order at the end of a std::map: QMap's insert at a place counts its way there
    // from the start each time.
    std::map<QString, QVariant> found;
    packed = false;
    auto take = [&](QVariantMap::const_iterator day) {
        packed = packed || PackedTextRows::in(day.value());
        found.emplace_hint(found.cend(), day.key(), PackedTextRows::unpacked(day.value()));
    };
    if (month == kOtherDays) {
        for (auto day = days.cbegin(); day != days.cend(); ++day) {
            if (monthOf(day.key()) == kOtherDays)
                take(day);
        }
        return QVariantMap(std::move(found));
    }
    const QString prefix = month + u'-';
    for (auto day = days.lowerBound(prefix); day != days.cend() && day.key().startsWith(prefix); ++day)
        take(day);
    return QVariantMap(std::move(found));
}

// A weighing changes one month: a list is cheaper to make than a set. Days come in order, so a
// month is most often the last one added.
void addMonth(QStringList& months, const QString& month)
{
    if ((months.isEmpty() || months.constLast() != month) && !months.contains(month))
        months.append(month);
}

// The months holding a day that is new, gone or different. Rows unchanged since the last
// read or write share their data with it, so most comparisons end at once.
QStringList changedMonths(const QVariantMap& before, const QVariantMap& after)
{
    QStringList months;
    for (auto day = after.cbegin(); day != after.cend(); ++day) {
        const auto old = before.constFind(day.key());
        if (old == before.cend() || !PackedTextRows::same(*old, day.value()))
            addMonth(months, monthOf(day.key()));
    }
    for (auto day = before.cbegin(); day != before.cend(); ++day) {
        if (!after.contains(day.key()))
            addMonth(months, monthOf(day.key()));
    }
    return months;
}

bool writeMonths(const QString& key, QVariantMap& days, const QStringList& months);

// The month file's days; nothing when the file is there but cannot be read now. A damaged file is
// set aside and reads as empty.
std::optional<QVariantMap> readMonth(const PropertyListFolder& folder, const QString& month)
{
    FileReading::Found found = FileReading::Found::Absent;
    QVariantMap read = folder.readDictionary(month, &found);
    if (found == FileReading::Found::UnreadableNow)
        return std::nullopt;
    makeTextRows(read);
    return read;
}

void applyChanges(QVariantMap& days, const QVariantMap& changes, const QString& month)
{
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        if (monthOf(change.key()) != month)
            continue;
        if (change->isValid())
            days.insert(change.key(), withTextRows(*change));
        else
            days.remove(change.key());
    }
}

// The changes held for months that read now are made again on what their files hold, in the order
// they were made, and the months written.
void makeHeldChanges(const QString& key, QVariantMap& days)
{
    HistoryMemory& m = memory();
    const auto heldOfUser = m.held.find(key);
    if (heldOfUser == m.held.end())
        return;
    const QSet<QString> unread = m.unreadMonths.value(key);
    QStringList months;
    for (HeldChange& change : *heldOfUser) {
        QStringList readNow;
        for (const QString& month : std::as_const(change.months)) {
            if (!unread.contains(month))
                readNow.append(month);
        }
        if (readNow.isEmpty())
            continue;
        const QVariantMap changes = change.changesOf(days);
        for (const QString& month : std::as_const(readNow)) {
            applyChanges(days, changes, month);
            change.months.remove(month);
            addMonth(months, month);
        }
    }
    heldOfUser->removeIf([](const HeldChange& change) { return change.months.isEmpty(); });
    if (heldOfUser->isEmpty())
        m.held.erase(heldOfUser);
    const PropertyListFolder folder = folderOf(key);
    for (const QString& month : std::as_const(months)) {
        bool packed = false;
        const QVariantMap monthDays = daysOfMonth(days, month, packed);
        folder.save(month, monthDays.isEmpty() ? std::nullopt : std::optional<QVariant>(monthDays));
    }
}

// Reads again the user's months that could not be read before; those that read now take the place
// of what the changes held for them made, and those changes are made again on them.
void readUnreadMonths(const QString& key, QVariantMap& days)
{
    HistoryMemory& m = memory();
    const auto unread = m.unreadMonths.find(key);
    if (unread == m.unreadMonths.end())
        return;
    const PropertyListFolder folder = folderOf(key);
    for (auto month = unread->begin(); month != unread->end();) {
        const std::optional<QVariantMap> read = readMonth(folder, *month);
        if (!read) {
            ++month;
            continue;
        }
        bool packed = false;
        const QVariantMap madeMeanwhile = daysOfMonth(days, *month, packed);
        for (auto day = madeMeanwhile.keyBegin(); day != madeMeanwhile.keyEnd(); ++day)
            days.remove(*day);
        for (auto day = read->cbegin(); day != read->cend(); ++day)
            days.insert(day.key(), day.value());
        month = unread->erase(month);
    }
    if (unread->isEmpty())
        m.unreadMonths.erase(unread);
    makeHeldChanges(key, days);
}

// The user's days as this process knows them; read from the files once, and again after the
// sign-out wipe removed them. Months that could not be read are tried again at every call.
QVariantMap& knownDays(const QString& key)
{
    HistoryMemory& m = memory();
    const quint64 generation = QuenvarUserDefault::filesGeneration();
    auto found = m.days.find(key);
    const auto seen = m.folderSeenAt.constFind(key);
    if (found != m.days.end() && seen != m.folderSeenAt.cend() && *seen == generation) {
        readUnreadMonths(key, *found);
        return *found;
    }
    m.folderSeenAt.insert(key, generation);
    const PropertyListFolder folder = folderOf(key);
    if (!QFileInfo(folder.path()).isDir()) {
        // Removed whole (the sign-out wipe): nothing of it is owed any more.
        m.unreadMonths.remove(key);
        m.held.remove(key);
        m.days.insert(key, QVariantMap());
        return m.days[key];
    }
    found = m.days.find(key);
    if (found != m.days.end()) {
        readUnreadMonths(key, *found);
        return *found;
    }
    QSet<QString> unread;
    // Each month's days, its own once the compact copy is done with them: their entries then
    // move into the user's days as they are, neither copied nor searched for.
    std::vector<QVariantMap> monthDays;
    {
        // Months parsed by an earlier process and unchanged since come from its compact copy.
        ParsedMonthFiles parsed(folder.path());
        QStringList months;
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        for (const QString& file : files) {
            // What a killed write left, or a file set aside as unreadable, is no month of the cache.
            if (AtomicFile::isTemporaryName(file) || UnreadableFile::isAsideName(file))
                continue;
            months.append(file);
            std::optional<QVariantMap> month = parsed.days(file);
            if (!month)
                month = parsed.parse(file, [&] { return readMonth(folder, file); });
            if (!month) {
                unread.insert(file);
                continue;
            }
            monthDays.push_back(std::move(*month));
        }
        parsed.keepOnly(months);
    }
    if (unread.isEmpty())
        m.unreadMonths.remove(key);
    else
        m.unreadMonths.insert(key, unread);
    std::map<QString, QVariant> days;
    for (QVariantMap& month : monthDays) {
        std::map<QString, QVariant> entries = std::move(month).toStdMap();
        // Months come in order, and days within one: each goes in at the end. A day filed in
        // two months takes the later one's rows.
        while (!entries.empty()) {
            auto entry = entries.extract(entries.begin());
            const auto placed = days.insert(days.cend(), std::move(entry));
            if (entry)
                placed->second = std::move(entry.mapped());
        }
    }
    QVariantMap& known = *m.days.insert(key, QVariantMap(std::move(days)));
    makeHeldChanges(key, known);
    return known;
}

// Makes the changes in the user's days and writes their months, but for those whose files could
// not be read: there the change is held, to be made again on what the file holds once it reads.
bool changeKnownDays(const QString& key, const std::function<QVariantMap(const QVariantMap& days)>& changesOf)
{
    QVariantMap& known = knownDays(key);
    const QVariantMap changes = changesOf(known);
    const QSet<QString> unread = memory().unreadMonths.value(key);
    QStringList months;
    QSet<QString> heldMonths;
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        const auto old = known.constFind(change.key());
        const QString month = monthOf(change.key());
        if (!change->isValid()) {
            if (old != known.cend()) {
                known.remove(change.key());
                addMonth(months, month);
            } else if (unread.contains(month)) {
                // The file may hold it.
                heldMonths.insert(month);
            }
            continue;
        }
        const QVariant day = withTextRows(*change);
        if (old == known.cend() || !PackedTextRows::same(*old, day)) {
            known.insert(change.key(), day);
            addMonth(months, month);
        }
    }
    for (const QString& month : std::as_const(months)) {
        if (unread.contains(month))
            heldMonths.insert(month);
    }
    months.removeIf([&heldMonths](const QString& month) { return heldMonths.contains(month); });
    if (!heldMonths.isEmpty())
        memory().held[key].append(HeldChange{changesOf, heldMonths});
    return writeMonths(key, known, months) && heldMonths.isEmpty();
}

// Writes the months of the user's days as `days` holds them, which becomes what this process
// knows unless a file failed: what failed to be written is read again from the files next time.
// Days still packed as read are unpacked to be written; when the user's days are this cache's
// alone (as after a change), they keep the unpacked rows, so the next weighing of the month does
// not unpack them again.
bool writeMonths(const QString& key, QVariantMap& days, const QStringList& months)
{
    const PropertyListFolder folder = folderOf(key);
    bool written = true;
    for (const QString& month : months) {
        bool packed = false;
        const QVariantMap monthDays = daysOfMonth(days, month, packed);
        // A month written before holds no packed day: nothing to look up.
        if (packed && days.isDetached()) {
            for (auto day = monthDays.cbegin(); day != monthDays.cend(); ++day) {
                const auto held = days.find(day.key());
                if (held != days.end() && PackedTextRows::in(*held))
                    *held = *day;
            }
        }
        written = folder.save(month, monthDays.isEmpty() ? std::nullopt : std::optional<QVariant>(monthDays))
                  && written;
    }
    if (!written)
        memory().days.remove(key);
    return written;
}

void moveOnce()
{
    if (!memory().movedForThisHome)
        HistoryCacheFiles::moveOutOfPreferences();
}

} // namespace

QString HistoryCacheFiles::keyForUser(const QString& serverId) { return kKeyPrefix + serverId; }

QString HistoryCacheFiles::keyForUser(int serverId) { return keyForUser(NumberText::integer(serverId)); }

QString HistoryCacheFiles::monthFilePath(const QString& key, const QString& day)
{
    return folderOf(key).filePath(monthOf(day));
}

QString HistoryCacheFiles::folderPath() { return PropertyListFolder::documents().filePath(QStringLiteral("HistoryMeasurementCache")); }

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
        memory().unreadMonths.remove(key);
        memory().held.remove(key);
        return QDir(folder.path()).removeRecursively();
    }
    QVariantMap& known = knownDays(key);
    QVariantMap wanted = days.toMap();
    makeTextRows(wanted);
    const QSet<QString> unread = memory().unreadMonths.value(key);
    if (unread.isEmpty()) {
        const QStringList months = changedMonths(known, wanted);
        known = wanted;
        return writeMonths(key, known, months);
    }
    // Months that could not be read take the days that differ one by one, once they read: the
    // days of their files that `days` never knew stay.
    QVariantMap changes;
    for (auto day = wanted.cbegin(); day != wanted.cend(); ++day) {
        const auto old = known.constFind(day.key());
        if (old == known.cend() || !PackedTextRows::same(*old, day.value()))
            changes.insert(day.key(), day.value());
    }
    for (auto day = known.cbegin(); day != known.cend(); ++day) {
        if (!wanted.contains(day.key()))
            changes.insert(day.key(), QVariant());
    }
    return changeKnownDays(key, [changes](const QVariantMap&) { return changes; });
}

bool HistoryCacheFiles::changeDays(const QVariantMap& changes, const QString& key)
{
    return changeDays(key, [changes](const QVariantMap&) { return changes; });
}

bool HistoryCacheFiles::changeDays(const QString& key, const std::function<QVariantMap(const QVariantMap& days)>& changesOf)
{
    moveOnce();
    if (!isFileKey(key))
        return false;
    return changeKnownDays(key, changesOf);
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
