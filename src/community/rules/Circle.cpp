#include "community/rules/Circle.h"

#include "community/rules/ServerValueReader.h"

Circle::Circle(const QVariantMap& dic)
    : User(dic),
      m_clubId(ServerValueReader::textFrom(dic, "club_id")),
      m_clubName(ServerValueReader::textFrom(dic, "club_name")),
      m_memberCount(ServerValueReader::intFrom(dic, "member_count")),
      m_clubCode(ServerValueReader::textFrom(dic, "club_code")),
      m_clubType(ServerValueReader::intFrom(dic, "club_type")),
      m_circleDescription(ServerValueReader::textFrom(dic, "description")),
      m_circlePurview(ServerValueReader::intFrom(dic, "club_purview")),
      m_circleStatus(ServerValueReader::intFrom(dic, "club_status")),
      m_premisePurview(ServerValueReader::mapFrom(dic, "premise_purview")),
      m_premiseContent(ServerValueReader::textFrom(dic, "premise_content")),
      m_topicCount(ServerValueReader::intFrom(dic, "topic_count")),
      m_imgList(ServerValueReader::listFrom(dic, "img_list")),
      m_contact(ServerValueReader::textFrom(dic, "contact")),
      m_address(ServerValueReader::textFrom(dic, "address")),
      m_tel(ServerValueReader::textFrom(dic, "tel")),
      m_map(ServerValueReader::textFrom(dic, "map")),
      m_backImages(ServerValueReader::textFrom(dic, "back_images")),
      m_manageFlag(ServerValueReader::intFrom(dic, "manage_flag")),
      m_usernameIm(ServerValueReader::textFrom(dic, "username_im")),
      m_clubCategoryId(ServerValueReader::intFrom(dic, "club_category_id")),
      m_clubDescription(ServerValueReader::textFrom(dic, "description", QString()))
{
    const QVariant creator = dic.value(QStringLiteral("user_info"));
    if (creator.typeId() == QMetaType::QVariantMap)
        m_creator = User(creator.toMap());
}

QVariantMap Circle::toDic() const
{
    QVariantMap dic{{"user_id", userId()},           {"account_name", accountName()},
                    {"avatar", avatar()},            {"category_ico", categoryIco()},
                    {"role_type", roleType()},       {"user_status", userStatus()},
                    {"gender", gender()},            {"club_id", m_clubId},
                    {"club_name", m_clubName},       {"member_count", m_memberCount},
                    {"club_code", m_clubCode},       {"club_type", m_clubType},
                    {"description", m_circleDescription},
                    {"club_purview", m_circlePurview},
                    {"club_status", m_circleStatus}, {"premise_purview", m_premisePurview},
                    {"premise_content", m_premiseContent},
                    {"topic_count", m_topicCount},   {"img_list", m_imgList},
                    {"contact", m_contact},          {"address", m_address},
                    {"tel", m_tel},                  {"map", m_map},
                    {"back_images", m_backImages},   {"manage_flag", m_manageFlag},
                    {"username_im", m_usernameIm},   {"club_category_id", m_clubCategoryId}};
    if (m_creator) {
        dic.insert(QStringLiteral("user_info"),
                   QVariantMap{{"user_id", m_creator->userId()}, {"account_name", m_creator->accountName()},
                               {"avatar", m_creator->avatar()}, {"role_type", m_creator->roleType()}});
    }
    return dic;
}
