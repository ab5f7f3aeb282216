#pragma once

#include <QString>

// A chat group the signed-in account has joined.
struct ChatGroup {
    QString groupId;
    QString groupSubject;

    bool operator==(const ChatGroup& o) const { return groupId == o.groupId && groupSubject == o.groupSubject; }
};
