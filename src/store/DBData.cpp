#include "store/DBData.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/DBUser.h"
#include "store/MeasurementDay.h"
#include "store/NewestRowsMemory.h"
#include "store/NewestStoredTime.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/ServerMeasurementForm.h"
#include "store/StoreSchema.h"
#include "store/StoreTransaction.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace {

const QString kData = QStringLiteral("Data");

// A date-time text "yyyy-MM-dd HH:mm:ss" as written back after reading, with its day; a null
// text when unreadable. Read by hand: every save reads two.
struct DateTimeText {
    QString text;
    QDate day;
};

DateTimeText normalisedDateTime(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<QString>())
        return {};
    const QString& text = *static_cast<const QString*>(value.constData());
    if (text.size() != 19 || text.at(10) != u' ' || text.at(13) != u':' || text.at(16) != u':')
        return {};
    int parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        for (int i = 11 + 3 * p; i < 13 + 3 * p; ++i) {
            const QChar c = text.at(i);
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + (c.unicode() - u'0');
        }
    }
    const QDate day = QuenvarDB::dayFromText(QStringView(text).left(10));
    if (!day.isValid() || !QTime(parts[0], parts[1], parts[2]).isValid())
        return {};
    return {text, day};
}

// The value as "%.1f" writes the number read from it. A plain decimal text with at most one
// decimal is already that text, or that text with ".0": every score the scale gives is one.
QString oneDecimalText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QString>()) {
        const QString& text = *static_cast<const QString*>(value.constData());
        const qsizetype point = text.indexOf(u'.');
        const qsizetype whole = point < 0 ? text.size() : point;
        bool plain = whole >= 1 && whole <= 9 && (whole == 1 || text.at(0) != u'0')
                     && (point < 0 || text.size() == point + 2);
        for (qsizetype i = 0; plain && i < text.size(); ++i)
            plain = i == point || (text.at(i) >= u'0' && text.at(i) <= u'9');
        if (plain)
            return point < 0 ? text + QStringLiteral(".0") : text;
    }
    return NumberText::oneDecimal(NumberText::doubleValue(value));
}

} // namespace

DBData::DBData() : m_db(QuenvarDBManager::defaultDBManager()->dataBase()) {}

const QStringList& DBData::columns()
{
    static const QStringList names = StoreSchema::table(kData).columnNames();
    return names;
}

// The columns in name order, the order of a QVariantMap, with their place and storing rule.
const std::vector<DBData::Column>& DBData::columnsByName()
{
    static const std::vector<Column> sorted = [] {
        std::vector<Column> byName;
        for (int i = 0; i < columns().size(); ++i) {
            const QString& name = columns().at(i);
            Stored stored = Stored::AsGiven;
            if (name == QLatin1String("serverID") || name == QLatin1String("resistance")
                || name == QLatin1String("second_resistance"))
                stored = Stored::ZeroWhenMissing;
            else if (name == QLatin1String("score"))
                stored = Stored::OneDecimal;
            byName.push_back({name, i, stored});
        }
        std::sort(byName.begin(), byName.end(), [](const Column& a, const Column& b) { return a.name < b.name; });
        return byName;
    }();
    return sorted;
}

void DBData::parseFromDictionary(const QVariantMap& record)
{
    // The fields are made from the record when first asked; a save only needs parameters().
    m_userData = record;
    m_fields.clear();
    m_fieldsFromUserData = true;
}

int DBData::placeOfColumn(const QString& name)
{
    // Records name a dozen columns each and a download saves thousands: found by length and
    // first letter in a table, then one comparison of the characters, instead of hashing
    // every name.
    constexpr qsizetype kLongest = 32;
    const auto slot = [](qsizetype size, QChar first) { return size_t(size) * 32 + (first.unicode() & 31); };
    // The first column of each length and first letter, and after each column the next one of
    // its kind (a few share one): -1 ends a list.
    struct Places {
        std::array<qint8, kLongest * 32> first;
        std::vector<qint8> next;
    };
    static const Places places = [&slot] {
        Places table;
        table.first.fill(-1);
        Q_ASSERT(columns().size() <= 127);
        table.next.assign(size_t(columns().size()), -1);
        for (int i = int(columns().size()) - 1; i >= 0; --i) {
            const QString& column = columns().at(i);
            Q_ASSERT(!column.isEmpty() && column.size() < kLongest);
            qint8& first = table.first[slot(column.size(), column.at(0))];
            table.next[size_t(i)] = first;
            first = qint8(i);
        }
        return table;
    }();
    if (name.isEmpty() || name.size() >= kLongest)
        return -1;
    for (int place = places.first[slot(name.size(), name.at(0))]; place >= 0; place = places.next[size_t(place)]) {
        const QString& column = columns().at(place);
        if (std::memcmp(column.constData(), name.constData(), size_t(column.size()) * sizeof(QChar)) == 0)
            return place;
    }
    return -1;
}

