#include "MeasurementRoutes.h"

#include "AnswerFile.h"
#include "JsonText.h"
#include "ValueForms.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString kUserIdKey = QStringLiteral("user_id");
const QString kWhen = QStringLiteral("local_updated_at");
const QString kWeight = QStringLiteral("weight");
const QString kBodyFat = QStringLiteral("bodyfat");
const QString kUuid = QStringLiteral("uuid");

// A history is written to its file in pieces of about this size, and is at most so long (some
// eight hundred thousand weighings): a longer one is a fault, never a disk filled.
constexpr qsizetype kHistoryPieceBytes = 64 * 1024;
constexpr qint64 kLongestHistoryBytes = 256 * 1024 * 1024;

// The largest whole number a JSON number holds exactly (2^53).
constexpr double kLargestWholeNumber = 9007199254740992.0;

QString entryText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return QString();
}

} // namespace

void MeasurementRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "POST", QStringLiteral("v5/measurements/synchronize.json"), &MeasurementRoutes::synchronize);
    // Room for the rows of a long time offline; reading more would hold every other client up.
    routes.limitBody("POST", QStringLiteral("/api/v5/measurements/synchronize.json"), uploadBodyBytes);
    route(routes, "GET", QStringLiteral("v5/measurements.json"), &MeasurementRoutes::download);
}

QJsonObject MeasurementRoutes::measurementJson(const QVariantMap& row)
{
    QJsonObject json = QJsonDocument::fromJson(row.value(QStringLiteral("entry")).toByteArray()).object();
    json.remove(QStringLiteral("id"));  // the phone's own row id means nothing here
    json.insert(QStringLiteral("data_id"), row.value(QStringLiteral("id")).toLongLong());
    json.insert(kUserIdKey, row.value(kUserIdKey).toLongLong());
    json.insert(kWhen, row.value(kWhen).toString());
    return json;
}

QJsonObject MeasurementRoutes::ranking(const QJsonObject& measurement)
{
    // The share of measured users whose body fat is not below this user's, himself included: a
    // lone user or the leanest is at 100 %, and no ranked upload reads as "none known" (0).
    const QVariantMap counts = m_context.database.row(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM rankings) AS total, "
                       "(SELECT COUNT(*) FROM rankings WHERE bodyfat >= "
                       " COALESCE((SELECT bodyfat FROM rankings WHERE user_id = ?), ?)) AS behind"),
        {measurement.value(kUserIdKey).toVariant().toLongLong(), entryText(measurement.value(kBodyFat)).toDouble()});
    return QJsonObject{{QStringLiteral("left_nums"), counts.value(QStringLiteral("behind")).toLongLong()},
                       {QStringLiteral("total_nums"), counts.value(QStringLiteral("total")).toLongLong()}};
}

std::optional<ApiReply> MeasurementRoutes::entryRefusal(const QJsonValue& item) const
{
    const QJsonObject entry = item.toObject();
    if (!item.isObject())
        return ApiReply::malformed();
    for (const QString& key : {kWhen, kWeight, kBodyFat}) {
        if (entryText(entry.value(key)).isEmpty()) {
            m_context.log.line(QStringLiteral("  refused: an entry without \"%1\"").arg(key));
            return ApiReply::refusal(ApiReply::MissingField, RefusalText::missingField);
        }
    }
    // As the phone writes them: a weight a scale can show, a rate in percent, the phone's clock
    // to the second, a person's id.
    const auto misfit = [&](const QString& key, bool fits) {
        if (!fits)
            m_context.log.line(QStringLiteral("  refused: an entry's \"%1\" in no form the phone sends").arg(key));
        return !fits;
    };
    if (misfit(kWeight, ValueForms::isDecimalIn(entryText(entry.value(kWeight)), 0.1, ValueForms::heaviestWeight))
        || misfit(kBodyFat, ValueForms::isDecimalIn(entryText(entry.value(kBodyFat)), 0, 100))
        || misfit(kWhen, ValueForms::isMoment(entryText(entry.value(kWhen))))
        || misfit(kUserIdKey, ValueForms::isId(entryText(entry.value(kUserIdKey)))))
        return ApiReply::malformed();
    // Every other value is a scale's reading or a word of the phone: one short line, the row's own
    // number, or null for a value the phone's record lacks. Nothing deeper is ever sent.
    const auto sentByThePhone = [](const QJsonValue& value) {
        if (value.isString())
            return ValueForms::isLineOfText(value.toString(), ValueForms::lineLimit);
        if (value.isDouble())
            return std::abs(value.toDouble()) <= kLargestWholeNumber;
        return value.isNull();
    };
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (misfit(it.key(), ValueForms::isLineOfText(it.key(), ValueForms::lineLimit) && sentByThePhone(*it)))
            return ApiReply::malformed();
    }
    return std::nullopt;
}

