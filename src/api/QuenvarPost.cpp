#include "api/QuenvarPost.h"

#include "platform/foundation/NumberText.h"

QuenvarPost QuenvarPost::initWithAttributes(const QVariant& status)
{
    QuenvarPost post;
    const QVariantMap attributes = status.toMap();
    post.code = quint64(NumberText::integerValue(attributes.value(QStringLiteral("code"))));
    post.no = attributes.value(QStringLiteral("no"));
    return post;
}
