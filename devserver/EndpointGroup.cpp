#include "EndpointGroup.h"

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
