#include "community/rules/HealthExpert.h"

#include "community/rules/ServerValueReader.h"
#include "platform/foundation/NumberText.h"

HealthExpert::HealthExpert(const QVariantMap& dic)
    : User(dic),
      // The rating travels through single precision, as the server's clients always read it.
      m_starRating(ServerValueReader::isTextOrNumber(dic.value(QStringLiteral("star_rating")))
                       ? double(NumberText::floatValue(dic.value(QStringLiteral("star_rating"))))
                       : 0.0),
      m_usernameIm(ServerValueReader::textFrom(dic, "username_im"))
{
}
