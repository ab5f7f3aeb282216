#include "EndpointGroup.h"

#include "AccountRecords.h"

std::optional<ApiReply> EndpointGroup::missing(const ApiRequest& request, const QStringList& names) const
{
    const QString field = request.firstMissing(names);
    if (field.isNull())
        return std::nullopt;
    m_context.log.line(QStringLiteral("  refused: no \"%1\"").arg(field));
    return ApiReply::refusal(ApiReply::MissingField, RefusalText::missingField);
}

ApiReply EndpointGroup::failed()
{
    return ApiReply::refusal(ApiReply::ServerFault, RefusalText::serverFault);
}

EndpointGroup::AccountUser EndpointGroup::requireAccountUser(const ApiRequest& request) const
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return {0, 0, session.refusal};
    if (auto refusal = missing(request, {QStringLiteral("user_id")}))
        return {session.accountId, 0, refusal};
    const qint64 userId = request.value(QStringLiteral("user_id")).toLongLong();
    if (!AccountRecords(m_context).belongsToAccount(session.accountId, userId))
        return {session.accountId, userId, ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden)};
    return {session.accountId, userId, std::nullopt};
}
