#include "api/QuenvarClient.h"

#include "api/QQIdentityProof.h"

#include "api/ApiLog.h"
#include "api/DeviceIdentity.h"
#include "api/DeviceTokens.h"
#include "api/FormWriter.h"
#include "api/EndpointRefusal.h"
#include "api/HeadImageFile.h"
#include "api/OldStyleStringDecoder.h"
#include "api/PublicParameters.h"
#include "api/ReplyEnvelope.h"
#include "api/SessionEnd.h"
#include "api/TransportSecurity.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Reachability.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>

#include <cmath>

namespace {

// A request that did not go through is logged with where it went and the server's or the
// transport's code: never its parameters (a query may carry the session key) nor the answer.
HttpSession::AcceptedHandler loggingRefusals(const QString& path, HttpSession::AcceptedHandler onReply)
{
    return [where = QUrl(path).path(), onReply = std::move(onReply)](const JsonReplyReader::Reply& reply) {
        if (reply.httpStatus != 200) {
            qCInfo(lcApi).noquote() << where << "answered with HTTP status" << reply.httpStatus;
        } else if (const ReplyEnvelope envelope(reply.body); !envelope.isSuccess()) {
            qCInfo(lcApi).noquote() << where << "refused with code" << envelope.status().code;
        }
        if (onReply)
            onReply(reply);
    };
}

HttpSession::FailureHandler loggingFailures(const QString& path, HttpSession::FailureHandler onFailure)
{
    return [where = QUrl(path).path(), onFailure = std::move(onFailure)](const ClientError& error) {
        // A request the app itself cancelled did not fail.
        if (error.domain() != ClientError::networkErrorDomain() || error.code() != HttpReply::OperationCanceledError)
            qCInfo(lcApi).noquote() << where << "failed:" << error.domain() << error.code();
        if (onFailure)
            onFailure(error);
    };
}

constexpr qint64 diskCacheBytes = 50 * 1024 * 1024;

HttpRequest makeRequest(const QUrl& url, const QVariantMap& params)
{
    HttpRequest request(url);
    if (TransportSecurity::carriesCredentials(params))
        request.keepInCache = false;
    return request;
}

// A value as the family sign-up sends it: nothing and JSON null become the empty text.
QVariant textOrEmpty(const QVariant& value)
{
    if (!value.isValid() || NullMarker::is(value))
        return QStringLiteral("");
    return value;
}

// The sign-up screens mark a chosen head image with the text "1"; nothing else counts.
bool isFlagOne(const QVariant& flag)
{
    return flag.typeId() == QMetaType::QString && flag.toString() == QLatin1String("1");
}

bool isJsonWritable(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        return true;
    case QMetaType::Double: case QMetaType::Float:
        return std::isfinite(value.toDouble());
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(), isJsonWritable);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.begin(), map.end(), isJsonWritable);
    }
    default:
        return NullMarker::is(value);
    }
}

} // namespace

QuenvarClient::QuenvarClient(const QString& cacheName)
    : m_cacheName(cacheName), m_session(new HttpSession(this))
{
    // A first use on a worker thread still gives a client that lives on the main thread.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
    placeDiskCache();
    AppHome::addResetHandler([this] { placeDiskCache(); });
}

void QuenvarClient::placeDiskCache()
{
    m_session->setDiskCache(AppHome::filePath(QStringLiteral("Caches/") + m_cacheName), diskCacheBytes);
}

QuenvarClient* QuenvarClient::sharedClient()
{
    static QuenvarClient* instance = new QuenvarClient(QStringLiteral("QuenvarClient"));
    return instance;
}

bool QuenvarClient::isReachable()
{
    return Reachability::isReachable();
}

QString QuenvarClient::defaultBaseUrl()
{
    return QStringLiteral("http://127.0.0.1:8080/api/");
}

