#include "DietDiaryRoutes.h"

#include "DietDayTotals.h"
#include "FoodLibraryCatalogue.h"
#include "LibraryItems.h"

#include <cmath>

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const char* const kKindCodes[] = {"breakfast", "morning_tea", "lunch", "afternoon_tea",
                                  "dinner",    "supper",      "aerobic", "anaerobic"};

// The kind of a request code within its class (meals for foods, exercise for sports), or -1.
int kindOfCode(const QString& code, bool sport)
{
    for (int kind = sport ? 6 : 0; kind < (sport ? 8 : 6); ++kind)
        if (code == QLatin1String(kKindCodes[kind]))
            return kind;
    return -1;
}

// Energies are whole kilocalories, written as decimal digits ("208"). One the user typed (a
// quick entry, a manual record) has at most four digits (a few kilojoules typed make "0"); one
// the library computed is 0 when the item has no energy, and no meal or sport comes near a
// million.
struct EnergyRange
{
    qint64 lowest;
    qint64 highest;
};
constexpr EnergyRange kTypedEnergy{0, 9999};
constexpr EnergyRange kComputedEnergy{0, 1000000};

bool isEnergy(const QString& text, EnergyRange range)
{
    if (text.isEmpty() || text.size() > 7)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const qint64 value = text.toLongLong();
    return value >= range.lowest && value <= range.highest;
}

// The values of one key of an array of dictionaries sent in the bracket form, in order.
QStringList listField(const ApiRequest& request, const QString& array, const QString& key)
{
    QStringList values;
    const QString name = array + QStringLiteral("[][") + key + QLatin1Char(']');
    for (const auto& field : request.fields)
        if (field.first == name)
            values.append(field.second);
    return values;
}

} // namespace

void DietDiaryRoutes::addRoutes(RouteTable& routes)
{
    const QString base = QStringLiteral("v5/foods_and_sports/");
    route(routes, "PUT", base + "day_start.json", &DietDiaryRoutes::dayStart);
    route(routes, "PUT", base + "calendar.json", &DietDiaryRoutes::calendar);
    route(routes, "PUT", base + "add_food.json", &DietDiaryRoutes::addFood);
    route(routes, "PUT", base + "add_sport.json", &DietDiaryRoutes::addSport);
    route(routes, "PUT", base + "update_food.json", &DietDiaryRoutes::updateFood);
    route(routes, "PUT", base + "update_sport.json", &DietDiaryRoutes::updateSport);
    route(routes, "PUT", base + "delete_food.json", &DietDiaryRoutes::deleteFood);
    route(routes, "PUT", base + "delete_sport.json", &DietDiaryRoutes::deleteSport);
    route(routes, "PUT", base + "add_multiple_food.json", &DietDiaryRoutes::addMultipleFood);
    route(routes, "PUT", base + "add_multiple_sport.json", &DietDiaryRoutes::addMultipleSport);
    route(routes, "PUT", base + "get_history_for_food.json", &DietDiaryRoutes::foodHistory);
    route(routes, "PUT", base + "get_history_for_sport.json", &DietDiaryRoutes::sportHistory);
    route(routes, "PUT", base + "add_food_history.json", &DietDiaryRoutes::saveFoodHistory);
    route(routes, "PUT", base + "add_sport_history.json", &DietDiaryRoutes::saveSportHistory);
    route(routes, "PUT", base + "delete_food_history.json", &DietDiaryRoutes::deleteFoodHistory);
    route(routes, "PUT", base + "delete_sport_history.json", &DietDiaryRoutes::deleteSportHistory);
}

qint64 DietDiaryRoutes::dayIdOf(qint64 accountId, const QString& day)
{
    const QString select = QStringLiteral("SELECT id FROM diet_days WHERE account_id = ? AND day = ?");
    QVariantMap row = m_context.database.row(select, {accountId, day});
    if (row.isEmpty()) {
        if (!m_context.database.execute(QStringLiteral("INSERT INTO diet_days (account_id, day) VALUES (?, ?)"),
                                        {accountId, day}))
            return 0;
        row = m_context.database.row(select, {accountId, day});
    }
    return row.value(QStringLiteral("id")).toLongLong();
}