QVariantList DBData::fieldsInColumnOrder(const QVariantMap& record)
{
    QVariantList values(columns().size());
    for (auto given = record.constBegin(); given != record.constEnd(); ++given) {
        const int place = placeOfColumn(given.key());
        if (place >= 0)
            values[place] = given.value();
    }
    for (const Column& column : columnsByName()) {
        QVariant& value = values[column.place];
        switch (column.stored) {
        case Stored::AsGiven:
            break;
        case Stored::ZeroWhenMissing:
            value = QuenvarDB::valueToString0(value);
            break;
        case Stored::OneDecimal:
            value = oneDecimalText(value);
            break;
        }
    }
    return values;
}

void DBData::lendBoundValues(const QVariantMap& record, BoundRow& row)
{
    static const QVariant zero = QuenvarDB::valueToString0(QVariant());
    static const QVariant nothing;
    static const int madeCount = int(std::count_if(columnsByName().begin(), columnsByName().end(),
                                                   [](const Column& c) { return c.stored == Stored::OneDecimal; }));
    row.values.resize(columns().size());
    std::fill(row.values.begin(), row.values.end(), nullptr);
    row.made.clear();
    row.made.reserve(madeCount);  // no move once lent
    static const QString serverTime = QStringLiteral("local_updated_at");
    row.serverTime = nullptr;
    const auto lend = [&row](QVariantMap::const_iterator given) {
        const int place = placeOfColumn(given.key());
        if (place >= 0)
            row.values[place] = &given.value();
        else if (given.key() == serverTime)
            row.serverTime = &given.value();
    };
    // Each step of a walk through the map waits for the node before it, a cache miss apiece in
    // a long download: walked from both ends at once, two such waits overlap.
    auto front = record.constBegin();
    auto back = record.constEnd();
    while (front != back) {
        lend(--back);
        if (front == back)
            break;
        lend(front++);
    }
    for (const Column& column : columnsByName()) {
        const QVariant*& value = row.values[column.place];
        switch (column.stored) {
        case Stored::AsGiven:
            break;  // a missing value is lent as no value: it binds as NULL, as the null marker does
        case Stored::ZeroWhenMissing: {
            const QMetaType type = value ? value->metaType() : QMetaType();
            if (!type.iface() || type == QMetaType::fromType<NullMarker>())  // nothing or the null marker
                value = &zero;
            break;
        }
        case Stored::OneDecimal:
            row.made.append(oneDecimalText(value ? *value : nothing));
            value = &row.made.back();
            break;
        }
    }
}

const QVariantMap& DBData::fields() const
{
    if (m_fieldsFromUserData) {
        m_fieldsFromUserData = false;
        const QVariantList values = fieldsInColumnOrder(m_userData);
        for (const Column& column : columnsByName())
            m_fields.insert(m_fields.cend(), column.name, values.at(column.place));
    }
    return m_fields;
}

void DBData::setField(const QString& column, const QVariant& value)
{
    fields();
    m_fields.insert(column, value);
}

QVariantList DBData::parameters() const
{
    if (m_fieldsFromUserData)
        return boundValues(m_userData);
    QVariantList values(columns().size());
    for (const Column& column : columnsByName())
        values[column.place] = m_fields.value(column.name);
    fillNulls(values);
    return values;
}

void DBData::fillNulls(QVariantList& values)
{
    static const QVariant null = QuenvarDB::nilFilter(QVariant());
    for (QVariant& value : values) {
        if (!value.isValid())
            value = null;
    }
}

