#include "store/DBFriend.h"

#include "platform/foundation/NumberText.h"
#include "store/QuenvarDB.h"

namespace {

const QStringList kFriendColumns{"user_id", "user_name", "account_name", "avatar", "category_ico", "birthday",
                           "height", "email", "phone", "gender", "sign", "remark", "role_type",
                           "waistline", "hip", "username_im"};


} // namespace

DBFriend::DBFriend() : RelationTable(QStringLiteral("Friend"), QStringLiteral("user_id"), kFriendColumns) {}

QVariantList DBFriend::paramsWithOutNullValue(const Friend& p)
{
    auto n = [](int v) { return NumberText::integer(v); };
    return {p.userId(), p.userName(), p.accountName(), p.avatar(), p.categoryIco(), p.birthday(),
            n(p.height()), p.email(), p.phone(), n(p.gender()), p.sign(), p.remark(), n(p.roleType()),
            n(p.waistline()), n(p.hip()), p.usernameIm()};
}

bool DBFriend::checkFriendRepeatabilityWithclubId(const QVariant& userId) const
{
    return exists(userId);
}

void DBFriend::saveFriendInfo(const QVariantMap& dic)
{
    const Friend person(dic);
    save(person.userId(), paramsWithOutNullValue(person));
}

void DBFriend::updateFriendInfo(const QVariantMap& dic)
{
    const Friend person(dic);
    update(person.userId(), paramsWithOutNullValue(person));
}

QList<Friend> DBFriend::getAllFriends() const
{
    QList<Friend> friends;
    for (const QVariantMap& row : rows()) {
        Friend person;
        person.setUserId(QuenvarDB::valueToText(row.value(QStringLiteral("user_id"))));
        person.setUserName(QuenvarDB::valueToText(row.value(QStringLiteral("user_name"))));
        person.setAccountName(QuenvarDB::valueToText(row.value(QStringLiteral("account_name"))));
        person.setAvatar(QuenvarDB::valueToText(row.value(QStringLiteral("avatar"))));
        person.setCategoryIco(QuenvarDB::valueToText(row.value(QStringLiteral("category_ico"))));
        person.setBirthday(QuenvarDB::valueToText(row.value(QStringLiteral("birthday"))));
        person.setEmail(QuenvarDB::valueToText(row.value(QStringLiteral("email"))));
        person.setPhone(QuenvarDB::valueToText(row.value(QStringLiteral("phone"))));
        person.setSign(QuenvarDB::valueToText(row.value(QStringLiteral("sign"))));
        person.setRemark(QuenvarDB::valueToText(row.value(QStringLiteral("remark"))));
        person.setUsernameIm(QuenvarDB::valueToText(row.value(QStringLiteral("username_im"))));
        person.setHeight(NumberText::intValue(QuenvarDB::valueToString0(row.value(QStringLiteral("height")))));
        person.setGender(NumberText::intValue(row.value(QStringLiteral("gender"))));
        person.setRoleType(NumberText::intValue(row.value(QStringLiteral("role_type"))));
        person.setWaistline(NumberText::intValue(row.value(QStringLiteral("waistline"))));
        person.setHip(NumberText::intValue(row.value(QStringLiteral("hip"))));
        friends.append(person);
    }
    return friends;
}

void DBFriend::deleteFriendWithFriendId(const QString& userId)
{
    remove(userId);
}

void DBFriend::updateRemarkWithNewRemark(const QString& remark, const QString& userId)
{
    setColumn(QStringLiteral("remark"), remark, userId);
}

void DBFriend::updateSignWithNewSign(const QString& sign, const QString& userId)
{
    setColumn(QStringLiteral("sign"), sign, userId);
}

void DBFriend::deleteFriendWithArrayFriendId(const QVariantList& friends)
{
    QSet<QString> kept;
    for (const QVariant& dic : friends)
        kept.insert(idKey(Friend(dic.toMap()).userId()));
    prune(kept);
}