int DietDiaryRoutes::basicCalorie(qint64 accountId)
{
    const QVariantMap newest = m_context.database.row(
        QStringLiteral("SELECT entry FROM measurements WHERE user_id = ? ORDER BY local_updated_at DESC, id DESC LIMIT 1"),
        {accountId});
    const QJsonObject entry = QJsonDocument::fromJson(newest.value(QStringLiteral("entry")).toByteArray()).object();
    // Measurements keep the basal metabolic rate in tens of kcal, as text ("145.3").
    const double tens = entry.value(QStringLiteral("bmr")).toVariant().toString().toDouble();
    const double kcal = tens * 10;
    return std::isfinite(kcal) && kcal >= 1 && kcal < 100000 ? int(std::lround(kcal)) : 1500;
}

QJsonObject DietDiaryRoutes::dayJson(qint64 accountId, qint64 dayId, const QString& day)
{
    QJsonArray kinds[8];
    DietDayTotals totals;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT * FROM diet_entries WHERE day_id = ? ORDER BY id"), {dayId})) {
        const int kind = row.value(QStringLiteral("kind")).toInt();
        if (kind < 0 || kind > 7)
            continue;
        const bool sport = kind >= 6;
        const QString calorie = row.value(QStringLiteral("calorie")).toString();
        QJsonObject entry{{QStringLiteral("name"), row.value(QStringLiteral("name")).toString()},
                          {QStringLiteral("calorie"), calorie},
                          {QStringLiteral("data_id"), QString::number(row.value(QStringLiteral("id")).toLongLong())},
                          {sport ? QStringLiteral("sport_id") : QStringLiteral("food_id"),
                           QString::number(row.value(QStringLiteral("item_id")).toLongLong())},
                          {QStringLiteral("collect_flag"), QStringLiteral("0")}};
        if (sport) {
            entry.insert(QStringLiteral("duration_value"), row.value(QStringLiteral("duration_value")).toString());
        } else {
            entry.insert(QStringLiteral("intake_value"), row.value(QStringLiteral("intake_value")).toString());
            entry.insert(QStringLiteral("demo"), row.value(QStringLiteral("demo")).toString());
        }
        totals.add(kind, calorie);
        kinds[kind].append(entry);
    }
    QJsonArray foods;
    for (const QJsonArray& list : kinds)
        foods.append(list);
    const QVariantMap first = m_context.database.row(
        QStringLiteral("SELECT MIN(d.day) AS day FROM diet_days d JOIN diet_entries e ON e.day_id = d.id"
                       " WHERE d.account_id = ?"),
        {accountId});
    QString firstDay = first.value(QStringLiteral("day")).toString();
    if (firstDay.isEmpty() || firstDay > day)
        firstDay = day;
    const QVariantMap newest = m_context.database.row(
        QStringLiteral("SELECT entry FROM measurements WHERE user_id = ? ORDER BY local_updated_at DESC, id DESC LIMIT 1"),
        {accountId});
    const QJsonObject measurement =
        QJsonDocument::fromJson(newest.value(QStringLiteral("entry")).toByteArray()).object();
    return QJsonObject{{QStringLiteral("current_date"), day},
                       {QStringLiteral("first_current_date"), firstDay},
                       {QStringLiteral("food_sport_record_id"), dayId},
                       {QStringLiteral("weight"), measurement.value(QStringLiteral("weight")).toVariant().toDouble()},
                       {QStringLiteral("basic_calorie"), basicCalorie(accountId)},
                       {QStringLiteral("total_intake_calorie"), totals.intake},
                       {QStringLiteral("total_consume_calorie"), totals.consume},
                       {QStringLiteral("datas_length"), kinds[0].size() + kinds[1].size() + kinds[2].size() +
                                                            kinds[3].size() + kinds[4].size() + kinds[5].size() +
                                                            kinds[6].size() + kinds[7].size()},
                       {QStringLiteral("foods"), foods}};
}

