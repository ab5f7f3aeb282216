#pragma once

#include <QString>
#include <QVariantMap>

// A widget that acts on the named events message rows raise. An event travels from the row up
// through its parents until one of them is a responder (the chat screen).
class ChatEventResponder
{
public:
    virtual ~ChatEventResponder() = default;
    virtual void routerEventWithName(const QString& name, const QVariantMap& userInfo) = 0;
};

namespace ChatRouterEvents {

inline QString headImageTap() { return QStringLiteral("kRouterEventChatHeadImageTapEventName"); }
inline QString textUrlTap() { return QStringLiteral("kRouterEventTextURLTapEventName"); }
inline QString voiceBubbleTap() { return QStringLiteral("kRouterEventAudioBubbleTapEventName"); }
inline QString imageBubbleTap() { return QStringLiteral("kRouterEventImageBubbleTapEventName"); }
inline QString locationBubbleTap() { return QStringLiteral("kRouterEventLocationBubbleTapEventName"); }
inline QString videoBubbleTap() { return QStringLiteral("kRouterEventChatCellVideoTapEventName"); }
inline QString resendTap() { return QStringLiteral("kResendButtonTapEventName"); }

} // namespace ChatRouterEvents
