#include "people/MyListRowContent.h"

#include "community/rules/Circle.h"
#include "people/UnreadCounts.h"
#include "people/rules/CommonHelpProfile.h"
#include "people/rules/Friend.h"
#include "platform/foundation/NumberText.h"
#include "ui/PersonNames.h"
#include "ui/Localizable.h"

namespace {

const QString kLoading = QStringLiteral("common_load_Default.png");

QString value(const QVariantMap& record, const char* key)
{
    return CommonHelp::textOf(record.value(QLatin1String(key)));
}

QString genderPortrait(int gender)
{
    return gender == 1 ? QStringLiteral("common_headPortrait_male.png")
                       : QStringLiteral("common_headPortrait_female.png");
}

void setHead(MyListRow& row, const QString& avatar, const QString& placeholder, const QString& fallback)
{
    row.placeholderImage = placeholder;
    row.defaultImage = fallback;
    if (MyListRowContent::isLoadableAvatar(avatar))
        row.avatarUrl = avatar;
}

} // namespace

bool MyListRowContent::isLoadableAvatar(const QString& avatar)
{
    return avatar.endsWith(QLatin1String("png")) || avatar.endsWith(QLatin1String("jpg"));
}

bool MyListRowContent::offersDelete(Kind kind, int row, int rowCount)
{
    switch (kind) {
    case Friends:
        return row >= 0 && row < rowCount;
    case Family:
        return row > 0 && row < rowCount - 1;
    default:
        return false;
    }
}

QVariantMap MyListRowContent::visitorEntry()
{
    return {{"avatar", "my_visitor.png"}, {"nick_name", Localizable::text(QStringLiteral("MyViewController_vistor"))}};
}

MyListRow MyListRowContent::familyRow(const QVariantMap& record, int row, const FamilyContext& context,
                                      const UnreadCounts& unread)
{
    MyListRow content;
    const bool isVisitor = row == context.rowCount - 1;
    content.badge = unread.countFor(value(record, "username_im"));
    if (context.visitorMode)
        content.showsMe = isVisitor;
    else if (!isVisitor)
        content.showsMe = NumberText::intValue(record.value(QStringLiteral("serverID")))
                          == NumberText::intValue(context.currentUserServerId);

    if (isVisitor) {
        content.defaultImage = value(record, "avatar");
        content.tintDefaultImage = true;
        content.name = QStringLiteral("访客");
        content.nameFrame = QRect(60, 12, 200, 26);
        content.signatureFrame = QRect(60, 25, 230, 20);
        return content;
    }

    const QString avatar = value(record, "avatar");
    const QString portrait = genderPortrait(NumberText::intValue(record.value(QStringLiteral("gender"))));
    const QString ownName = PersonNames::shownName(record.value(QStringLiteral("serverID")),
                                                               value(record, "account_name"));
    const int usertype = row == 0 ? 0 : NumberText::intValue(record.value(QStringLiteral("usertype")));
    switch (usertype) {
    case 0:
        setHead(content, avatar, kLoading, portrait);
        content.signature = value(record, "sign");
        if (content.signature.isEmpty())
            content.signature = QStringLiteral("赶紧介绍一下自己吧");
        content.signatureFrame = QRect(60, 25, 230, 20);
        content.name = ownName;
        break;
    case 2:
        setHead(content, avatar, kLoading, portrait);
        content.typeMark = QStringLiteral("my_addUserTypeVIP");
        content.signature = value(record, "sign");
        content.name = ownName;
        break;
    case 3:
        setHead(content, avatar, kLoading, QStringLiteral("common_headPortrait_baby.png"));
        content.typeMark = QStringLiteral("my_addUserTypeBaby");
        content.name = value(record, "remark");
        break;
    default:
        setHead(content, avatar, kLoading, portrait);
        content.signatureFrame = QRect(60, 25, 230, 20);
        content.name = value(record, "remark");
        break;
    }
    return content;
}

MyListRow MyListRowContent::friendRow(const Friend& person, const UnreadCounts& unread)
{
    MyListRow content;
    setHead(content, person.avatar(), kLoading, genderPortrait(person.gender()));
    content.name = person.remark().isEmpty() ? person.accountName() : person.remark();
    content.signature = person.sign();
    content.signatureFrame = QRect(60, 25, 230, 20);
    content.badge = unread.countFor(person.usernameIm());
    return content;
}

MyListRow MyListRowContent::circleRow(const Circle& circle, const UnreadCounts& unread)
{
    MyListRow content;
    const QString head = QStringLiteral("zazAzozuv_common_circleDefaultHead.png");
    setHead(content, circle.avatar(), head, head);
    content.name = circle.clubName();
    content.nameFrame = QRect(60, 9, 200, 26);
    content.badge = unread.countFor(circle.usernameIm());
    return content;
}