QUrl QuenvarClient::baseUrl()
{
    QString text = AppSettings::value(QStringLiteral("api"), QStringLiteral("QUENVAR_API_BASE"), defaultBaseUrl());
    // Without the trailing slash every relative path would replace the "api" segment.
    if (!text.endsWith(u'/'))
        text.append(u'/');
    // Every request asks; the address is parsed again only when the setting changed.
    static QMutex parsedMutex;
    static QString parsedText;
    static QUrl parsed;
    QMutexLocker lock(&parsedMutex);
    if (text != parsedText || parsed.isEmpty()) {
        parsed = QUrl(text);
        parsedText = text;
    }
    return parsed;
}

ChangeNotice& QuenvarClient::serverAnswered()
{
    static ChangeNotice* notice = new ChangeNotice;
    return *notice;
}

QString QuenvarClient::replaceUnicode(const QString& message)
{
    if (message.isNull())
        return ReplyEnvelope::networkFailureText();
    // The message quoted in one pass: each "\\u" made "\\U" and each quote escaped.
    QString quoted;
    quoted.reserve(message.size() + message.count(u'"') + 2);
    quoted.append(u'"');
    const qsizetype size = message.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = message.at(i);
        if (c == u'\\' && i + 1 < size && message.at(i + 1) == u'u') {
            quoted.append(u'\\').append(u'U');
            ++i;
        } else if (c == u'"') {
            quoted.append(u'\\').append(u'"');
        } else {
            quoted.append(c);
        }
    }
    quoted.append(u'"');
    QString decoded = OldStyleStringDecoder::decodeQuoted(quoted);
    if (decoded.isNull())
        return QString();
    decoded.replace(QLatin1String("\\r\\n"), QLatin1String("\n"));
    return decoded;
}

std::shared_ptr<RequestTask> QuenvarClient::postWithUrl(const QString& path, QVariantMap& params,
                                                        ClientCompletionBlock block)
{
    return send(Verb::Post, path, params, SuccessResult::DataOrWholeReply, std::move(block));
}

std::shared_ptr<RequestTask> QuenvarClient::getWithUrl(const QString& path, QVariantMap& params,
                                                       ClientCompletionBlock block)
{
    return send(Verb::Get, path, params, SuccessResult::DataOrWholeReply, std::move(block));
}

std::shared_ptr<RequestTask> QuenvarClient::putWithUrl(const QString& path, QVariantMap& params,
                                                       ClientCompletionBlock block)
{
    return send(Verb::Put, path, params, SuccessResult::DataOrWholeReply, std::move(block));
}

std::shared_ptr<RequestTask> QuenvarClient::send(Verb verb, const QString& path, QVariantMap& params,
                                                 SuccessResult success, ClientCompletionBlock block)
{
    // Both outcomes share the caller's completion, which may carry much: it is not copied again.
    const auto shared = std::make_shared<const ClientCompletionBlock>(std::move(block));
    // Known once the public parameters are in, before any reply can come (on a later turn).
    const auto sentKey = std::make_shared<QString>();
    std::shared_ptr<RequestTask> task = sendForm(
        verb, path, params,
        [success, shared, sentKey](const JsonReplyReader::Reply& reply) { deliverEnvelope(reply, success, *shared, *sentKey); },
        failureTo(shared));
    *sentKey = params.value(QStringLiteral("terminal_user_session_key")).toString();
    return task;
}

std::shared_ptr<RequestTask> QuenvarClient::sendForm(Verb verb, const QString& path, QVariantMap& params,
                                                     HttpSession::AcceptedHandler onReply,
                                                     HttpSession::FailureHandler onFailure)
{
    AddPublicParamsForDictionary(params);
    const QByteArray encoded = FormWriter::encode(params);
    QUrl url = TransportSecurity::securedUrl(baseUrl().resolved(QUrl(path)), params);
    if (verb == Verb::Get && !encoded.isEmpty())
        url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    HttpRequest request = makeRequest(url, params);
    switch (verb) {
    case Verb::Get:
        break;
    case Verb::Post:
    case Verb::Put:
        request.verb = verb == Verb::Post ? QByteArrayLiteral("POST") : QByteArrayLiteral("PUT");
        request.setHeader("Content-Type", QByteArrayLiteral("application/x-www-form-urlencoded"));
        request.body = encoded;
        break;
    }
    return m_session->send(std::move(request), loggingRefusals(path, std::move(onReply)),
                           loggingFailures(path, std::move(onFailure)));
}