QVariantList DBData::boundValues(const QVariantMap& record)
{
    BoundRow row;
    lendBoundValues(record, row);
    QVariantList values;
    values.reserve(row.values.size());
    for (const QVariant* value : std::as_const(row.values))
        values.append(value ? *value : QVariant());
    fillNulls(values);
    return values;
}

const QString& DBData::storedUserId(const QString& userId)
{
    // A download saves thousands of rows of one person.
    struct Last {
        bool known = false;
        QString given;
        QString stored;
    };
    static thread_local Last last;
    if (!last.known || last.given != userId) {
        last.given = userId;
        last.stored = NumberText::integer(NumberText::intValue(userId));
        last.known = true;
    }
    return last.stored;
}

NewestStoredTime& DBData::newestStoredTime()
{
    static thread_local NewestStoredTime newest;
    return newest;
}

bool DBData::isStoredAt(const QString& storedUserId, const QString& time, bool newestKnown)
{
    if (time.isNull())
        return false;
    if (newestKnown && newestStoredTime().isSurelyNew(*m_db, m_db->writeStampOf(kData), storedUserId, time))
        return false;
    static const QString sql = QStringLiteral("SELECT id FROM Data WHERE userid = ? and date = ?");
    const QVariant arguments[] = {storedUserId, time};
    const QVariant* const lent[] = {&arguments[0], &arguments[1]};
    return m_db->hasRow(sql, lent, 2);
}

bool DBData::isExitTheDATA(const QString& userId, const QVariant& date)
{
    return isStoredAt(storedUserId(userId), normalisedDateTime(date).text);
}

QDateTime DBData::firstFreeSecond(const QString& userId, const QDateTime& from)
{
    const QString& owner = storedUserId(userId);
    QDateTime at = from.toLocalTime();
    at.setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
    // A person weighs a few times a day: the search ends long before this bound.
    for (int tries = 0; tries < 3600; ++tries, at = at.addSecs(1)) {
        if (!isStoredAt(owner, QLocale::c().toString(at, QStringLiteral("yyyy-MM-dd HH:mm:ss")), true))
            return at;
    }
    return at;
}

int DBData::saveUserData(const QVariantMap& record, const QString& userId)
{
    static const int datePlace = int(columns().indexOf(QStringLiteral("date")));
    BoundRow row;
    lendBoundValues(record, row);
    static const QVariant nothing;
    const QVariant& date = row.values[datePlace] ? *row.values[datePlace] : nothing;
    const DateTimeText time = normalisedDateTime(date);
    if (time.text.isNull() ? MeasurementDay::isTooEarly(date) : MeasurementDay::isTooEarly(time.day))
        return 0;
    const QString& owner = storedUserId(userId);
    // Nothing is written from here to the insert: the stamp before it.
    const SqliteDatabase::WriteStamp before = m_db->writeStampOf(kData);
    // Later than every row of the person: no duplicate, and the row will be their newest.
    const bool newest = !time.text.isNull() && newestStoredTime().isSurelyNew(*m_db, before, owner, time.text);
    if (!newest && isStoredAt(owner, time.text))
        return 0;
    if (row.serverTime && isStoredAt(owner, normalisedDateTime(*row.serverTime).text, true))
        return 0;
    parseFromDictionary(record);
    static const QString sql = QStringLiteral("INSERT INTO Data(%1) VALUES (%2)")
                                   .arg(columns().join(u','), QStringLiteral("?,").repeated(columns().size() - 1) + u'?');
    // The caller scores the row with the id it gets: a failed insert must not name another row.
    if (!m_db->executeUpdateOf(kData, sql, row.values.constData(), row.values.size()))
        return 0;
    const SqliteDatabase::WriteStamp after = m_db->writeStampOf(kData);
    static const int userIdPlace = int(columns().indexOf(QStringLiteral("userid")));
    const QVariant& storedUser = row.values[userIdPlace] ? *row.values[userIdPlace] : nothing;
    newestStoredTime().rowStored(before, after, storedUser, date);
    // The screen reads the person's newest rows right after a save: this one needs no read.
    if (newest && storedUser.metaType() == QMetaType::fromType<QString>()
        && *static_cast<const QString*>(storedUser.constData()) == owner)
        newestRows().newestStored(before, after, owner, record);

    return int(m_db->lastInsertRowId());
}

