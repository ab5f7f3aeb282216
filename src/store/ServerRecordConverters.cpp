#include "store/ServerRecordConverters.h"

#include "community/rules/ServerValueReader.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

#include <QStringList>
#include <QVariantList>

namespace QuenvarUserDefault {

namespace {

const QString kEmpty = QStringLiteral("");
const QString kZero = QStringLiteral("0");
const QString kNoSign = QStringLiteral("很明显，这家伙没个性！");
const QVariant kNothing;

QVariant valueAt(const QVariant& root, const QString& keyPath)
{
    QVariant current = root;
    for (const QString& key : keyPath.split(u'.')) {
        if (current.typeId() != QMetaType::QVariantMap)
            return QVariant();
        current = current.toMap().value(key);
    }
    return current;
}

bool missingOrNull(const QVariant& value)
{
    return !value.isValid() || NullMarker::is(value);
}

QVariant withDefault(const QVariant& value, const QString& fallback)
{
    return missingOrNull(value) ? QVariant(fallback) : value;
}

QVariant nullMarked(const QVariant& value)
{
    return value.isValid() ? value : NullMarker::value();
}

bool isEmptyText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

// Sets the key unless the value is missing.
void setGiven(QVariantMap& record, const QString& key, const QVariant& value)
{
    if (value.isValid())
        record.insert(key, value);
}

struct Kind {
    QVariant session;  // invalid: no session key taken
    QString usertype;
    QVariant displayName;
};

// With no type the session key decides: present makes the account owner.
Kind kindWithoutType(const QVariant& session, const QVariant& accountName, const QVariant& nickName)
{
    if (missingOrNull(session))
        return {kEmpty, QStringLiteral("1"), nickName};
    return {session, QStringLiteral("0"), accountName};
}

// The keys every local person record carries, in the order the server's converters set them.
void fillPersonRecord(QVariantMap& out, const QVariant& userName, const Kind& kind, const QVariantMap& values)
{
    setGiven(out, QStringLiteral("user_name"), userName);
    setGiven(out, QStringLiteral("terminal_user_session_key"), kind.session);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        setGiven(out, it.key(), it.value());
    setGiven(out, QStringLiteral("nick_name"), kind.displayName);
    out.insert(QStringLiteral("usertype"), kind.usertype);
    out.insert(QStringLiteral("rank"), kZero);
}

// The name a list shows for a person: the remark the owner gave him, else his nick name, else
// his account name; only an empty text gives way to the next.
QVariant listedName(const QVariant& remark, const QVariant& nickName, const QVariant& accountName)
{
    if (!isEmptyText(remark))
        return remark;
    return isEmptyText(nickName) ? accountName : nickName;
}

// A person without a signature of his own shows the list's stock one.
QVariant listedSign(const QVariant& given)
{
    const QVariant sign = withDefault(given, kEmpty);
    return isEmptyText(sign) ? QVariant(kNoSign) : sign;
}

// The count travels as "member_count" in lists and as "club_member_count" in stored records;
// `recordCount` is null when the entry lacks the latter.
QVariant listedMemberCount(const QVariant& listCount, const QVariant* recordCount)
{
    return missingOrNull(listCount) && recordCount ? *recordCount : listCount;
}

} // namespace

QVariantMap SetRegisterServerUserToDic(const QVariantMap& reply)
{
    const QVariant user = reply.value(QStringLiteral("user"));
    const QVariant profile = valueAt(user, QStringLiteral("user_profile"));
    auto fromUser = [&](const char* key) { return valueAt(user, QLatin1String(key)); };
    auto fromProfile = [&](const char* key) { return valueAt(profile, QLatin1String(key)); };

    QVariantMap record;
    record.insert(QStringLiteral("user_name"), withDefault(fromUser("user_name"), kEmpty));
    record.insert(QStringLiteral("terminal_user_session_key"), withDefault(fromUser("terminal_user_session_key"), kEmpty));
    setGiven(record, QStringLiteral("height"), fromProfile("height"));
    record.insert(QStringLiteral("serverID"), nullMarked(fromUser("id")));
    const QVariant accountName = withDefault(fromProfile("account_name"), kEmpty);
    record.insert(QStringLiteral("account_name"), accountName);
    record.insert(QStringLiteral("gender"), nullMarked(fromProfile("gender")));
    setGiven(record, QStringLiteral("birthday"), fromProfile("birthday"));
    record.insert(QStringLiteral("nick_name"), accountName);
    record.insert(QStringLiteral("avatar"), withDefault(fromProfile("avatar"), kEmpty));
    record.insert(QStringLiteral("weight_goal"), withDefault(fromProfile("weight_goal"), kZero));
    record.insert(QStringLiteral("weight_goal_date"), withDefault(fromProfile("weight_goal_date"), kEmpty));
    record.insert(QStringLiteral("infoServerid"), nullMarked(fromProfile("id")));
    for (const char* key : {"current_goal_weight", "waistline", "hip"})
        record.insert(QLatin1String(key), withDefault(fromProfile(key), kZero));
    record.insert(QStringLiteral("qq_openid"), withDefault(fromUser("qq_openid"), kEmpty));
    record.insert(QStringLiteral("rank"), kZero);
    record.insert(QStringLiteral("sign"), withDefault(fromUser("sign"), kEmpty));
    record.insert(QStringLiteral("remark"), withDefault(fromUser("remark"), kEmpty));
    record.insert(QStringLiteral("role_type"), withDefault(fromUser("role_type"), kZero));
    return record;
}

QVariantMap SetLoadServerUserInfoToDic(const QVariantMap& user, const QString& type)
{
    const QVariant profile = user.value(QStringLiteral("user_profile"));
    const QVariant inner = valueAt(profile, QStringLiteral("user"));
    auto fromProfile = [&](const char* key) { return valueAt(profile, QLatin1String(key)); };

    QVariant name = withDefault(user.value(QStringLiteral("user_name")), kEmpty);
    Kind kind;
    if (!type.isNull()) {
        kind.usertype = NumberText::integer(NumberText::intValue(type));
        kind.displayName = kind.usertype == kZero ? fromProfile("account_name") : fromProfile("nick_name");
    } else {
        kind = kindWithoutType(user.value(QStringLiteral("terminal_user_session_key")), fromProfile("account_name"),
                               fromProfile("nick_name"));
    }
    const QVariant accountName = withDefault(fromProfile("account_name"), kEmpty);
    if (!isEmptyText(accountName) && kind.usertype == QLatin1String("1"))
        kind.usertype = QStringLiteral("2");
    if (NumberText::intValue(fromProfile("category_type")) == 1)
        kind.usertype = QStringLiteral("3");
    if (kind.usertype != QLatin1String("1") && kind.usertype != QLatin1String("3"))
        name = withDefault(valueAt(inner, QStringLiteral("user_name")), kEmpty);

    QVariantMap values{
        {QStringLiteral("height"), fromProfile("height")},
        {QStringLiteral("serverID"), valueAt(inner, QStringLiteral("id"))},
        {QStringLiteral("account_name"), accountName},
        {QStringLiteral("gender"), nullMarked(fromProfile("gender"))},
        {QStringLiteral("birthday"), fromProfile("birthday")},
        {QStringLiteral("avatar"), withDefault(fromProfile("avatar"), kEmpty)},
        {QStringLiteral("weight_goal"), withDefault(fromProfile("weight_goal"), kZero)},
        {QStringLiteral("weight_goal_date"), withDefault(fromProfile("weight_goal_date"), kEmpty)},
        {QStringLiteral("infoServerid"), nullMarked(fromProfile("id"))},
        {QStringLiteral("current_goal_weight"), withDefault(fromProfile("current_goal_weight"), kZero)},
        {QStringLiteral("waistline"), withDefault(fromProfile("waistline"), kZero)},
        {QStringLiteral("hip"), withDefault(fromProfile("hip"), kZero)},
        {QStringLiteral("qq_openid"), withDefault(user.value(QStringLiteral("qq_openid")), kEmpty)},
        {QStringLiteral("sign"), withDefault(fromProfile("sign"), kEmpty)},
        {QStringLiteral("remark"), withDefault(user.value(QStringLiteral("remark")), kEmpty)},
        {QStringLiteral("role_type"), withDefault(user.value(QStringLiteral("role_type")), kZero)},
        {QStringLiteral("username_im"), withDefault(user.value(QStringLiteral("username_im")), kEmpty)},
    };
    QVariantMap record;
    fillPersonRecord(record, name, kind, values);
    return record;
}

QVariantMap SetUserListToDic(const QVariantMap& entry, const QString& type)
{
    auto given = [&](QVariantMap& out, const QStringList& keys) {
        for (const QString& key : keys)
            setGiven(out, key, entry.value(key));
    };
    if (type == QLatin1String("5")) {
        QVariantMap expert;
        given(expert, {"account_name", "avatar", "role_type", "star_rating", "category_ico", "user_id", "username_im"});
        return expert;
    }
    if (type == QLatin1String("6")) {
        QVariantMap club;
        given(club, {"club_id", "avatar", "category_ico", "role_type", "club_code", "club_name", "club_type",
                     "username_im"});
        const auto recordCount = entry.constFind(QStringLiteral("club_member_count"));
        setGiven(club, QStringLiteral("club_member_count"),
                 listedMemberCount(entry.value(QStringLiteral("member_count")),
                                   recordCount == entry.constEnd() ? nullptr : &recordCount.value()));
        return club;
    }

    const QVariant accountNameGiven = entry.value(QStringLiteral("account_name"));
    const QVariant nickNameGiven = entry.value(QStringLiteral("nick_name"));
    Kind kind;
    if (!type.isNull()) {
        kind.usertype = type;
        kind.displayName = listedName(entry.value(QStringLiteral("remark")), nickNameGiven, accountNameGiven);
    } else {
        kind = kindWithoutType(entry.value(QStringLiteral("terminal_user_session_key")), accountNameGiven,
                               nickNameGiven);
    }
    const QVariant accountName = withDefault(accountNameGiven, kEmpty);
    if (!isEmptyText(accountName) && kind.usertype == QLatin1String("1"))
        kind.usertype = QStringLiteral("2");
    const QVariant category = entry.value(QStringLiteral("category_type"));
    if (!missingOrNull(category) && NumberText::intValue(category) == 1)
        kind.usertype = QStringLiteral("3");

    const QVariant sign = listedSign(entry.value(QStringLiteral("sign")));
    auto fromEntry = [&](const char* key, const QString& fallback) {
        return withDefault(entry.value(QLatin1String(key)), fallback);
    };
    const QVariant serverId = entry.value(QStringLiteral("user_id"));
    QVariantMap values{
        {QStringLiteral("height"), entry.value(QStringLiteral("height"))},
        {QStringLiteral("serverID"), serverId},
        {QStringLiteral("account_name"), accountName},
        {QStringLiteral("gender"), nullMarked(entry.value(QStringLiteral("gender")))},
        {QStringLiteral("birthday"), entry.value(QStringLiteral("birthday"))},
        {QStringLiteral("avatar"), fromEntry("avatar", kEmpty)},
        {QStringLiteral("weight_goal"), fromEntry("weight_goal", kZero)},
        {QStringLiteral("weight_goal_date"), fromEntry("weight_goal_date", kEmpty)},
        {QStringLiteral("infoServerid"), kEmpty},
        {QStringLiteral("current_goal_weight"), fromEntry("current_goal_weight", kZero)},
        {QStringLiteral("waistline"), fromEntry("waistline", kZero)},
        {QStringLiteral("hip"), fromEntry("hip", kZero)},
        {QStringLiteral("qq_openid"), fromEntry("qq_openid", kEmpty)},
        {QStringLiteral("sign"), sign},
        {QStringLiteral("remark"), kind.displayName},
        {QStringLiteral("role_type"), fromEntry("role_type", kZero)},
        {QStringLiteral("username_im"), fromEntry("username_im", kEmpty)},
    };
    QVariantMap record;
    fillPersonRecord(record, entry.value(QStringLiteral("username")), kind, values);
    if (type == QLatin1String("4"))
        setGiven(record, QStringLiteral("user_id"), serverId);
    return record;
}

QVariantMap SetBUserToDic(const QVariantMap& reply, const QString&)
{
    const QVariantList groups = reply.value(QStringLiteral("group_names")).toList();
    const QStringList keys{"my_family", "my_friend", "my_expert", "my_club"};
    const QStringList types{"1", "4", "5", "6"};
    QVariantMap result;
    for (int g = 0; g < keys.size(); ++g) {
        // Each group is led by its heading entry.
        const QVariantList entries = groups.value(g).toList().mid(1);
        QVariantList converted;
        for (const QVariant& entry : entries)
            converted.append(SetUserListToDic(entry.toMap(), types.at(g)));
        result.insert(keys.at(g), converted);
    }
    return result;
}

Friend FriendFromList(const QVariantMap& entry)
{
    enum Field { AccountName, Avatar, Birthday, Gender, Height, Hip, NickName, Remark, RoleType, Sign, UserId,
                 UserName, UsernameIm, Waistline, Fields };
    static const QString keys[Fields] = {"account_name", "avatar",  "birthday",  "gender",  "height",
                                         "hip",          "nick_name", "remark",  "role_type", "sign",
                                         "user_id",      "username", "username_im", "waistline"};
    const QVariant* values[Fields];
    ServerValueReader::pick(entry, keys, values, Fields);
    auto value = [&values](Field field) -> const QVariant& { return values[field] ? *values[field] : kNothing; };
    auto text = [&value](Field field) { return ServerValueReader::text(value(field)); };
    auto integer = [&value](Field field) { return ServerValueReader::integer(value(field)); };
    Friend person;
    person.setUserId(text(UserId));
    person.setUserName(text(UserName));
    person.setAccountName(text(AccountName));
    person.setAvatar(text(Avatar));
    person.setCategoryIco(kEmpty);
    person.setBirthday(text(Birthday));
    person.setHeight(integer(Height));
    person.setEmail(kEmpty);
    person.setPhone(kEmpty);
    person.setGender(integer(Gender));
    person.setSign(ServerValueReader::text(listedSign(value(Sign))));
    person.setRemark(ServerValueReader::text(listedName(value(Remark), value(NickName), value(AccountName))));
    person.setRoleType(integer(RoleType));
    person.setWaistline(integer(Waistline));
    person.setHip(integer(Hip));
    person.setUsernameIm(text(UsernameIm));
    return person;
}

Circle CircleFromList(const QVariantMap& entry)
{
    enum Field { Avatar, CategoryIco, ClubCode, ClubId, ClubMemberCount, ClubName, ClubType, MemberCount, RoleType,
                 UsernameIm, Fields };
    static const QString keys[Fields] = {"avatar",    "category_ico", "club_code",    "club_id",   "club_member_count",
                                         "club_name", "club_type",    "member_count", "role_type", "username_im"};
    const QVariant* values[Fields];
    ServerValueReader::pick(entry, keys, values, Fields);
    auto value = [&values](Field field) -> const QVariant& { return values[field] ? *values[field] : kNothing; };
    auto text = [&value](Field field) { return ServerValueReader::text(value(field)); };
    auto integer = [&value](Field field) { return ServerValueReader::integer(value(field)); };
    Circle circle;
    circle.setClubId(text(ClubId));
    circle.setClubName(text(ClubName));
    circle.setAvatar(text(Avatar));
    circle.setCategoryIco(text(CategoryIco));
    circle.setRoleType(integer(RoleType));
    circle.setClubCode(text(ClubCode));
    circle.setClubType(integer(ClubType));
    circle.setUsernameIm(text(UsernameIm));
    const QVariant count = listedMemberCount(value(MemberCount), values[ClubMemberCount]);
    circle.setMemberCount(count.isValid() ? NumberText::intValue(count) : 0);
    return circle;
}

} // namespace QuenvarUserDefault