HttpSession::FailureHandler QuenvarClient::failureTo(std::shared_ptr<const ClientCompletionBlock> block)
{
    return [block = std::move(block)](const ClientError& error) {
        if (*block)
            (*block)(QVariant(), error);
    };
}

std::shared_ptr<RequestTask> QuenvarClient::sendMultipart(const QString& path, QVariantMap& params,
                                                          ClientCompletionBlock block)
{
    sharedClient()->AddPublicParamsForDictionary(params);
    const QUrl url = TransportSecurity::securedUrl(QUrl(baseUrl().toString() + path), params);
    HttpRequest request = makeRequest(url, params);
    request.verb = QByteArrayLiteral("POST");
    request.multipart = true;
    for (const FormWriter::Pair& pair : FormWriter::pairs(params)) {
        request.formParts.append({{{"Content-Disposition", "form-data; name=\"" + pair.name.toUtf8() + '"'}},
                                  FormWriter::textOf(pair.value).toUtf8()});
    }
    // The file is read now; a missing file sends the text parts only. One the disk does not give
    // now sends nothing: without its picture the request would take the user's picture away.
    const FileReading::Result image = HeadImageFile::read();
    if (image.outcome == FileReading::Outcome::UnreadableNow)
        return EndpointRefusal::refuseTask(block, HeadImageFile::unreadableNowText());
    if (image.isRead()) {
        request.formParts.append({{{"Content-Disposition", "form-data; name=\"avatar\"; filename=\""
                                                               + HeadImageFile::fileName().toUtf8() + '"'},
                                   {"Content-Type", HeadImageFile::contentType().toLatin1()}},
                                  image.bytes});
    }

    // A one-off session for this request alone, living on the main thread until it ends.
    auto* session = new HttpSession;
    if (QCoreApplication* app = QCoreApplication::instance(); app && session->thread() != app->thread())
        session->moveToThread(app->thread());
    QPointer<HttpSession> oneOff(session);
    const auto shared = std::make_shared<const ClientCompletionBlock>(std::move(block));
    const QString sentKey = params.value(QStringLiteral("terminal_user_session_key")).toString();
    return session->send(
        std::move(request),
        loggingRefusals(path,
                        [shared, oneOff, sentKey](const JsonReplyReader::Reply& reply) {
                            if (oneOff)
                                oneOff->deleteLater();
                            deliverEnvelope(reply, SuccessResult::DataUnchanged, *shared, sentKey);
                        }),
        loggingFailures(path, [fail = failureTo(shared), oneOff](const ClientError& error) {
            if (oneOff)
                oneOff->deleteLater();
            fail(error);
        }));
}

void QuenvarClient::deliverEnvelope(const JsonReplyReader::Reply& reply, SuccessResult success,
                                    const ClientCompletionBlock& block, const QString& sentKey)
{
    if (!block)
        return;
    if (reply.httpStatus != 200) {
        block(QVariant(), ClientError(ReplyEnvelope::networkFailureText(), 0));
        return;
    }
    const ReplyEnvelope envelope(reply.body);
    QuenvarClient::serverAnswered().post();
    if (!envelope.isSuccess()) {
        if (envelope.status().code == SessionEnd::refusalCode) {
            // The session is over whatever the request was: the app answers it once, in the
            // server's words, before the caller hears of it under the one domain every screen
            // takes for a session's end. A reply to a request of a session since replaced on this
            // phone (a late one, after the user signed in again) ends nothing.
            if (sentKey.isEmpty() || sentKey == PublicParameters::sessionKey())
                SessionEnd::report(envelope.refusalText());
            block(QVariant(), ClientError(SessionKickedMessage, qint64(SessionEnd::refusalCode)));
            return;
        }
        block(QVariant(), ClientError(envelope.refusalText(), 0));
        return;
    }
    if (success == SuccessResult::DataUnchanged)
        block(envelope.data(), std::nullopt);
    else
        block(envelope.hasUsableData() ? envelope.data() : envelope.reply(), std::nullopt);
}

