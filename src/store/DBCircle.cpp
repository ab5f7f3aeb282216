#include "store/DBCircle.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/QuenvarDB.h"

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

QVariantList DBCircle::paramsWithOutNullValue(const Circle& c)
{
    auto n = [](int v) { return NumberText::integer(v); };
    return {c.clubId(), c.clubName(), c.avatar(), n(c.roleType()), c.categoryIco(),
            n(c.memberCount()), n(c.clubType()), c.clubCode(), c.usernameIm()};
}

bool DBCircle::checkClubRepeatabilityWithclubId(const QVariant& clubId) const
{
    return exists(clubId);
}

void DBCircle::saveCircleInfo(const QVariantMap& dic)
{
    const Circle circle = circleFromDictionary(dic);
    save(circle.clubId(), paramsWithOutNullValue(circle));
}

void DBCircle::updateCircleInfo(const QVariantMap& dic)
{
    const Circle circle = circleFromDictionary(dic);
    update(circle.clubId(), paramsWithOutNullValue(circle));
}

QList<Circle> DBCircle::getAllCircles() const
{
    QList<Circle> circles;
    for (const QVariantMap& row : rows()) {
        Circle circle;
        circle.setClubId(QuenvarDB::valueToText(row.value(QStringLiteral("club_id"))));
        circle.setClubName(QuenvarDB::valueToText(row.value(QStringLiteral("club_name"))));
        circle.setAvatar(QuenvarDB::valueToText(row.value(QStringLiteral("avatar"))));
        circle.setCategoryIco(QuenvarDB::valueToText(row.value(QStringLiteral("category_ico"))));
        circle.setClubCode(QuenvarDB::valueToText(row.value(QStringLiteral("club_code"))));
        circle.setUsernameIm(QuenvarDB::valueToText(row.value(QStringLiteral("username_im"))));
        circle.setMemberCount(
            int(NumberText::floatValue(QuenvarDB::valueToString0(row.value(QStringLiteral("club_member_count"))))));
        circle.setRoleType(NumberText::intValue(QuenvarDB::valueToString2(row.value(QStringLiteral("role_type")))));
        circle.setClubType(NumberText::intValue(row.value(QStringLiteral("club_type"))));
        circles.append(circle);
    }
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