ApiReply DietDiaryRoutes::dayStart(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("current_date")}))
        return *refusal;
    QDate day = QDate::fromString(request.value(QStringLiteral("current_date")), QStringLiteral("yyyy-MM-dd"));
    const QString direction = request.value(QStringLiteral("direction"));
    if (!day.isValid() || (!direction.isNull() && direction != QLatin1String("0") && direction != QLatin1String("1")))
        return ApiReply::malformed();
    if (!direction.isNull())
        day = day.addDays(direction == QLatin1String("0") ? -1 : 1);
    const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
    const qint64 dayId = dayIdOf(session.accountId, text);
    if (dayId == 0)
        return failed();
    return ApiReply::success(dayJson(session.accountId, dayId, text));
}

ApiReply DietDiaryRoutes::calendar(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("current_month")}))
        return *refusal;
    const QString month = request.value(QStringLiteral("current_month"));
    if (month.size() != 7 || !QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd")).isValid())
        return ApiReply::malformed();
    QJsonArray days;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT DISTINCT d.id, d.day FROM diet_days d JOIN diet_entries e ON e.day_id = d.id"
                            " WHERE d.account_id = ? AND substr(d.day, 1, 7) = ? ORDER BY d.day"),
             {session.accountId, month})) {
        const QJsonObject day = dayJson(session.accountId, row.value(QStringLiteral("id")).toLongLong(),
                                        row.value(QStringLiteral("day")).toString());
        days.append(QJsonObject{{QStringLiteral("current_date"), day.value(QStringLiteral("current_date"))},
                                {QStringLiteral("basic_calorie"), day.value(QStringLiteral("basic_calorie"))},
                                {QStringLiteral("total_intake_calorie"), day.value(QStringLiteral("total_intake_calorie"))},
                                {QStringLiteral("total_consume_calorie"), day.value(QStringLiteral("total_consume_calorie"))}});
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("current_month"), month}, {QStringLiteral("month_datas"), days}});
}

qint64 DietDiaryRoutes::ownDay(qint64 accountId, const QString& recordId)
{
    return m_context.database
        .row(QStringLiteral("SELECT id FROM diet_days WHERE id = ? AND account_id = ?"), {recordId.toLongLong(), accountId})
        .value(QStringLiteral("id"))
        .toLongLong();
}

qint64 DietDiaryRoutes::ownEntry(qint64 accountId, const QString& dataId, bool sport)
{
    return m_context.database
        .row(QStringLiteral("SELECT e.id FROM diet_entries e JOIN diet_days d ON d.id = e.day_id"
                            " WHERE e.id = ? AND d.account_id = ? AND (e.kind >= 6) = ?"),
             {dataId.toLongLong(), accountId, sport ? 1 : 0})
        .value(QStringLiteral("id"))
        .toLongLong();
}

ApiReply DietDiaryRoutes::addEntry(const ApiRequest& request, bool sport)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("food_sport_record_id"), QStringLiteral("code"),
                                         QStringLiteral("calorie")}))
        return *refusal;
    const int kind = kindOfCode(request.value(QStringLiteral("code")), sport);
    const QString calorie = request.value(QStringLiteral("calorie"));
    // The library's record page names its item by id; a typed-in record brings its name.
    const QString itemKey = sport ? QStringLiteral("sport_id") : QStringLiteral("food_id");
    QString name = request.value(QStringLiteral("name"));
    if (kind < 0 || !isEnergy(calorie, name.isEmpty() ? kComputedEnergy : kTypedEnergy))
        return ApiReply::malformed();
    if (name.isEmpty()) {
        const qint64 itemId = request.text(itemKey).toLongLong();
        const LibraryItems library(m_context);
        const FoodLibraryCatalogue::Item* item =
            library.find(sport ? FoodLibraryCatalogue::Kind::Sport : FoodLibraryCatalogue::Kind::Food, int(itemId));
        if (!item)
            return ApiReply::malformed();
        name = item->name;
    }
    const qint64 dayId = ownDay(session.accountId, request.value(QStringLiteral("food_sport_record_id")));
    if (dayId == 0)
        return ApiReply::forbidden();
    if (!m_context.database.execute(
            QStringLiteral("INSERT INTO diet_entries (day_id, kind, item_id, name, calorie, intake_value, demo,"
                           " duration_value) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {dayId, kind, request.text(itemKey).toLongLong(), name, calorie,
             request.text(QStringLiteral("intake_value")), request.text(QStringLiteral("demo")),
             request.text(QStringLiteral("duration_value"))}))
        return failed();
    return ApiReply::success(QJsonObject{{QStringLiteral("data_id"), m_context.database.lastInsertId()}});
}