QVariantMap& QuenvarClient::AddPublicParamsForDictionary(QVariantMap& parameters)
{
    PublicParameters::addTo(parameters);
    QQIdentityProof::addTo(parameters);
    return parameters;
}

QVariantList& QuenvarClient::AddPublicParamsForArray(QVariantList& parameters)
{
    parameters.insert(0, QString::fromLatin1(PublicParameters::interfaceRevision));
    parameters.insert(1, QString::fromLatin1(PublicParameters::appRevision));
    parameters.insert(2, QString::fromLatin1(PublicParameters::appId));
    return parameters;
}

QString QuenvarClient::getCurrentDeviceType()
{
    return PublicParameters::modelName(DeviceIdentity::current().machine);
}

QString QuenvarClient::getCurrentLanguage() const
{
    return DeviceIdentity::current().preferredLanguage;
}

QString QuenvarClient::ToJson(const QVariant& object) const
{
    const int type = object.typeId();
    if ((type != QMetaType::QVariantMap && type != QMetaType::QVariantList && type != QMetaType::QStringList)
        || !isJsonWritable(object)) {
        return QString();
    }
    return QString::fromUtf8(Json::serializeIndented(object));
}

QString QuenvarClient::getUUID() const
{
    // The ten draws at once, each scaled to a letter as QRandomGenerator::bounded(26) scales one.
    quint32 draws[10];
    QRandomGenerator::system()->fillRange(draws);
    QString letters(10, Qt::Uninitialized);
    QChar* letter = letters.data();
    for (const quint32 draw : draws)
        *letter++ = QChar(char16_t(u'A' + ((quint64(draw) * 26) >> 32)));
    return letters + NumberText::noDecimals(std::round(Clock::now().toMSecsSinceEpoch() / 1000.0));
}

void QuenvarClient::Register(const QVariantMap& params, ClientCompletionBlock block)
{
    static const QList<QPair<QString, QString>> requestKeys = {
        {QStringLiteral("login"), QStringLiteral("user_name")},
        {QStringLiteral("password"), QStringLiteral("password")},
        {QStringLiteral("account_name"), QStringLiteral("account_name")},
        {QStringLiteral("birthday"), QStringLiteral("birthday")},
        {QStringLiteral("gender"), QStringLiteral("gender")},
        {QStringLiteral("height"), QStringLiteral("height")},
        {QStringLiteral("waistline"), QStringLiteral("waistline")},
        {QStringLiteral("hip"), QStringLiteral("hip")},
        {QStringLiteral("avatar_have_flag"), QStringLiteral("avatar_have_flag")},
    };
    QVariantMap request;
    for (const auto& [requestKey, callerKey] : requestKeys) {
        if (params.contains(callerKey))
            request.insert(requestKey, params.value(callerKey));
    }
    const QString path = QStringLiteral("v5/users/sign_up.json");
    // The phone that made the account keeps the device token the new account's user carries.
    ClientCompletionBlock keeping = [block = std::move(block)](const QVariant& result, const std::optional<ClientError>& error) {
        QVariant data = result;
        if (!error && data.typeId() == QMetaType::QVariantMap) {
            QVariantMap signedUp = data.toMap();
            const QVariant user = signedUp.value(QStringLiteral("user"));
            if (user.typeId() == QMetaType::QVariantMap) {
                signedUp.insert(QStringLiteral("user"), DeviceTokens::keptFrom(user.toMap()));
                data = signedUp;
            }
        }
        if (block)
            block(data, error);
    };
    if (isFlagOne(params.value(QStringLiteral("avatar_have_flag"))))
        sendMultipart(path, request, std::move(keeping));
    else
        postWithUrl(path, request, std::move(keeping));
}

