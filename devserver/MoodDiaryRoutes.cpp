#include "MoodDiaryRoutes.h"

#include "AccessRules.h"
#include "AccountRecords.h"
#include "ValueForms.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <limits>

namespace {
const int kMaximumContent = 500;

// A diary no longer there (deleted, by this phone or another) is not found: it is nobody's.
ApiReply noSuchDiary()
{
    return ApiReply::refusal(ApiReply::NotFound, QStringLiteral("该日记不存在或已删除！"));
}

// The "diaries" list of a "json" field; nothing when the text is no such list.
std::optional<QJsonArray> diariesOf(const ApiRequest& request)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(request.value(QStringLiteral("json")).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue diaries = document.object().value(QStringLiteral("diaries"));
    if (!diaries.isArray() || diaries.toArray().isEmpty())
        return std::nullopt;
    return diaries.toArray();
}

QString textOf(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QString::fromLatin1(key));
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

bool isFitContent(const QString& content)
{
    return !content.isEmpty() && ValueForms::isText(content, kMaximumContent);
}

// A new entry as the write screen and the entry page send it.
bool isFitRecord(const QJsonObject& record)
{
    return ValueForms::isId(textOf(record, "user_id"))
           && ValueForms::isWholeIn(textOf(record, "measurement_id"), 0, std::numeric_limits<qint64>::max())
           && ValueForms::isWholeIn(textOf(record, "mood_type"), 1, 10)
           && ValueForms::isWholeIn(textOf(record, "weather_type"), 1, 8) && isFitContent(textOf(record, "content"))
           && ValueForms::isMoment(textOf(record, "local_created_at"));
}

QJsonObject entryOf(const QVariantMap& row)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("diary_id"), QString::number(row.value(QStringLiteral("id")).toLongLong()));
    for (const char* key : {"user_id", "measurement_id", "mood_type", "weather_type", "content", "local_created_at"})
        entry.insert(QString::fromLatin1(key), row.value(QString::fromLatin1(key)).toString());
    return entry;
}
} // namespace

void MoodDiaryRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "POST", QStringLiteral("v5/diaries.json"), &MoodDiaryRoutes::upload);
    route(routes, "POST", QStringLiteral("v5/diaries/update_diary.json"), &MoodDiaryRoutes::update);
    route(routes, "PUT", QStringLiteral("v5/diaries/delete.json"), &MoodDiaryRoutes::remove);
    route(routes, "PUT", QStringLiteral("v5/diaries/list.json"), &MoodDiaryRoutes::list);
    route(routes, "PUT", QStringLiteral("v5/measurements/single.json"), &MoodDiaryRoutes::singleMeasurement);
    routes.add("GET", QStringLiteral("/telematics/v3/weather"), [this](const ApiRequest& request) { return weather(request); });
}

MoodDiaryRoutes::DiariesRequest MoodDiaryRoutes::diariesRequest(const ApiRequest& request) const
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return {0, {}, session.refusal};
    if (std::optional<ApiReply> refusal = missing(request, {QStringLiteral("json")}))
        return {session.accountId, {}, refusal};
    const std::optional<QJsonArray> diaries = diariesOf(request);
    if (!diaries)
        return {session.accountId, {}, ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed)};
    return {session.accountId, *diaries, std::nullopt};
}

ApiReply MoodDiaryRoutes::upload(const ApiRequest& request)
{
    const DiariesRequest asked = diariesRequest(request);
    if (asked.refusal)
        return *asked.refusal;
    const QJsonArray& diaries = asked.diaries;
    const AccountRecords accounts(m_context);
    for (const QJsonValue& value : diaries) {
        const QJsonObject record = value.toObject();
        if (!isFitRecord(record))
            return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
        if (!accounts.belongsToAccount(asked.accountId, textOf(record, "user_id").toLongLong()))
            return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    }
    QJsonArray ids;
    const bool stored = m_context.database.transaction([&] {
        for (const QJsonValue& value : diaries) {
            const QJsonObject record = value.toObject();
            if (!m_context.database.execute(
                    QStringLiteral("INSERT INTO diaries (user_id, account_id, measurement_id, mood_type, weather_type, content,"
                                   " local_created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {textOf(record, "user_id").toLongLong(), asked.accountId, textOf(record, "measurement_id"),
                     textOf(record, "mood_type"), textOf(record, "weather_type"), textOf(record, "content"),
                     textOf(record, "local_created_at")}))
                return false;
            ids.append(m_context.database.lastInsertId());
        }
        return true;
    });
    if (!stored)
        return failed();
    return ApiReply::success(QJsonObject{{QStringLiteral("diary_ids"), ids}});
}

