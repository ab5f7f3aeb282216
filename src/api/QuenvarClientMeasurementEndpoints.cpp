// Measurement endpoints of the shared client: the bulk upload, the downloads and the history.
#include "api/QuenvarClient.h"

#include "api/EndpointRefusal.h"
#include "api/MeasurementEntryFields.h"
#include "api/MeasurementUploadAnswer.h"
#include "api/MeasurementUploadEntry.h"
#include "api/MeasurementUploadIdentifiers.h"
#include "api/RequestParameters.h"
#include "api/StoredAccountState.h"
#include "api/StoredSessionKey.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/MeasurementRow.h"
#include "store/QuenvarDB.h"

#include <QFile>

namespace {

using RequestParameters::sessionKeyName;
using RequestParameters::copyWhenPresent;

// A value as its "%@" text, so 1 and "1" read alike.
bool textIs(const QVariant& value, QLatin1String text)
{
    return value.isValid() && NumberText::describe(value) == text;
}

bool isPresent(const QVariant& value)
{
    return value.isValid() && !NullMarker::is(value) && !NumberText::describe(value).isEmpty();
}

// The upload's identifiers could not be kept on the disk: the request stays home, and the
// rows wait for the next resend.
QString identifiersNotKeptText() { return QStringLiteral("保存失败！"); }

} // namespace

QString QuenvarClient::qqAppId()
{
    return AppSettings::value(QStringLiteral("qq-app-id"), QStringLiteral("QUENVAR_QQ_APP_ID"),
                              QStringLiteral("8420375962"));
}

void QuenvarClient::Upload_MeasurementData(QVariantList& records, ClientCompletionBlock block)
{
    for (const QVariant& record : records) {
        const QString missing = MeasurementUploadEntry::missingKey(record.toMap());
        if (!missing.isNull()) {
            EndpointRefusal::refuse(block, QStringLiteral("测量数据不完整，无法上传！"));
            return;
        }
    }

    QStringList keys;
    keys.reserve(records.size());
    for (const QVariant& record : records)
        keys.append(MeasurementUploadIdentifiers::recordKey(record.toMap()));
    const QStringList identifiers = MeasurementUploadIdentifiers::identifiersForKeys(keys, [this] { return getUUID(); });
    if (identifiers.size() != keys.size()) {
        EndpointRefusal::refuse(block, identifiersNotKeptText());
        return;
    }
    for (int i = 0; i < records.size(); ++i)
        records[i] = MeasurementUploadEntry::fromRecord(records.at(i).toMap(), identifiers.at(i));
    postMeasurementEntries(records, keys, std::move(block));
}

void QuenvarClient::Upload_MeasurementData(const MeasurementRows& rows, QVariantList& entries,
                                           ClientCompletionBlock block)
{
    // A row has every column: nothing to refuse.
    QStringList keys;
    keys.reserve(qsizetype(rows.size()));
    for (const MeasurementRow& row : rows)
        keys.append(MeasurementUploadIdentifiers::recordKey(row));
    const QStringList identifiers = MeasurementUploadIdentifiers::identifiersForKeys(keys, [this] { return getUUID(); });
    entries.clear();
    if (identifiers.size() != keys.size()) {
        EndpointRefusal::refuse(block, identifiersNotKeptText());
        return;
    }
    entries.reserve(qsizetype(rows.size()));
    for (const MeasurementRow& row : rows)
        entries.append(MeasurementUploadEntry::fromRow(row, identifiers.at(entries.size())));
    postMeasurementEntries(entries, keys, std::move(block));
}

