#include "people/rules/Friend.h"

#include "community/rules/ServerValueReader.h"

Friend::Friend(const QVariantMap& dic)
    : User(dic),
      m_userName(ServerValueReader::textFrom(dic, "user_name")),
      m_birthday(ServerValueReader::textFrom(dic, "birthday")),
      m_height(ServerValueReader::intFrom(dic, "height")),
      m_email(ServerValueReader::textFrom(dic, "email")),
      m_phone(ServerValueReader::textFrom(dic, "phone")),
      m_sign(ServerValueReader::textFrom(dic, "sign")),
      m_remark(ServerValueReader::textFrom(dic, "remark")),
      m_waistline(ServerValueReader::intFrom(dic, "waistline")),
      m_hip(ServerValueReader::intFrom(dic, "hip")),
      m_usernameIm(ServerValueReader::textFrom(dic, "username_im"))
{
    setGender(ServerValueReader::intFrom(dic, "gender"));
}
