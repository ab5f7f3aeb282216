#pragma once

#include "platform/sdk/ChatMessage.h"

#include <QDateTime>
#include <QString>

// The customer-service conversation's greeting: shown first on every page, never stored or sent.
namespace ChatWelcomeMessage {

inline QString serviceAccount() { return QStringLiteral("admin"); }
QString text();
// `text` is the greeting as the app's emoji conversion gives it.
ChatMessage make(const QString& ownUsername, const QDateTime& now, const QString& text);
bool isWelcome(const ChatMessage& message);

} // namespace ChatWelcomeMessage
