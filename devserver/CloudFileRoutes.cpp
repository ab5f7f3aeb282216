#include "CloudFileRoutes.h"

#include "Credentials.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

ApiReply storeError(int status, const QString& error)
{
    return ApiReply::raw(status, "application/json",
                         QJsonDocument(QJsonObject{{QStringLiteral("error"), error}}).toJson(QJsonDocument::Compact));
}

} // namespace

void CloudFileRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/files/uptoken.json"), &CloudFileRoutes::communityToken);
    route(routes, "PUT", QStringLiteral("v5/commons/get_upload_token.json"), &CloudFileRoutes::submissionToken);
    routes.add("POST", QStringLiteral("/upload"), [this](const ApiRequest& request) { return upload(request); });
    routes.addPrefix("GET", QStringLiteral("/files/"), [this](const ApiRequest& request) { return download(request); });
}

std::variant<QString, ApiReply> CloudFileRoutes::issueToken(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    const QString token = Credentials::newToken();
    if (!m_context.database.execute(
            QStringLiteral("INSERT INTO upload_tokens (token_hash, user_id, expires_at, uses_left) VALUES (?, ?, ?, ?)"),
            {Credentials::digest(token), session.accountId, QDateTime::currentSecsSinceEpoch() + tokenLifetimeSeconds,
             usesPerToken}))
        return failed();
    return token;
}

ApiReply CloudFileRoutes::communityToken(const ApiRequest& request)
{
    auto token = issueToken(request);
    if (auto* refusal = std::get_if<ApiReply>(&token))
        return *refusal;
    return ApiReply::success(QJsonObject{{QStringLiteral("uptoken"), std::get<QString>(token)}});
}

ApiReply CloudFileRoutes::submissionToken(const ApiRequest& request)
{
    auto token = issueToken(request);
    if (auto* refusal = std::get_if<ApiReply>(&token))
        return *refusal;
    return ApiReply::success(QJsonObject{{QStringLiteral("upload_token"), std::get<QString>(token)},
                                         {QStringLiteral("host_url"), m_context.publicBaseUrl + QStringLiteral("files/")}});
}

ApiReply CloudFileRoutes::upload(const ApiRequest& request)
{
    const QString tokenHash = Credentials::digest(request.text(QStringLiteral("token")));
    DevServerDatabase& database = m_context.database;
    const QVariantMap token = database.row(
        QStringLiteral("SELECT user_id, expires_at, uses_left FROM upload_tokens WHERE token_hash = ?"), {tokenHash});
    if (token.isEmpty() || token.value(QStringLiteral("expires_at")).toLongLong() < QDateTime::currentSecsSinceEpoch()
        || token.value(QStringLiteral("uses_left")).toLongLong() <= 0)
        return storeError(401, QStringLiteral("invalid upload token"));
    const UploadedFile* file = request.file(QStringLiteral("file"));
    if (!file || file->content.isEmpty())
        return storeError(400, QStringLiteral("no file"));
    const qint64 owner = token.value(QStringLiteral("user_id")).toLongLong();
    // What the account stored and never used is not held against it.
    m_context.files.removeUnnamedUploads(owner, unnamedUploadSeconds);
    const qint64 held = m_context.files.bytesOf(owner);
    if (held < 0)
        return storeError(500, QStringLiteral("cannot store the file"));
    if (held + file->content.size() > m_context.bounds.fileBytesPerAccount) {
        m_context.log.line(QStringLiteral("  refused: account %1 holds %2 bytes of files").arg(owner).arg(held));
        return storeError(403, QStringLiteral("storage quota exceeded"));
    }
    // A token is spent with its uses, whether or not the file is then stored.
    if (!database.execute(QStringLiteral("UPDATE upload_tokens SET uses_left = uses_left - 1 WHERE token_hash = ?"), {tokenHash})
        || !database.execute(QStringLiteral("DELETE FROM upload_tokens WHERE token_hash = ? AND uses_left <= 0"), {tokenHash}))
        return storeError(500, QStringLiteral("cannot store the file"));
    // The phone asks for no key of its own; the store names every object.
    const QString key = m_context.files.store(file->content, file->contentType, QStringLiteral("uploads/"), owner);
    if (key.isNull())
        return storeError(500, QStringLiteral("cannot store the file"));
    m_context.log.line(QStringLiteral("  stored %1 (%2 bytes)").arg(key).arg(file->content.size()));
    return ApiReply::raw(200, "application/json",
                         QJsonDocument(QJsonObject{{QStringLiteral("key"), key}}).toJson(QJsonDocument::Compact));
}

ApiReply CloudFileRoutes::download(const ApiRequest& request)
{
    const auto object = m_context.files.locate(request.path.mid(QStringLiteral("/files/").size()));
    if (!object || !QFileInfo::exists(object->path))
        return storeError(404, QStringLiteral("no such file"));
    return ApiReply::file(object->contentType, object->path);
}
