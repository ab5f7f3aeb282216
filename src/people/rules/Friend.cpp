#include "people/rules/Friend.h"

Friend::Friend(const QVariantMap& dic)
    : User(dic),
      m_userName(textFrom(dic, "user_name")),
      m_birthday(textFrom(dic, "birthday")),
      m_height(intFrom(dic, "height")),
      m_email(textFrom(dic, "email")),
      m_phone(textFrom(dic, "phone")),
      m_sign(textFrom(dic, "sign")),
      m_remark(textFrom(dic, "remark")),
      m_waistline(intFrom(dic, "waistline")),
      m_hip(intFrom(dic, "hip")),
      m_usernameIm(textFrom(dic, "username_im"))
{
    setGender(intFrom(dic, "gender"));
}