void QuenvarClient::RegisterBToA(const QVariantMap& params, ClientCompletionBlock block)
{
    static const QList<QPair<QString, QString>> requestKeys = {
        {QStringLiteral("login"), QStringLiteral("login")},
        {QStringLiteral("password"), QStringLiteral("password")},
        {QStringLiteral("terminal_user_session_key"), QStringLiteral("terminal_user_session_key")},
        {QStringLiteral("gender"), QStringLiteral("gender")},
        {QStringLiteral("height"), QStringLiteral("height")},
        {QStringLiteral("birthday"), QStringLiteral("birthday")},
        {QStringLiteral("nick_name"), QStringLiteral("nick_name")},
        {QStringLiteral("account_name"), QStringLiteral("account_name")},
        {QStringLiteral("waistline"), QStringLiteral("waistline")},
        {QStringLiteral("hip"), QStringLiteral("hip")},
        {QStringLiteral("user_profile_id"), QStringLiteral("infoServerid")},
        {QStringLiteral("second_user_id"), QStringLiteral("serverID")},
    };
    QVariantMap request;
    for (const auto& [requestKey, callerKey] : requestKeys)
        request.insert(requestKey, textOrEmpty(params.value(callerKey)));
    if (params.contains(QStringLiteral("avatar_have_flag")))
        request.insert(QStringLiteral("avatar_have_flag"), params.value(QStringLiteral("avatar_have_flag")));
    request.insert(QStringLiteral("avatar"), QStringLiteral(""));

    const HeadImageFile::Content image = HeadImageFile::content();
    if (image == HeadImageFile::Content::UnreadableNow)
        EndpointRefusal::refuse(block, HeadImageFile::unreadableNowText());
    else if (image == HeadImageFile::Content::Image)
        sendMultipart(QStringLiteral("v5/users/second_user_sign_up.json"), request, std::move(block));
    else
        postWithUrl(QStringLiteral("v5/users/second_user_sign_up"), request, std::move(block));
}

void QuenvarClient::Load(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request;
    const QList<QPair<QString, QString>> requestKeys = {
        {QStringLiteral("login"), QStringLiteral("user_name")},
        {QStringLiteral("password"), QStringLiteral("password")},
        {QStringLiteral("qq_openid"), QStringLiteral("qq_openid")},
    };
    for (const auto& [requestKey, callerKey] : requestKeys) {
        if (params.contains(callerKey))
            request.insert(requestKey, params.value(callerKey));
    }
    const QVariant openidFlag = params.value(QStringLiteral("openid_flag"));
    if (openidFlag.isValid() && NumberText::intValue(openidFlag) == -1)
        request.insert(QStringLiteral("openid_flag"), openidFlag);
    // A phone that signed in to the login before says so.
    if (request.contains(QStringLiteral("login")))
        DeviceTokens::addTo(request, request.value(QStringLiteral("login")).toString());

    sendForm(
        Verb::Post, QStringLiteral("v5/users/sign_in.json"), request,
        [block](const JsonReplyReader::Reply& reply) {
            if (!block)
                return;
            if (reply.httpStatus != 200) {
                block(QVariant(), ClientError(ReplyEnvelope::networkFailureText(), 0));
                return;
            }
            const ReplyEnvelope envelope(reply.body);
            if (!envelope.isSuccess()) {
                // Callers tell refusals apart by the server's status code.
                block(QVariant(), ClientError(envelope.refusalText(), qint64(envelope.status().code),
                                              {{ClientError::localizedDescriptionKey(),
                                                QStringLiteral("is a error test")}}));
                return;
            }
            const QVariant data = envelope.data();
            QVariant user = data.typeId() == QMetaType::QVariantMap ? data.toMap().value(QStringLiteral("user")) : QVariant();
            if (user.typeId() == QMetaType::QVariantMap)
                user = DeviceTokens::keptFrom(user.toMap());
            block(user, std::nullopt);
        },
        failureTo(std::make_shared<const ClientCompletionBlock>(block)));
}
