#include "community/rules/Circle.h"

Circle::Circle(const QVariantMap& dic)
    : User(dic),
      m_clubId(textFrom(dic, "club_id")),
      m_clubName(textFrom(dic, "club_name")),
      m_clubCode(textFrom(dic, "club_code")),
      m_memberCount(intFrom(dic, "member_count")),
      m_clubType(intFrom(dic, "club_type")),
      m_usernameIm(textFrom(dic, "username_im"))
{
}
