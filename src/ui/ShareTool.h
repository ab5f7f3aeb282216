#pragma once

#include "platform/sdk/ShareClient.h"
#include "ui/CirclePost.h"

#include <QImage>
#include <QList>
#include <QVariant>

#include <functional>
#include <optional>

class ViewController;

// Sends one thing to one place: a picture (share type 1, the object a QImage) or a web page
// (share type 2, the object a dictionary of "title", "shareImage" (QImage), "link_url" and
// "img_url") to WeChat moments or a friend, Sina Weibo or a QQ friend; or a picture into a
// circle through the publish screen (Destinations::circlePublishPage). Only QQ's answer is
// looked at. Main thread only.
class ShareTool
{
public:
    using CirclePost = ::CirclePost;

    // A share panel's pick: 0 the circle (pictures only, pushed on `screen`), 1 Weibo,
    // 2 WeChat moments, 3 a WeChat friend, 4 a QQ friend.
    static void shareToTarget(int index, const QVariant& object, int shareType, ViewController* screen);

    static void shareToCircleWithObject(const QImage& picture, ViewController* controller);
    static void shareToWeiXinFriendsWithObject(const QVariant& object, int shareType);
    static void shareToWeiXinWithObject(const QVariant& object, int shareType);
    static void shareToSinaWeiBoWithObject(const QVariant& object, int shareType);
    static void shareToQQFriendsWithObject(const QVariant& object, int shareType);
    // QQ's answer: an alert for the failure codes, nothing for 0 and unknown codes.
    static void handleSendResult(int code);
    // WeChat's and Weibo's answer, told to the user: sent, not installed or failed (a share the
    // user cancelled in the other app says nothing).
    static void showClientResult(ShareTarget target, int code);

    // The requests as handed to the clients; none for a share type other than 1 and 2.
    static std::optional<ShareRequest> weChatRequest(const QVariant& object, int shareType, bool moments);
    static std::optional<ShareRequest> weiboRequest(const QVariant& object, int shareType);
    static std::optional<ShareRequest> qqRequest(const QVariant& object, int shareType);
    // The localisation key of a QQ result code's message; empty when nothing is shown.
    static QString resultMessageKey(int code);
};
