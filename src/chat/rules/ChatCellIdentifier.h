#pragma once

#include "platform/sdk/ChatMessageBody.h"

#include <QString>

// Reuse identifiers of message rows: rows are reused only among rows of one direction and kind.
namespace ChatCellIdentifier {

QString forMessage(bool isSender, ChatMessageBody::Kind kind);
inline QString timeRow() { return QStringLiteral("MessageCellTime"); }

} // namespace ChatCellIdentifier
