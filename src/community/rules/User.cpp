#include "community/rules/User.h"

#include "community/rules/ServerValueReader.h"

User::User(const QVariantMap& dic)
    : m_userId(ServerValueReader::textFrom(dic, "user_id")),
      m_accountName(ServerValueReader::textFrom(dic, "account_name")),
      m_avatar(ServerValueReader::textFrom(dic, "avatar")),
      m_categoryIco(ServerValueReader::textFrom(dic, "category_ico")),
      m_roleType(ServerValueReader::intFrom(dic, "role_type")),
      m_userStatus(ServerValueReader::intFrom(dic, "user_status")),
      m_gender(ServerValueReader::intFrom(dic, "gender"))
{
}