void DBData::setColumnOfRow(const QString& column, const QVariant& value, const QString& dataId)
{
    m_db->executeUpdate(QStringLiteral("UPDATE Data SET %1 = ? WHERE id = ?").arg(column),
                        {QuenvarDB::nilFilter(value), dataId});
}

void DBData::saveUserDataForScore(const QVariant& score, const QString& dataId)
{
    setColumnOfRow(QStringLiteral("score"), score, dataId);
}

void DBData::saveBodyAgeForScore(const QVariant& bodyAge, const QString& dataId)
{
    setColumnOfRow(QStringLiteral("bodyage"), bodyAge, dataId);
}

void DBData::updateUserDataFor0Score(const QString& dataId)
{
    const QStringList zeroed{"subfat", "visfat", "water", "bmr", "bodyage", "muscle",
                             "bone", "score", "sinew", "protein", "body_shape", "fat_free_weight"};
    QVariantList values;
    for (int i = 0; i < zeroed.size(); ++i)
        values.append(QStringLiteral("0"));
    values.append(dataId);
    m_db->executeUpdate(QStringLiteral("UPDATE Data SET %1 = ? WHERE id = ?").arg(zeroed.join(QStringLiteral(" = ?, "))),
                        values);
}

void DBData::deleteDataWithDataTime(const QString& date, const QString& userId)
{
    m_db->executeUpdate(QStringLiteral("DELETE FROM Data WHERE date = ? AND userid = ?"), {date, userId});
}

void DBData::deleteDataWithId(const QString& serverId)
{
    m_db->executeUpdate(QStringLiteral("DELETE FROM Data WHERE serverID = ?"), {serverId});
}

void DBData::deleteDataWithTheLastDataTime(const QString& date, const QString& userId)
{
    // All three are text comparisons: serverID "0", "" and NULL stay, uploaded rows go.
    m_db->executeUpdate(QStringLiteral("DELETE FROM Data WHERE date > ? AND serverID > 0 AND userid = ?"),
                        {date, userId});
}

MeasurementRows DBData::WantToUpdateData()
{
    // Looked for at every start and every weighing, and seldom there: the query of every column
    // costs more to prepare than this look at the rows.
    if (!m_db->hasRow(QStringLiteral("SELECT 1 FROM Data WHERE serverID = '0' AND userid IS NOT '0' LIMIT 1"), {}))
        return {};
    static const QString sql = [] {
        QStringList names{QStringLiteral("id")};
        for (const MeasurementRow::TextColumn& column : MeasurementRow::textColumns())
            names.append(column.name);
        // Rows kept by the sign-out wipe wait, detached (userid "0"), until their person is back.
        return QStringLiteral("SELECT %1 FROM Data WHERE serverID = '0' AND userid IS NOT '0' ORDER BY date ASC")
            .arg(names.join(u','));
    }();
    const QList<MeasurementRow::TextColumn>& columns = MeasurementRow::textColumns();
    MeasurementRows rows;
    SqliteResultSet rs = m_db->executeQuery(sql);
    while (rs.next()) {
        MeasurementRow& row = rows.emplace_back();
        row.id = rs.longLongForColumnIndex(0);
        for (int i = 0; i < columns.size(); ++i)
            row.*(columns.at(i).member) = rs.sharedTextForColumnIndex(i + 1);
    }
    return rows;
}

qint64 DBData::DoUpdateData(const QVariantList& entries)
{
    if (entries.isEmpty())
        return 0;
    const StoreTransaction batch(m_db, StoreTransaction::ToTheDisk());
    qint64 lastServerId = 0;
    for (const QVariant& entry : entries) {
        const QVariantMap map = entry.toMap();
        // A row is marked sent only with a server id and a time in their forms: a row given no
        // time could never be sent again, one given a bad id never sent at all.
        const QVariant serverIdValue = map.value(QStringLiteral("serverID"));
        const QVariant date = map.value(QStringLiteral("date"));
        if (!ServerMeasurementForm::isServerId(serverIdValue) || !ServerMeasurementForm::isMoment(date))
            continue;
        const qint64 serverId = NumberText::integerValue(serverIdValue);
        const qint64 rowId = NumberText::integerValue(map.value(QStringLiteral("id")));
        m_db->executeUpdate(QStringLiteral("UPDATE Data SET serverID = ?, date = ? WHERE id = ?"), {serverId, date, rowId});
        lastServerId = serverId;
    }
    return lastServerId;
}