ApiReply DietDiaryRoutes::updateEntry(const ApiRequest& request, bool sport)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("data_id"), QStringLiteral("calorie")}))
        return *refusal;
    // A quick entry is changed with its name, a library entry with its amount.
    if (!isEnergy(request.value(QStringLiteral("calorie")),
                  request.has(QStringLiteral("name")) ? kTypedEnergy : kComputedEnergy))
        return ApiReply::malformed();
    const qint64 id = ownEntry(session.accountId, request.value(QStringLiteral("data_id")), sport);
    if (id == 0)
        return ApiReply::forbidden();
    QStringList sets{QStringLiteral("calorie = ?")};
    QVariantList values{request.value(QStringLiteral("calorie"))};
    for (const char* key : {"name", "intake_value", "demo", "duration_value"}) {
        if (request.has(QLatin1String(key))) {
            sets << QLatin1String(key) + QStringLiteral(" = ?");
            values << request.value(QLatin1String(key));
        }
    }
    values << id;
    if (!m_context.database.execute(QStringLiteral("UPDATE diet_entries SET ") + sets.join(QStringLiteral(", ")) +
                                        QStringLiteral(" WHERE id = ?"),
                                    values))
        return failed();
    return ApiReply::success(QJsonObject());
}

ApiReply DietDiaryRoutes::deleteEntry(const ApiRequest& request, bool sport)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("data_id")}))
        return *refusal;
    const qint64 id = ownEntry(session.accountId, request.value(QStringLiteral("data_id")), sport);
    if (id == 0)
        return ApiReply::forbidden();
    if (!m_context.database.execute(QStringLiteral("DELETE FROM diet_entries WHERE id = ?"), {id}))
        return failed();
    return ApiReply::success(QJsonObject());
}

ApiReply DietDiaryRoutes::addEntries(const ApiRequest& request, bool sport)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("food_sport_record_id")}))
        return *refusal;
    const QString array = sport ? QStringLiteral("sport_params") : QStringLiteral("food_params");
    const QStringList names = listField(request, array, QStringLiteral("name"));
    const QStringList calories = listField(request, array, QStringLiteral("calorie"));
    const QStringList codes = listField(request, array, QStringLiteral("code"));
    if (names.isEmpty())
        return ApiReply::refusal(ApiReply::MissingField, RefusalText::missingField);
    if (calories.size() != names.size() || codes.size() != names.size())
        return ApiReply::malformed();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).isEmpty() || kindOfCode(codes.at(i), sport) < 0 || !isEnergy(calories.at(i), kTypedEnergy))
            return ApiReply::malformed();
    const qint64 dayId = ownDay(session.accountId, request.value(QStringLiteral("food_sport_record_id")));
    if (dayId == 0)
        return ApiReply::forbidden();
    QJsonArray ids;
    const bool stored = m_context.database.transaction([&] {
        for (int i = 0; i < names.size(); ++i) {
            if (!m_context.database.execute(
                    QStringLiteral("INSERT INTO diet_entries (day_id, kind, item_id, name, calorie) VALUES (?, ?, 0, ?, ?)"),
                    {dayId, kindOfCode(codes.at(i), sport), names.at(i), calories.at(i)}))
                return false;
            ids.append(QString::number(m_context.database.lastInsertId()));
        }
        return true;
    });
    if (!stored)
        return failed();
    return ApiReply::success(QJsonObject{{QStringLiteral("data_id_ary"), ids}});
}

