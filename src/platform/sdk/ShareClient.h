#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// Where a share goes.
enum class ShareTarget { WeChatSession, WeChatTimeline, Weibo, QQFriend };

// One share request as the app hands it to an outside client.
struct ShareRequest
{
    ShareTarget target = ShareTarget::WeChatSession;
    int shareType = 1;  // 1: a picture
    QString title;
    QString text;
    QImage image;
    // A web page's address and picture address, a description, and the small picture some
    // clients show beside a page (JPEG at the quality given, 0 to 1).
    QString url;
    QString previewUrl;
    QString description;
    QImage thumbnail;
    double thumbnailQuality = 0;
    QString objectId;
    QVariantMap userInfo;
};

// A request as it was recorded: the picture is kept as a file beside the record.
struct RecordedShare
{
    ShareTarget target = ShareTarget::WeChatSession;
    int shareType = 0;
    QString title;
    QString text;
    QString imagePath;
    QString url;
    QString previewUrl;
    QString description;
    bool hasThumbnail = false;
    double thumbnailQuality = 0;
    QDateTime sentAt;
    int resultCode = 0;
};

// Stands in for the WeChat, Weibo and QQ share calls. Each request is written under the app's
// home ("sdk/shares.jsonl", pictures in "sdk/share-images/"), and answered on the main thread,
// after the call returns, with a result code: 0 sent, -2 cancelled by the user, others failed.
// The code comes from a script set by tests, else from the "share-result" setting, else 0.
// Whether an app is "installed" comes from the settings "wechat-installed", "qq-installed" and
// "weibo-installed" ("0" for not installed; installed when unset).
class ShareClient
{
public:
    using Completion = std::function<void(int resultCode)>;

    static bool isWeChatInstalled();
    static bool isQQInstalled();
    static bool isWeiboInstalled();
    static bool isInstalled(ShareTarget target);

    // A target whose app is not installed answers -3 and records nothing.
    static void send(const ShareRequest& request, Completion completion = nullptr);

    // The codes the next requests answer, in order (for tests).
    static void scriptResults(const QList<int>& codes);
    static QList<RecordedShare> recordedShares();
    static QString recordPath();

    static constexpr int resultSent = 0;
    static constexpr int resultCancelled = -2;
    static constexpr int resultNotInstalled = -3;

    static QString targetName(ShareTarget target);
};
