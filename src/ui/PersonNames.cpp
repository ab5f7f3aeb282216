#include "ui/PersonNames.h"

#include "people/rules/Friend.h"
#include "platform/foundation/NullMarker.h"
#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/RelationRemarks.h"
#include "ui/GenderHead.h"

#include <QHash>

namespace PersonNames {

namespace {

constexpr int kRememberedAtMost = 2000;

QHash<QString, Person>& remembered()
{
    static QHash<QString, Person> people;
    return people;
}

bool known(const QVariant& value)
{
    return value.isValid() && !NullMarker::is(value) && !value.toString().isEmpty();
}

} // namespace

Person fromServerRow(const QVariantMap& row, const QString& nameKey)
{
    Person person;
    if (known(row.value(QStringLiteral("user_id"))))
        person.userId = row.value(QStringLiteral("user_id"));
    person.chatAccount = row.value(QStringLiteral("username_im")).toString();
    person.nickname = row.value(nameKey).toString();
    person.avatar = row.value(QStringLiteral("avatar")).toString();
    if (known(row.value(QStringLiteral("gender"))))
        person.gender = row.value(QStringLiteral("gender"));
    return person;
}

// Someone told only by his chat account is whom the phone knows behind it.
static Person completed(const Person& person)
{
    if (person.chatAccount.isEmpty())
        return person;
    Person whole = person;
    const bool named = person.userId.isValid() || !person.nickname.isEmpty();
    const bool pictured = !person.avatar.isEmpty() || person.gender.isValid();
    if (named && pictured)
        return whole;
    const Person known = ofChatAccount(person.chatAccount);
    if (!named) {
        whole.userId = known.userId;
        whole.nickname = known.nickname;
    }
    if (!pictured) {
        whole.avatar = known.avatar;
        whole.gender = known.gender;
    }
    return whole;
}

QString shownName(const Person& given)
{
    const Person person = completed(given);
    QString name = person.nickname.isEmpty() ? person.fallback : person.nickname;
    if (name.isEmpty())
        name = person.chatAccount;
    if (!person.userId.isValid())
        return name;
    return RelationRemarks::getRemarkWithUserId(person.userId, name);
}

QString shownName(const QVariant& userId, const QString& nickname)
{
    Person person;
    person.userId = userId;
    person.nickname = nickname;
    return shownName(person);
}

Head head(const Person& given)
{
    const Person person = completed(given);
    Head shown;
    if (!person.avatar.trimmed().isEmpty())
        shown.picture = QUrl(person.avatar);
    shown.placeholder = GenderHead::imageName(person.gender.isValid() ? person.gender.toInt() : 0);
    return shown;
}

Person ofChatAccount(const QString& chatAccount)
{
    Person person;
    person.chatAccount = chatAccount;
    if (chatAccount.isEmpty())
        return person;
    for (const Friend& friendOf : DBFriend().getAllFriends()) {
        if (friendOf.usernameIm() != chatAccount)
            continue;
        if (!friendOf.userId().isEmpty())
            person.userId = friendOf.userId();
        // The friend list's remark is his name to the account holder, as the remarks file's.
        person.nickname = friendOf.remark().isEmpty() ? friendOf.accountName() : friendOf.remark();
        person.avatar = friendOf.avatar();
        person.gender = friendOf.gender();
        return person;
    }
    for (const QVariant& row : DBUser().getAllUsers()) {
        const QVariantMap member = row.toMap();
        if (member.value(QStringLiteral("username_im")).toString() != chatAccount)
            continue;
        person.nickname = member.value(QStringLiteral("nick_name")).toString();
        person.avatar = member.value(QStringLiteral("avatar")).toString();
        if (known(member.value(QStringLiteral("gender"))))
            person.gender = member.value(QStringLiteral("gender"));
        return person;
    }
    const auto seen = remembered().constFind(chatAccount);
    if (seen != remembered().constEnd())
        return *seen;
    for (const Circle& circle : DBCircle().getAllCircles()) {
        if (circle.usernameIm() == chatAccount && !circle.clubName().isEmpty()) {
            person.nickname = circle.clubName();
            person.avatar = circle.avatar();
            return person;
        }
    }
    return person;
}

Person ofPrivateMessage(const QVariantMap& message)
{
    Person person = fromServerRow(message);
    person.chatAccount = message.value(QStringLiteral("message_user_name")).toString();
    return person;
}

QString shownNameOfChatAccount(const QString& chatAccount)
{
    return shownName(ofChatAccount(chatAccount));
}

void remember(const Person& person)
{
    if (person.chatAccount.isEmpty()
        || (!person.userId.isValid() && person.nickname.isEmpty() && person.avatar.isEmpty()))
        return;
    QHash<QString, Person>& people = remembered();
    if (people.size() >= kRememberedAtMost && !people.contains(person.chatAccount))
        people.erase(people.begin());
    people.insert(person.chatAccount, person);
}

void forgetRemembered()
{
    remembered().clear();
}

} // namespace PersonNames