ApiReply MoodDiaryRoutes::update(const ApiRequest& request)
{
    const DiariesRequest asked = diariesRequest(request);
    if (asked.refusal)
        return *asked.refusal;
    const QJsonArray& diaries = asked.diaries;
    const AccountRecords accounts(m_context);
    for (const QJsonValue& value : diaries) {
        const QJsonObject record = value.toObject();
        if (!isFitContent(textOf(record, "content")))
            return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
        const QVariantMap row = m_context.database.row(QStringLiteral("SELECT user_id FROM diaries WHERE id = ?"),
                                                       {textOf(record, "diary_id").toLongLong()});
        if (row.isEmpty())
            return noSuchDiary();
        if (!accounts.belongsToAccount(asked.accountId, row.value(QStringLiteral("user_id")).toLongLong()))
            return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    }
    const bool stored = m_context.database.transaction([&] {
        for (const QJsonValue& value : diaries) {
            const QJsonObject record = value.toObject();
            if (!m_context.database.execute(QStringLiteral("UPDATE diaries SET content = ? WHERE id = ?"),
                                            {textOf(record, "content"), textOf(record, "diary_id").toLongLong()}))
                return false;
        }
        return true;
    });
    return stored ? ApiReply::success(QJsonObject()) : failed();
}

ApiReply MoodDiaryRoutes::remove(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (std::optional<ApiReply> refusal = missing(request, {QStringLiteral("diary_id")}))
        return *refusal;
    const qint64 id = request.value(QStringLiteral("diary_id")).toLongLong();
    const QVariantMap row = m_context.database.row(QStringLiteral("SELECT user_id FROM diaries WHERE id = ?"), {id});
    if (row.isEmpty())
        return noSuchDiary();
    if (!AccountRecords(m_context).belongsToAccount(session.accountId, row.value(QStringLiteral("user_id")).toLongLong()))
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    if (!m_context.database.execute(QStringLiteral("DELETE FROM diaries WHERE id = ?"), {id}))
        return failed();
    return ApiReply::success(QJsonObject());
}

ApiReply MoodDiaryRoutes::list(const ApiRequest& request)
{
    const AccountUser user = requireAccountUser(request);
    if (user.refusal)
        return *user.refusal;
    QJsonArray diaries;
    const QList<QVariantMap> rows = m_context.database.rows(
        QStringLiteral("SELECT * FROM diaries WHERE user_id = ? ORDER BY local_created_at DESC, id DESC"), {user.userId});
    for (const QVariantMap& row : rows)
        diaries.append(entryOf(row));
    return ApiReply::success(QJsonObject{{QStringLiteral("diaries"), diaries}});
}

ApiReply MoodDiaryRoutes::singleMeasurement(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (std::optional<ApiReply> refusal = missing(request, {QStringLiteral("measurement_id")}))
        return *refusal;
    const QVariantMap row = m_context.database.row(QStringLiteral("SELECT user_id, entry FROM measurements WHERE id = ?"),
                                                   {request.value(QStringLiteral("measurement_id")).toLongLong()});
    const qint64 owner = row.value(QStringLiteral("user_id")).toLongLong();
    // A measurement the account may not read is answered like one that does not exist.
    if (row.isEmpty() || !AccessRules(m_context.database).mayReadMeasurements(session.accountId, owner))
        return ApiReply::success(QJsonObject{{QStringLiteral("measurements"), QStringLiteral("没有该测量数据")}});
    QJsonObject measurement = QJsonDocument::fromJson(row.value(QStringLiteral("entry")).toByteArray()).object();
    // What the entry was uploaded without comes from the person's profile.
    const QVariantMap profile = m_context.database.row(
        QStringLiteral("SELECT gender, birthday, height, waistline, hip, category_type FROM profiles WHERE user_id = ?"), {owner});
    for (auto it = profile.cbegin(); it != profile.cend(); ++it) {
        if (!measurement.contains(it.key()))
            measurement.insert(it.key(), it.value().toString());
    }
    for (const char* key : {"weight", "bmi", "bodyfat", "muscle", "visfat", "bmr", "water", "bone", "bodyage", "subfat",
                            "scale_type", "resistance", "second_resistance", "body_shape", "fat_free_weight", "protein",
                            "sinew", "score", "gender", "birthday", "height", "waistline", "hip", "category_type"}) {
        if (!measurement.contains(QString::fromLatin1(key)))
            measurement.insert(QString::fromLatin1(key), QStringLiteral("0"));
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("measurements"), measurement}});
}

ApiReply MoodDiaryRoutes::weather(const ApiRequest& request)
{
    static const QRegularExpression key(QStringLiteral("^[0-9a-fA-F]{32}$"));
    static const QRegularExpression place(QStringLiteral("^-?\\d{1,3}\\.\\d+,-?\\d{1,2}\\.\\d+$"));
    if (!key.match(request.value(QStringLiteral("ak"))).hasMatch() || !place.match(request.value(QStringLiteral("location"))).hasMatch()
        || request.value(QStringLiteral("output")) != QLatin1String("json"))
        return ApiReply::raw(200, "application/json", R"({"error":-3,"status":"参数错误"})");
    const QJsonObject day{{QStringLiteral("date"), QStringLiteral("今天")}, {QStringLiteral("weather"), weatherText}};
    const QJsonObject place0{{QStringLiteral("currentCity"), QStringLiteral("本地")},
                             {QStringLiteral("weather_data"), QJsonArray{day}}};
    const QJsonObject reply{{QStringLiteral("error"), 0},
                            {QStringLiteral("status"), QStringLiteral("success")},
                            {QStringLiteral("results"), QJsonArray{place0}}};
    return ApiReply::raw(200, "application/json", QJsonDocument(reply).toJson(QJsonDocument::Compact));
}