void QuenvarClient::postMeasurementEntries(const QVariantList& entries, const QStringList& keys,
                                           ClientCompletionBlock block)
{
    QVariantMap request;
    StoredSessionKey::writeInto(request);
    const QVariantMap qq = StoredAccountState::qqLoginInformation();
    if (!qq.isEmpty()) {
        copyWhenPresent(qq, QStringLiteral("saveQQLoginAccessToken"), request, QStringLiteral("access_token"));
        copyWhenPresent(qq, QStringLiteral("saveQQLoginOpenId"), request, QStringLiteral("openid"));
        request.insert(QStringLiteral("oauth_consumer_key"), QuenvarClient::qqAppId());
    }
    const QString json = ToJson(QVariantMap{{QStringLiteral("measurements"), entries}});
    if (!json.isNull())
        request.insert(QStringLiteral("json"), json);

    postWithUrl(QStringLiteral("v5/measurements/synchronize.json"), request,
                [keys, entries, block = std::move(block)](const QVariant& result, const std::optional<ClientError>& error) {
                    // The caller commits the server's ids to the disk first: an app ended in
                    // between sends the rows again under the same identifiers, and the server
                    // knows them.
                    if (block)
                        block(result, error);
                    // Only the rows the caller kept as sent: any other goes again, and must name
                    // the same measurement.
                    if (!error) {
                        const MeasurementUploadAnswer answer(entries, result);
                        QStringList withServerIds;
                        for (int i : answer.stored())
                            withServerIds.append(keys.at(i));
                        MeasurementUploadIdentifiers::forgetKeys(withServerIds);
                    }
                });
}

std::shared_ptr<RequestTask> QuenvarClient::GetMeasurement(const QVariantMap& params, ClientCompletionBlock block)
{
    const QVariant serverId = StoredAccountState::currentUser().value(QStringLiteral("serverID"));
    if (!isPresent(serverId))
        return EndpointRefusal::refuseTask(block, QStringLiteral("请先登录！"));
    const bool last = textIs(params.value(QStringLiteral("last")), QLatin1String("1"));
    const QString sinceKey = QStringLiteral("local_updated_at");
    if (!last && !params.contains(sinceKey))
        return EndpointRefusal::refuseTask(block, QStringLiteral("下载测量数据的条件不完整！"));

    QVariantMap request;
    copyWhenPresent(params, sessionKeyName, request, sessionKeyName);
    request.insert(QStringLiteral("user_id"), serverId);
    if (last)
        request.insert(QStringLiteral("last"), QStringLiteral("1"));
    else if (!textIs(params.value(sinceKey), QLatin1String("0")))
        request.insert(sinceKey, params.value(sinceKey));
    request.insert(QStringLiteral("new_revision"), QStringLiteral("iphone"));
    return getWithUrl(QStringLiteral("v5/measurements.json"), request, std::move(block));
}

std::shared_ptr<RequestTask> QuenvarClient::ValidHistoryMeasurement(const QVariantMap& params,
                                                                    ClientCompletionBlock block)
{
    QVariantMap request = params;
    return getWithUrl(QStringLiteral("v5/measurements/get_history_dates.json"), request, std::move(block));
}

std::shared_ptr<RequestTask> QuenvarClient::GetHistoryMeasurementNew(const QVariantMap& params,
                                                                     ClientCompletionBlock block)
{
    QVariantMap request = params;
    return getWithUrl(QStringLiteral("v5/measurements/histories.json"), request, std::move(block));
}

void QuenvarClient::DeleteHistory(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request = params;
    putWithUrl(QStringLiteral("v5/measurements/delete_history.json"), request, std::move(block));
}

void QuenvarClient::getSingleMeasurementData(QVariantMap& params, ClientCompletionBlock block)
{
    StoredSessionKey::writeInto(params);
    putWithUrl(QStringLiteral("v5/measurements/single.json"), params, std::move(block));
}

