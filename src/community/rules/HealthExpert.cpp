#include "community/rules/HealthExpert.h"

#include "platform/foundation/NumberText.h"

HealthExpert::HealthExpert(const QVariantMap& dic)
    : User(dic),
      m_starRating(NumberText::doubleValue(dic.value(QStringLiteral("star_rating")))),
      m_usernameIm(textFrom(dic, "username_im"))
{
}