QSet<qint64> DBData::rowsWithServerIds(const QList<qint64>& rowIds)
{
    QSet<qint64> found;
    // In slices well under SQLite's limit of bound values.
    constexpr qsizetype slice = 500;
    for (qsizetype from = 0; from < rowIds.size(); from += slice) {
        const QList<qint64> part = rowIds.mid(from, slice);
        QVariantList ids;
        ids.reserve(part.size());
        for (qint64 id : part)
            ids.append(id);
        const QString marks = QStringLiteral("?,").repeated(int(part.size())).chopped(1);
        // A text comparison, as for the wipe above: "0", "" and NULL are no server id.
        SqliteResultSet rs = m_db->executeQuery(
            QStringLiteral("SELECT id FROM Data WHERE serverID > 0 AND id IN (%1)").arg(marks), ids);
        while (rs.next())
            found.insert(rs.longLongForColumnIndex(0));
    }
    return found;
}

bool DBData::ValidDayUData(const QString& day, const QString& userId)
{
    SqliteResultSet rs =
        m_db->executeQuery(QStringLiteral("SELECT id FROM Data WHERE date = ? AND userid = ?"), {day, userId});
    return rs.next();
}

void DBData::DoValidDayUData(const QString& day, const QString& userId)
{
    if (ValidDayUData(day, userId))
        return;
    SqliteResultSet rs = m_db->executeQuery(
        QStringLiteral("SELECT id FROM Data WHERE userid = ? AND date > ? AND date < ? ORDER BY date DESC LIMIT 1"),
        {userId, day, QuenvarDB::theNextDayForChart(day)});
    if (!rs.next())
        return;
    const qint64 rowId = rs.longLongForColumnIndex(0);
    rs.close();
    m_db->executeUpdate(QStringLiteral("UPDATE Data SET date = ? WHERE id = ?"), {day, rowId});
}

QVariantMap DBData::findTheLastData(const QString& userId, int n)
{
    QVariantMap row;
    lastRows(userId, qMax(n, 1), 1, &row);
    return keepAsLastRead(row);
}

std::pair<QVariantMap, QVariantMap> DBData::findTheLastTwo(const QString& userId)
{
    QVariantMap rows[2];
    lastRows(userId, 1, 2, rows);
    // As the two reads one after the other leave the fields: the second's row replaces every
    // column the first's set, so the first counts only when there is no second.
    if (rows[1].isEmpty())
        keepAsLastRead(rows[0]);
    else
        keepAsLastRead(rows[1]);
    return {rows[0], rows[1]};
}

NewestRowsMemory& DBData::newestRows()
{
    static thread_local NewestRowsMemory memory;
    return memory;
}

void DBData::lastRows(const QString& userId, int first, int count, QVariantMap* rows)
{
    // The measuring screen's views ask for the same newest rows several times a weighing: the
    // answers are kept until anything else is written.
    const SqliteDatabase::WriteStamp stamp = m_db->writeStampOf(kData);
    if (newestRows().find(stamp, userId, first, count, rows, &DBData::rowOfStoredRecord))
        return;
    readTheLastData(userId, first, count, rows);
    newestRows().remember(stamp, userId, first, count, rows);
}

QVariantMap DBData::rowOfStoredRecord(const QVariantMap& record, const QString& userId)
{
    // As readTheLastData makes a row: the query's user id, each column's text, "0" for NULL. A
    // value SQLite would turn into another text (a number), or a text that does not come back
    // from UTF-8 as it was, is left to a read.
    static const QVariant zero = QStringLiteral("0");
    static const QString userIdColumn = QStringLiteral("userid");
    BoundRow bound;
    lendBoundValues(record, bound);
    std::map<QString, QVariant> row;
    for (const Column& column : columnsByName()) {
        if (column.name == userIdColumn) {
            row.emplace_hint(row.cend(), column.name, userId);
            continue;
        }
        const QVariant* value = bound.values[column.place];
        const QMetaType type = value ? value->metaType() : QMetaType();
        if (!type.iface() || type == QMetaType::fromType<NullMarker>()) {
            row.emplace_hint(row.cend(), column.name, zero);
            continue;
        }
        if (type != QMetaType::fromType<QString>())
            return {};
        const QString& text = *static_cast<const QString*>(value->constData());
        if (text.isEmpty()) {
            // Made as a read makes it from SQLite's empty text: empty, not null.
            static const QVariant emptyAsRead = QString::fromUtf8("", 0);
            row.emplace_hint(row.cend(), column.name, emptyAsRead);
            continue;
        }
        if (!text.isValidUtf16())
            return {};
        row.emplace_hint(row.cend(), column.name, *value);
    }
    return QVariantMap(std::move(row));
}