std::optional<ApiReply> MeasurementRoutes::rowRefusal(qint64 accountId, const QJsonObject& entry) const
{
    const qint64 userId = entryText(entry.value(kUserIdKey)).toLongLong();
    // A member deleted since the weighing: the row can never be stored, and it must not hold
    // back the rows sent with it.
    if (m_records.userRow(userId).isEmpty())
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    const QString uuid = entryText(entry.value(kUuid));
    if (!uuid.isEmpty()
        && !m_context.database
                .row(QStringLiteral("SELECT id FROM measurements WHERE uuid = ? AND account_id <> ?"), {uuid, accountId})
                .isEmpty())
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::measurementTaken);
    return std::nullopt;
}

ApiReply MeasurementRoutes::synchronize(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("json")}))
        return *refusal;
    const QJsonDocument document = QJsonDocument::fromJson(request.value(QStringLiteral("json")).toUtf8());
    const QJsonValue list = document.object().value(QStringLiteral("measurements"));
    if (!document.isObject() || !list.isArray() || list.toArray().isEmpty())
        return ApiReply::malformed();

    // One upload stores at most so many rows, in the order sent (the phone sends its oldest
    // first); the rest are answered as not stored, "data_id" 0, and come again with its next.
    const QJsonArray items = list.toArray();
    const qsizetype kept = std::min<qsizetype>(items.size(), m_context.bounds.maxUploadRows);
    QList<QJsonObject> entries;
    for (const QJsonValue& item : items) {
        if (entries.size() >= kept) {
            entries.append(item.toObject());
            continue;
        }
        if (auto refusal = entryRefusal(item))
            return *refusal;
        const QJsonObject entry = item.toObject();
        const qint64 userId = entryText(entry.value(kUserIdKey)).toLongLong();
        // Another account's person is never written, whatever else the upload holds.
        if (!m_records.userRow(userId).isEmpty() && !m_access.mayWeigh(session.accountId, userId))
            return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
        entries.append(entry);
    }

    // One answer per entry, in upload order: a stored row's id, or 0 for a row refused alone.
    QList<qint64> ids;
    std::optional<ApiReply> lastRefusal;
    const bool stored = m_context.database.transaction([&] {
        for (const QJsonObject& entry : entries) {
            if (ids.size() >= kept) {
                ids.append(0);
                continue;
            }
            if (auto refusal = rowRefusal(session.accountId, entry)) {
                lastRefusal = refusal;
                ids.append(0);
                continue;
            }
            const QString uuid = entryText(entry.value(kUuid));
            if (!uuid.isEmpty()) {
                const QVariantMap known = m_context.database.row(
                    QStringLiteral("SELECT id FROM measurements WHERE uuid = ? AND account_id = ?"), {uuid, session.accountId});
                if (!known.isEmpty()) {
                    ids.append(known.value(QStringLiteral("id")).toLongLong());
                    continue;
                }
            }
            if (!m_context.database.execute(
                    QStringLiteral("INSERT INTO measurements (user_id, account_id, uuid, local_updated_at, entry) VALUES (?, ?, ?, ?, ?)"),
                    {entryText(entry.value(kUserIdKey)).toLongLong(), session.accountId, uuid.isEmpty() ? QVariant() : QVariant(uuid),
                     entryText(entry.value(kWhen)), QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact))}))
                return false;
            ids.append(m_context.database.lastInsertId());
            // The newest measurement of each user is the one that ranks.
            if (!m_context.database.execute(
                    QStringLiteral("INSERT OR REPLACE INTO rankings (user_id, bodyfat) "
                                   "SELECT user_id, CAST(json_extract(entry, '$.bodyfat') AS REAL) FROM measurements "
                                   "WHERE user_id = ? ORDER BY local_updated_at DESC, id DESC LIMIT 1"),
                    {entryText(entry.value(kUserIdKey)).toLongLong()}))
                return false;
        }
        return true;
    });
    if (!stored)
        return failed();
    if (lastRefusal && !std::any_of(ids.cbegin(), ids.cend(), [](qint64 id) { return id > 0; }))
        return *lastRefusal;

    QJsonArray answered;
    for (int i = 0; i < ids.size(); ++i) {
        if (ids.at(i) == 0) {
            const QJsonObject& entry = entries.at(i);
            answered.append(QJsonObject{{QStringLiteral("measurement"),
                                         QJsonObject{{QStringLiteral("data_id"), 0},
                                                     {kUserIdKey, entryText(entry.value(kUserIdKey)).toLongLong()},
                                                     {kWhen, entryText(entry.value(kWhen))}}}});
            continue;
        }
        QJsonObject measurement = measurementJson(
            m_context.database.row(QStringLiteral("SELECT * FROM measurements WHERE id = ?"), {ids.at(i)}));
        if (i == 0) {
            const QJsonObject rank = ranking(measurement);
            for (auto it = rank.begin(); it != rank.end(); ++it)
                measurement.insert(it.key(), it.value());
        }
        answered.append(QJsonObject{{QStringLiteral("measurement"), measurement}});
    }
    const auto refused = std::count(ids.cbegin(), ids.cend(), 0);
    m_context.log.line(QStringLiteral("  account %1 uploaded %2 measurement(s)%3")
                           .arg(session.accountId)
                           .arg(ids.size() - refused)
                           .arg(refused ? QStringLiteral(", refused %1").arg(refused) : QString()));
    return ApiReply::success(QJsonObject{{QStringLiteral("measurements"), answered}});
}

