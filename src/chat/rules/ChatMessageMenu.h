#pragma once

#include "platform/sdk/ChatMessageBody.h"

#include <QStringList>

// The long-press menu of a message row, by the message's kind: a text can be copied.
namespace ChatMessageMenu {

inline QString copyTitle() { return QStringLiteral("复制"); }
inline QString deleteTitle() { return QStringLiteral("删除"); }
QStringList titles(ChatMessageBody::Kind kind);

} // namespace ChatMessageMenu