void DBData::readTheLastData(const QString& userId, int first, int count, QVariantMap* rows)
{
    static const QString sql = QStringLiteral("SELECT %1 FROM Data WHERE userid = ? ORDER BY date DESC LIMIT ? OFFSET ?")
                                   .arg(columns().join(u','));
    SqliteResultSet rs = m_db->executeQuery(sql, {userId, count, first - 1});
    // Read by place into a map built in key order: the measuring screen reads two rows after
    // every weighing.
    static const QVariant zero = QStringLiteral("0");
    static const QString userIdColumn = QStringLiteral("userid");
    const QVariant owner = userId;
    for (int i = 0; i < count && rs.next(); ++i) {
        std::map<QString, QVariant> row;
        for (const Column& column : columnsByName()) {
            if (column.name == userIdColumn) {
                row.emplace_hint(row.cend(), column.name, owner);
                continue;
            }
            // A second row shares the texts it has in common with the first.
            QString text = rs.sharedTextForColumnIndex(column.place);
            row.emplace_hint(row.cend(), column.name, text.isNull() ? zero : QVariant(std::move(text)));
        }
        rows[i] = QVariantMap(std::move(row));
    }
}

namespace {

// Whether every key of `fields` is a key of `row` (both walked in key order).
bool namesAll(const QVariantMap& row, const QVariantMap& fields)
{
    if (fields.size() > row.size())
        return false;
    auto r = row.cbegin();
    for (auto f = fields.cbegin(); f != fields.cend(); ++f, ++r) {
        while (r != row.cend() && r.key() < f.key())
            ++r;
        if (r == row.cend() || r.key() != f.key())
            return false;
    }
    return true;
}

} // namespace

const QVariantMap& DBData::keepAsLastRead(const QVariantMap& row)
{
    if (row.isEmpty())
        return row;
    // Every column is replaced; fields of an earlier parse must not come back.
    fields();
    if (m_fields.isEmpty() || namesAll(row, m_fields)) {
        m_fields = row;
    } else {
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            m_fields.insert(it.key(), it.value());
    }
    m_userData = row;
    return m_userData;
}

QVariantList DBData::findAllUsersCloseWeight(double weight, int resistance, int multipleFlag,
                                             int needScaleCalculation)
{
    const bool multiple = multipleFlag != 0;
    const bool allWithin = needScaleCalculation != 0;

    // A member with no weighing on the phone (after a sign-in the phone holds only the weighings
    // it fetched) may be the reading's owner whatever it weighs: while one is unknown, a
    // household of more than one is offered the reading, and no member gets it alone.
    bool someoneUnknown = false;
    QVariantList everyone;
    QVariantList candidates;
    for (const QVariant& person : DBUser().getAllUsersWithoutBaby()) {
        QVariantMap entry = person.toMap();
        const QVariantMap last = findTheLastData(entry.value(QStringLiteral("id")).toString(), 1);
        const bool unknown = last.isEmpty();
        someoneUnknown = someoneUnknown || unknown;
        const float lastWeight = NumberText::floatValue(last.value(QStringLiteral("weight")));
        const float lastResistance = NumberText::floatValue(last.value(QStringLiteral("resistance")));
        const double gap = std::fabs(double(lastWeight) - weight);
        entry.insert(QStringLiteral("weight"), NumberText::oneDecimal(lastWeight));
        entry.insert(QStringLiteral("dif"), NumberText::oneDecimal(gap));
        entry.insert(QStringLiteral("resistanceDif"),
                     NumberText::oneDecimal(std::fabs(double(resistance) - double(lastResistance))));
        everyone.append(entry);
        if (!allWithin || gap < 3.0)
            candidates.append(entry);
    }
    if (someoneUnknown && everyone.size() > 1)
        return arraySort(everyone);

    const QVariantList sorted = arraySort(candidates);
    if (allWithin || sorted.isEmpty())
        return sorted;

    // The decision reads the gaps back from their one-decimal texts.
    auto gapOf = [&](int i, const char* key) {
        return NumberText::doubleValue(sorted.at(i).toMap().value(QLatin1String(key)));
    };
    const double g0 = gapOf(0, "dif");
    const double r0 = gapOf(0, "resistanceDif");
    if (sorted.size() == 1) {
        const bool fits = g0 < 3.0 && (!multiple || r0 <= 50);
        return fits ? sorted : QVariantList();
    }
    const double g1 = gapOf(1, "dif");
    const double r1 = gapOf(1, "resistanceDif");
    if (g0 < 3.0 && g1 >= 3.0)
        return {sorted.first()};
    if (multiple && g0 < 3.0 && g1 < 3.0 && r0 <= 50 && r1 > 50)
        return {sorted.first()};
    return sorted;
}