void QuenvarClient::NEW_Upload_MeasurementData(const QVariantMap& record, ClientCompletionBlock block)
{
    const QStringList identifiers = MeasurementUploadIdentifiers::identifiersFor({record}, [this] { return getUUID(); });
    if (identifiers.isEmpty()) {
        EndpointRefusal::refuse(block, identifiersNotKeptText());
        return;
    }
    QVariantMap entry;
    for (const auto& [entryKey, recordKey] : MeasurementEntryFields::singleUpload())
        entry.insert(entryKey, QuenvarDB::valueToString(record.value(recordKey)));
    entry.insert(QStringLiteral("uuid"), identifiers.first());

    QVariantMap request;
    const QString json = ToJson(QVariantMap{{QStringLiteral("measurements"), QVariantList{entry}}});
    if (!json.isNull())
        request.insert(QStringLiteral("json"), json);
    StoredSessionKey::writeInto(request);
    postWithUrl(QStringLiteral("v5/measurements/synchronize.json"), request,
                [record, entry, block](const QVariant& result, const std::optional<ClientError>& error) {
                    // As above: the caller commits the server's id before the identifier goes.
                    if (block)
                        block(result, error);
                    if (!error && !MeasurementUploadAnswer({entry}, result).stored().isEmpty())
                        MeasurementUploadIdentifiers::forget({record});
                });
}

void QuenvarClient::NEW_GetMeasurement(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request;
    copyWhenPresent(params, sessionKeyName, request, sessionKeyName);
    copyWhenPresent(params, QStringLiteral("serverID"), request, QStringLiteral("user_id"));
    const QVariant since = params.value(QStringLiteral("local_updated_at"));
    if (textIs(params.value(QStringLiteral("last")), QLatin1String("1")))
        request.insert(QStringLiteral("last"), QStringLiteral("1"));
    else if (since.isValid() && !textIs(since, QLatin1String("0")))
        request.insert(QStringLiteral("check_start_date"), since);
    getWithUrl(QStringLiteral("v5/measurements.json"), request, std::move(block));
}

std::shared_ptr<RequestTask> QuenvarClient::GetHistoryMeasurement(const QVariantMap& params,
                                                                  ClientCompletionBlock block)
{
    QVariantMap request;
    copyWhenPresent(params, sessionKeyName, request, sessionKeyName);
    copyWhenPresent(params, QStringLiteral("serverID"), request, QStringLiteral("user_id"));
    copyWhenPresent(params, QStringLiteral("date"), request, QStringLiteral("current_date"));
    return getWithUrl(QStringLiteral("v5/measurements/history.json"), request, std::move(block));
}

QVariantMap QuenvarClient::getParmasWithUserInfo(const QVariantMap& visitor, const QVariantMap& measurement,
                                                 const QString& email)
{
    QVariantMap request;
    request.insert(QStringLiteral("sex"), QuenvarDB::valueToString(visitor.value(QStringLiteral("gender"))));
    request.insert(QStringLiteral("age"),
                   NumberText::integer(QuenvarDB::ageByTime(visitor.value(QStringLiteral("birthday")).toString())));
    request.insert(QStringLiteral("height"), QuenvarDB::valueToString(visitor.value(QStringLiteral("height"))));
    // Centimetres and kilograms, the only units the app measures in.
    request.insert(QStringLiteral("heightUnit"), QStringLiteral("1"));
    request.insert(QStringLiteral("weightUnit"), QStringLiteral("1"));
    static const QStringList values = {QStringLiteral("weight"), QStringLiteral("bmi"),    QStringLiteral("bodyfat"),
                                       QStringLiteral("muscle"), QStringLiteral("visfat"), QStringLiteral("bmr"),
                                       QStringLiteral("water"),  QStringLiteral("bone"),   QStringLiteral("bodyage"),
                                       QStringLiteral("subfat")};
    for (const QString& key : values)
        request.insert(key, QuenvarDB::valueToString(measurement.value(key)));
    request.insert(QStringLiteral("email"), email);

    QFile scoreFile(AppHome::documentFilePath(QStringLiteral("scoreForReportViewController")));
    const QString scoreText = scoreFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(scoreFile.readAll()) : QString();
    request.insert(QStringLiteral("score"), NumberText::oneDecimal(NumberText::doubleValue(scoreText)));
    return request;
}

void QuenvarClient::sendReportToVisitorWithUserInfo(const QVariantMap& visitor, const QVariantMap& measurement,
                                                    const QString& email, ClientCompletionBlock block)
{
    QVariantMap request = getParmasWithUserInfo(visitor, measurement, email);
    putWithUrl(QStringLiteral("v5/users/set_visit_datas"), request, std::move(block));
}