ApiReply DietDiaryRoutes::history(const ApiRequest& request, bool sport)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    // A record sent to the library's review says so, with the newest submission's state.
    QJsonArray records;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT r.*, (SELECT s.check_status FROM library_submissions s WHERE s.account_id = r.account_id"
                            " AND s.history_id = r.id AND (s.kind = 'sport') = r.sport ORDER BY s.id DESC LIMIT 1)"
                            " AS submitted FROM diet_manual_records r WHERE r.account_id = ? AND r.sport = ? ORDER BY r.id DESC"),
             {session.accountId, sport ? 1 : 0})) {
        const QVariant submitted = row.value(QStringLiteral("submitted"));
        records.append(QJsonObject{{QStringLiteral("name"), row.value(QStringLiteral("name")).toString()},
                                   {QStringLiteral("calorie"), row.value(QStringLiteral("calorie")).toString()},
                                   {QStringLiteral("id"), QString::number(row.value(QStringLiteral("id")).toLongLong())},
                                   {QStringLiteral("selected_flag"), QStringLiteral("0")},
                                   {QStringLiteral("upload_flag"), submitted.isValid() ? QStringLiteral("1") : QStringLiteral("0")},
                                   {QStringLiteral("check_status"),
                                    submitted.isValid() ? QString::number(submitted.toInt()) : QStringLiteral("0")}});
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("history_ary"), records}});
}

ApiReply DietDiaryRoutes::saveHistory(const ApiRequest& request, bool sport)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    const QString array = sport ? QStringLiteral("sport_history_params") : QStringLiteral("food_history_params");
    const QStringList names = listField(request, array, QStringLiteral("name"));
    const QStringList calories = listField(request, array, QStringLiteral("calorie"));
    const QStringList ids = listField(request, array, QStringLiteral("id"));
    if (names.size() != 1 || calories.size() != 1 || names.first().isEmpty())
        return ApiReply::refusal(ApiReply::MissingField, RefusalText::missingField);
    // Deleting sends names joined by commas: a name with one could never be deleted.
    if (names.first().contains(QLatin1Char(',')) || !isEnergy(calories.first(), kTypedEnergy) || ids.size() > 1)
        return ApiReply::malformed();
    qint64 id = 0;
    const bool stored = m_context.database.transaction([&] {
        if (!ids.isEmpty()) {
            id = m_context.database
                     .row(QStringLiteral("SELECT id FROM diet_manual_records WHERE id = ? AND account_id = ? AND sport = ?"),
                          {ids.first().toLongLong(), session.accountId, sport ? 1 : 0})
                     .value(QStringLiteral("id"))
                     .toLongLong();
            if (id == 0)
                return false;
            return m_context.database.execute(
                QStringLiteral("UPDATE diet_manual_records SET name = ?, calorie = ? WHERE id = ?"),
                {names.first(), calories.first(), id});
        }
        // A new record of an existing name replaces it.
        if (!m_context.database.execute(
                QStringLiteral("DELETE FROM diet_manual_records WHERE account_id = ? AND sport = ? AND name = ?"),
                {session.accountId, sport ? 1 : 0, names.first()}))
            return false;
        if (!m_context.database.execute(
                QStringLiteral("INSERT INTO diet_manual_records (account_id, sport, name, calorie) VALUES (?, ?, ?, ?)"),
                {session.accountId, sport ? 1 : 0, names.first(), calories.first()}))
            return false;
        id = m_context.database.lastInsertId();
        return true;
    });
    if (!stored)
        return ids.isEmpty() ? failed() : ApiReply::forbidden();
    return ApiReply::success(QJsonObject{{QStringLiteral("data_id_ary"), QJsonArray{QString::number(id)}}});
}

ApiReply DietDiaryRoutes::deleteHistory(const ApiRequest& request, bool sport)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("names")}))
        return *refusal;
    const QStringList names = request.value(QStringLiteral("names")).split(QLatin1Char(','));
    const bool deleted = m_context.database.transaction([&] {
        for (const QString& name : names)
            if (!m_context.database.execute(
                    QStringLiteral("DELETE FROM diet_manual_records WHERE account_id = ? AND sport = ? AND name = ?"),
                    {session.accountId, sport ? 1 : 0, name}))
                return false;
        return true;
    });
    if (!deleted)
        return failed();
    return ApiReply::success(QJsonObject());
}