QVariantList DBData::arraySort(const QVariantList& entries)
{
    QVariantList sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QVariant& a, const QVariant& b) {
        return NumberText::doubleValue(a.toMap().value(QStringLiteral("dif")))
               < NumberText::doubleValue(b.toMap().value(QStringLiteral("dif")));
    });
    return sorted;
}

QVariantList DBData::findUserDataWithFieldForTable(const QString& startDay, const QString& endDay,
                                                   const QString& column, const QString& userId)
{
    // One entry per day that has a row, newest day first, with the newest row's value.
    QVariantList days;
    QString lastDay;
    for (const QVariant& row : findUserDataWithFieldForChartRows(startDay, endDay, column, userId)) {
        const QVariantMap map = row.toMap();
        const QString day = map.value(QStringLiteral("date")).toString().left(10);
        if (day == lastDay)
            continue;
        lastDay = day;
        days.append(QVariantMap{{QStringLiteral("value"), map.value(QStringLiteral("value"))},
                                {QStringLiteral("date"), day}});
    }
    return days;
}

QStringList DBData::findUserDataWithFieldForChart(const QString& startDay, const QString& endDay,
                                                  const QString& column, const QString& userId)
{
    QStringList values;
    for (const QVariant& row : findUserDataWithFieldForChartRows(startDay, endDay, column, userId))
        values.append(row.toMap().value(QStringLiteral("value")).toString());
    return values;
}

QVariantList DBData::findUserDataWithFieldForChartRows(const QString& startDay, const QString& endDay,
                                                       const QString& column, const QString& userId)
{
    // The column name reaches the SQL text, so only a column of this table is accepted.
    QVariantList rows;
    if (!columns().contains(column))
        return rows;
    SqliteResultSet rs = m_db->executeQuery(
        QStringLiteral("SELECT %1, date FROM Data WHERE userid = ? AND date >= ? AND date < ? ORDER BY date DESC")
            .arg(column),
        {userId, startDay, QuenvarDB::theNextDayForChart(endDay)});
    while (rs.next()) {
        rows.append(QVariantMap{{QStringLiteral("value"), QuenvarDB::valueToText(rs.stringForColumnIndex(0))},
                                {QStringLiteral("date"), rs.stringForColumnIndex(1)}});
    }
    return rows;
}

QVariantList DBData::findUserDataForHistory(const QString& userId)
{
    static const QStringList keys{"weight", "water", "bmi", "bodyfat", "subfat", "visfat",
                                  "bmr", "bodyage", "muscle", "bone", "date"};
    QVariantList rows;
    SqliteResultSet rs = m_db->executeQuery(
        QStringLiteral("SELECT %1 FROM Data WHERE userid = ? ORDER BY date DESC LIMIT 50").arg(keys.join(u',')),
        {userId});
    while (rs.next()) {
        QVariantMap row;
        for (const QString& key : keys)
            row.insert(key, QuenvarDB::valueToText(rs.stringForColumn(key)));
        rows.append(row);
    }
    return rows;
}

QString DBData::getTheFloat(const QString& number)
{
    return NumberText::oneDecimal(NumberText::doubleValue(number));
}

int DBData::countNotUploaded()
{
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("SELECT count(*) FROM Data WHERE serverID = '0'"));
    return rs.next() ? rs.intForColumnIndex(0) : -1;
}
