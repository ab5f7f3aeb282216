#include "chat/rules/SystemMessageIntake.h"

#include <QSet>

namespace {

QString uuidOf(const QVariant& entry)
{
    return entry.toMap().value(QStringLiteral("msg_uuid")).toString();
}

QSet<QString> uuidsOf(const QVariantList& entries)
{
    QSet<QString> uuids;
    for (const QVariant& entry : entries)
        uuids.insert(uuidOf(entry));
    uuids.remove(QString());
    return uuids;
}

int integerOf(const QVariant& value)
{
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : 0;
}

} // namespace

SystemMessageIntake SystemMessageIntake::take(const QVariantMap& replyData, const QVariantList& pendingBefore,
                                              const QVariantList& noticesBefore)
{
    SystemMessageIntake intake;
    intake.pending = pendingBefore;
    intake.notices = noticesBefore;
    intake.unreadNoticeCount = integerOf(replyData.value(QStringLiteral("data_num_notice")));
    intake.page = integerOf(replyData.value(QStringLiteral("page")));

    QSet<QString> listed = uuidsOf(pendingBefore) + uuidsOf(noticesBefore);
    const QVariantList entries = replyData.value(QStringLiteral("notice_list")).toList();
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const QVariantMap entry = it->toMap();
        const int flag = integerOf(entry.value(QStringLiteral("operate_flag")));
        if (flag == -1)
            continue;
        const QString uuid = uuidOf(entry);
        intake.readUuids += uuid + QLatin1Char(',');
        if (!uuid.isEmpty() && listed.contains(uuid)) {
            // Listed before: it stays where it is, as the server now has it (read, say).
            for (QVariantList* list : {&intake.pending, &intake.notices})
                for (QVariant& earlier : *list)
                    if (uuidOf(earlier) == uuid)
                        earlier = entry;
            continue;
        }
        listed.insert(uuid);
        if (flag == 0)
            intake.notices.prepend(entry);
        else
            intake.pending.prepend(entry);
    }
    return intake;
}

int SystemMessageIntake::requestKind(const QVariantMap& entry)
{
    const QString type = entry.value(QStringLiteral("operate_type")).toString();
    if (type == QLatin1String("family_request"))
        return 0;
    if (type == QLatin1String("friend_request"))
        return 1;
    if (type == QLatin1String("user_request_club"))
        return 2;
    if (type == QLatin1String("club_request_user"))
        return 3;
    return integerOf(entry.value(QStringLiteral("notice_type")));
}

bool SystemMessageIntake::removeAnswered(QVariantList& pending, int answeredId)
{
    for (int i = 0; i < pending.size(); ++i) {
        if (integerOf(pending.at(i).toMap().value(QStringLiteral("id"))) == answeredId) {
            pending.removeAt(i);
            return true;
        }
    }
    return false;
}
