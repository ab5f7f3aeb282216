#include "store/DBFriend.h"

#include "platform/foundation/NumberText.h"

namespace {

const QStringList kFriendColumns{"user_id", "user_name", "account_name", "avatar", "category_ico", "birthday",
                           "height", "email", "phone", "gender", "sign", "remark", "role_type",
                           "waistline", "hip", "username_im"};


} // namespace

DBFriend::DBFriend() : RelationTable(QStringLiteral("Friend"), QStringLiteral("user_id"), kFriendColumns) {}

void DBFriend::rowOf(const Friend& p, Row& row)
{
    auto n = [](int v) { return NumberText::integer(v); };
    fill(row, p.userId(), p.userName(), p.accountName(), p.avatar(), p.categoryIco(), p.birthday(),
         n(p.height()), p.email(), p.phone(), n(p.gender()), p.sign(), p.remark(), n(p.roleType()),
         n(p.waistline()), n(p.hip()), p.usernameIm());
}

QVariantList DBFriend::paramsWithOutNullValue(const Friend& p)
{
    Row row;
    rowOf(p, row);
    return QVariantList(row.cbegin(), row.cend());
}

bool DBFriend::checkFriendRepeatabilityWithclubId(const QVariant& userId) const
{
    return exists(userId);
}

void DBFriend::saveFriendInfo(const QVariantMap& dic)
{
    save(paramsWithOutNullValue(Friend(dic)));
}

void DBFriend::updateFriendInfo(const QVariantMap& dic)
{
    update(paramsWithOutNullValue(Friend(dic)));
}

void DBFriend::saveFriendList(const QList<Friend>& friends)
{
    saveList(friends, &DBFriend::rowOf, &Friend::userId);
}

QList<Friend> DBFriend::getAllFriends() const
{
    QList<Friend> friends;
    friends.reserve(storedRowCount());
    const int userId = columnIndex(QStringLiteral("user_id"));
    const int userName = columnIndex(QStringLiteral("user_name"));
    const int accountName = columnIndex(QStringLiteral("account_name"));
    const int avatar = columnIndex(QStringLiteral("avatar"));
    const int categoryIco = columnIndex(QStringLiteral("category_ico"));
    const int birthday = columnIndex(QStringLiteral("birthday"));
    const int email = columnIndex(QStringLiteral("email"));
    const int phone = columnIndex(QStringLiteral("phone"));
    const int sign = columnIndex(QStringLiteral("sign"));
    const int remark = columnIndex(QStringLiteral("remark"));
    const int usernameIm = columnIndex(QStringLiteral("username_im"));
    const int height = columnIndex(QStringLiteral("height"));
    const int gender = columnIndex(QStringLiteral("gender"));
    const int roleType = columnIndex(QStringLiteral("role_type"));
    const int waistline = columnIndex(QStringLiteral("waistline"));
    const int hip = columnIndex(QStringLiteral("hip"));
    readRows([&](const Row& row) {
        Friend person;
        person.setUserId(text(row[userId]));
        person.setUserName(text(row[userName]));
        person.setAccountName(text(row[accountName]));
        person.setAvatar(text(row[avatar]));
        person.setCategoryIco(text(row[categoryIco]));
        person.setBirthday(text(row[birthday]));
        person.setEmail(text(row[email]));
        person.setPhone(text(row[phone]));
        person.setSign(text(row[sign]));
        person.setRemark(text(row[remark]));
        person.setUsernameIm(text(row[usernameIm]));
        person.setHeight(integer(row[height]));
        person.setGender(integer(row[gender]));
        person.setRoleType(integer(row[roleType]));
        person.setWaistline(integer(row[waistline]));
        person.setHip(integer(row[hip]));
        friends.append(std::move(person));
    });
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
