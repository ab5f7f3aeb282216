#include "store/DBCircle.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

namespace {

const QStringList kColumns{"club_id", "club_name", "avatar", "role_type", "category_ico",
                           "club_member_count", "club_type", "club_code", "username_im"};


} // namespace

DBCircle::DBCircle() : RelationTable(QStringLiteral("Circle"), QStringLiteral("club_id"), kColumns) {}

Circle DBCircle::circleFromDictionary(const QVariantMap& dic)
{
    Circle circle(dic);
    const QVariant listCount = dic.value(QStringLiteral("member_count"));
    const QVariant recordCount = dic.value(QStringLiteral("club_member_count"));
    if ((!listCount.isValid() || NullMarker::is(listCount)) && recordCount.isValid())
        circle.setMemberCount(NumberText::intValue(recordCount));
    return circle;
}

void DBCircle::rowOf(const Circle& c, Row& row)
{
    auto n = [](int v) { return NumberText::integer(v); };
    fill(row, c.clubId(), c.clubName(), c.avatar(), n(c.roleType()), c.categoryIco(),
         n(c.memberCount()), n(c.clubType()), c.clubCode(), c.usernameIm());
}

QVariantList DBCircle::paramsWithOutNullValue(const Circle& c)
{
    Row row;
    rowOf(c, row);
    return QVariantList(row.cbegin(), row.cend());
}

bool DBCircle::checkClubRepeatabilityWithclubId(const QVariant& clubId) const
{
    return exists(clubId);
}

void DBCircle::saveCircleInfo(const QVariantMap& dic)
{
    save(paramsWithOutNullValue(circleFromDictionary(dic)));
}

void DBCircle::updateCircleInfo(const QVariantMap& dic)
{
    update(paramsWithOutNullValue(circleFromDictionary(dic)));
}

void DBCircle::saveCircleList(const QList<Circle>& circles)
{
    saveList(circles, &DBCircle::rowOf, &Circle::clubId);
}

QList<Circle> DBCircle::getAllCircles() const
{
    QList<Circle> circles;
    circles.reserve(storedRowCount());
    const int clubId = columnIndex(QStringLiteral("club_id"));
    const int clubName = columnIndex(QStringLiteral("club_name"));
    const int avatar = columnIndex(QStringLiteral("avatar"));
    const int categoryIco = columnIndex(QStringLiteral("category_ico"));
    const int clubCode = columnIndex(QStringLiteral("club_code"));
    const int usernameIm = columnIndex(QStringLiteral("username_im"));
    const int memberCount = columnIndex(QStringLiteral("club_member_count"));
    const int roleType = columnIndex(QStringLiteral("role_type"));
    const int clubType = columnIndex(QStringLiteral("club_type"));
    readRows([&](const Row& row) {
        Circle circle;
        circle.setClubId(text(row[clubId]));
        circle.setClubName(text(row[clubName]));
        circle.setAvatar(text(row[avatar]));
        circle.setCategoryIco(text(row[categoryIco]));
        circle.setClubCode(text(row[clubCode]));
        circle.setUsernameIm(text(row[usernameIm]));
        circle.setMemberCount(int(decimal(row[memberCount], 0)));
        circle.setRoleType(integer(row[roleType], 2));
        circle.setClubType(integer(row[clubType]));
        circles.append(std::move(circle));
    });
    return circles;
}

void DBCircle::deleteCircleWithCircleId(const QString& clubId)
{
    remove(clubId);
}

void DBCircle::deleteCircleWithArrayCircleId(const QVariantList& circles)
{
    QSet<QString> kept;
    for (const QVariant& dic : circles)
        kept.insert(idKey(circleFromDictionary(dic.toMap()).clubId()));
    prune(kept);
}