ApiReply MeasurementRoutes::download(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    const qint64 userId = asked.userId;

    if (request.value(QStringLiteral("last")) == QLatin1String("1")) {
        const QVariantMap newest = m_context.database.row(
            QStringLiteral("SELECT * FROM measurements WHERE user_id = ? ORDER BY local_updated_at DESC, id DESC LIMIT 1"),
            {userId});
        if (newest.isEmpty())
            return ApiReply::success(QJsonObject{{QStringLiteral("measurements"), QJsonValue(QJsonValue::Null)}});
        // The user's place among everyone's newest body fat stands beside the measurement.
        const QJsonObject measurement = measurementJson(newest);
        QJsonObject data = ranking(measurement);
        data.insert(QStringLiteral("measurements"), measurement);
        return ApiReply::success(data);
    }
    // "local_updated_at" from the current client, "check_start_date" from the older form.
    QString since = request.value(kWhen);
    if (since.isEmpty())
        since = request.text(QStringLiteral("check_start_date"));
    // Newest first, as the phone's chart series take the list: of a day's weighings the newest
    // comes first and stands for the day, as it does in the history. Years of weighings are a
    // long answer: read beside the others, and written to a file row by row as they are read, so
    // that neither its reading nor a client that is slow to take it holds it in memory.
    const QString folder = m_context.database.folder();
    return ApiReply::readLater([userId, since, folder](DevServerDatabase& database) {
        // The count goes before the rows: both are read from one state of the file.
        DevServerDatabase::ReadTransaction oneState(database);
        const QVariantList asked{userId, since};
        const QVariantMap counted = database.row(
            QStringLiteral("SELECT COUNT(*) AS n FROM measurements WHERE user_id = ? AND local_updated_at > ?"), asked);
        if (counted.isEmpty())
            throw std::runtime_error("the history could not be counted: " + database.lastError().toStdString());
        QString error;
        const std::shared_ptr<AnswerFile> file = AnswerFile::create(folder, kLongestHistoryBytes, &error);
        if (!file)
            throw std::runtime_error(error.toStdString());
        const auto put = [&file](QByteArrayView bytes) {
            if (!file->append(bytes))
                throw std::runtime_error("the history did not fit in its file");
        };
        // The same bytes as the envelope of {"data_nums", "measurements"} written whole.
        const auto [before, after] = ApiReply::successEnvelope();
        put(before);
        JsonText text;
        text.beginObject();
        text.field("data_nums", counted.value(QStringLiteral("n")).toLongLong());
        text.key("measurements");
        text.beginArray();
        SqliteResultSet rows = database.query(
            QStringLiteral("SELECT * FROM measurements WHERE user_id = ? AND local_updated_at > ? "
                           "ORDER BY local_updated_at DESC, id DESC"),
            asked);
        while (rows.next()) {
            text.beginObject();
            text.key("measurement");
            text.json(QJsonDocument(measurementJson(rows.resultDictionary())).toJson(QJsonDocument::Compact));
            text.endObject();
            if (text.written().size() >= kHistoryPieceBytes) {
                put(text.written());
                text.forgetWritten();
            }
        }
        if (rows.failed())
            throw std::runtime_error("the history could not be read: " + database.lastError().toStdString());
        text.endArray();
        text.endObject();
        put(text.written());
        put(after);
        return ApiReply::writtenTo(file);
    });
}
