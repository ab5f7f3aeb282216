#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// How one reply of the notice list joins what the system-message list shows: requests waiting
// for an answer and notices, each newest first, new entries above the ones listed before.
struct SystemMessageIntake {
    QVariantList pending;
    QVariantList notices;
    // Every entry of the reply that is listed now or was listed before, each uuid followed by
    // ",", in reverse order of the reply: what is reported read.
    QString readUuids;
    int unreadNoticeCount = 0;
    int page = 0;

    // An entry whose uuid is already listed is not listed twice, but still reported read; the
    // listed one takes the reply's copy (an entry read since shows as read).
    static SystemMessageIntake take(const QVariantMap& replyData, const QVariantList& pendingBefore,
                                    const QVariantList& noticesBefore);

    // 0 family, 1 friend, 2 a request to join the user's circle, 3 a circle's invitation; any
    // other "operate_type" takes the entry's "notice_type" as its code.
    static int requestKind(const QVariantMap& entry);
    // Removes the first pending entry whose "id" equals the answered id as an integer.
    static bool removeAnswered(QVariantList& pending, int answeredId);
};
