#include "ui/ShareTool.h"

#include "platform/kit/AlertView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ViewController.h"
#include "store/DBCircle.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/Localizable.h"

namespace {

QVariantMap webPage(const QVariant& object)
{
    return object.toMap();
}

QImage picture(const QVariant& object)
{
    return object.value<QImage>();
}

void send(const std::optional<ShareRequest>& request, ShareClient::Completion completion = nullptr)
{
    if (request)
        ShareClient::send(*request, std::move(completion));
}

} // namespace

void ShareTool::shareToTarget(int index, const QVariant& object, int shareType, ViewController* screen)
{
    switch (index) {
    case 0:
        shareToCircleWithObject(picture(object), screen);
        break;
    case 1:
        shareToSinaWeiBoWithObject(object, shareType);
        break;
    case 2:
        shareToWeiXinFriendsWithObject(object, shareType);
        break;
    case 3:
        shareToWeiXinWithObject(object, shareType);
        break;
    case 4:
        shareToQQFriendsWithObject(object, shareType);
        break;
    default:
        break;
    }
}

void ShareTool::shareToCircleWithObject(const QImage& picture, ViewController* controller)
{
    const QList<Circle> circles = DBCircle().getAllCircles();
    if (circles.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("圈子获取失败，请到vuri重新获取！"));
        return;
    }
    CirclePost post;
    post.circle = circles.first();
    post.allCircles = circles;
    post.selectedPhotos.append(picture);
    if (!controller || !controller->navigationController())
        return;
    if (ViewController* publish = Destinations::circlePublishPage.make(post))
        controller->navigationController()->pushViewController(publish, true);
}

std::optional<ShareRequest> ShareTool::weChatRequest(const QVariant& object, int shareType, bool moments)
{
    ShareRequest request;
    request.target = moments ? ShareTarget::WeChatTimeline : ShareTarget::WeChatSession;
    request.shareType = shareType;
    if (shareType == 1) {
        request.image = picture(object);
    } else if (shareType == 2) {
        const QVariantMap page = webPage(object);
        request.title = page.value(QStringLiteral("title")).toString();
        request.thumbnail = page.value(QStringLiteral("shareImage")).value<QImage>();
        request.thumbnailQuality = moments ? 0.0001 : 0.001;
        request.url = page.value(QStringLiteral("link_url")).toString();
    } else {
        return std::nullopt;
    }
    return request;
}

std::optional<ShareRequest> ShareTool::weiboRequest(const QVariant& object, int shareType)
{
    ShareRequest request;
    request.target = ShareTarget::Weibo;
    request.shareType = shareType;
    if (shareType == 1) {
        request.image = picture(object);
    } else if (shareType == 2) {
        const QVariantMap page = webPage(object);
        request.objectId = QStringLiteral("identifier1");
        request.title = page.value(QStringLiteral("title")).toString();
        request.thumbnail = page.value(QStringLiteral("shareImage")).value<QImage>();
        request.thumbnailQuality = 0.0001;
        request.url = page.value(QStringLiteral("link_url")).toString();
    } else {
        return std::nullopt;
    }
    request.userInfo = {
        {QStringLiteral("ShareMessageFrom"), QStringLiteral("myAnalysReportViewController")},
        {QStringLiteral("Other_Info_1"), 123},
        {QStringLiteral("Other_Info_2"), QVariantList{QStringLiteral("obj1"), QStringLiteral("obj2")}},
        {QStringLiteral("Other_Info_3"),
         QVariantMap{{QStringLiteral("key1"), QStringLiteral("obj1")}, {QStringLiteral("key2"), QStringLiteral("obj2")}}},
    };
    return request;
}

std::optional<ShareRequest> ShareTool::qqRequest(const QVariant& object, int shareType)
{
    ShareRequest request;
    request.target = ShareTarget::QQFriend;
    request.shareType = shareType;
    if (shareType == 1) {
        // The same picture serves as content and as preview.
        request.image = picture(object);
        request.title = Localizable::text(QStringLiteral("CommonHelp_Company"));
        request.description = Localizable::text(QStringLiteral("CommonHelp_Scale"));
    } else if (shareType == 2) {
        const QVariantMap page = webPage(object);
        request.url = page.value(QStringLiteral("link_url")).toString();
        request.title = page.value(QStringLiteral("title")).toString();
        request.description = QString(QLatin1String(""));
        request.previewUrl = page.value(QStringLiteral("img_url")).toString();
    } else {
        return std::nullopt;
    }
    return request;
}

void ShareTool::shareToWeiXinFriendsWithObject(const QVariant& object, int shareType)
{
    send(weChatRequest(object, shareType, true), [](int code) { showClientResult(ShareTarget::WeChatTimeline, code); });
}

void ShareTool::shareToWeiXinWithObject(const QVariant& object, int shareType)
{
    send(weChatRequest(object, shareType, false), [](int code) { showClientResult(ShareTarget::WeChatSession, code); });
}

void ShareTool::shareToSinaWeiBoWithObject(const QVariant& object, int shareType)
{
    send(weiboRequest(object, shareType), [](int code) { showClientResult(ShareTarget::Weibo, code); });
}

void ShareTool::shareToQQFriendsWithObject(const QVariant& object, int shareType)
{
    send(qqRequest(object, shareType), [](int code) { handleSendResult(code); });
}

void ShareTool::showClientResult(ShareTarget target, int code)
{
    QString message;
    if (code == ShareClient::resultSent)
        message = QStringLiteral("分享成功");
    else if (code == ShareClient::resultNotInstalled)
        message = target == ShareTarget::Weibo ? QStringLiteral("本机还未安装微博") : QStringLiteral("本机还未安装微信");
    else if (code != ShareClient::resultCancelled)
        message = Localizable::text(QStringLiteral("CommonHelp_sendFaild"));
    if (message.isEmpty())
        return;
    auto* alert = new AlertView(QString(), message, QString(), {Localizable::text(QStringLiteral("ok"))});
    alert->setObjectName(QStringLiteral("shareResultAlert"));
    alert->show();
}

QString ShareTool::resultMessageKey(int code)
{
    switch (code) {
    case -1:
        return QStringLiteral("CommonHelp_sendFaild");
    case 1:
        return QStringLiteral("CommonHelp_noQQ");
    case 2:
        return QStringLiteral("CommonHelp_noSuppportAPI");
    case 3:
    case 4:
    case 5:
        return QStringLiteral("CommonHelp_erroeParams");
    case 6:
        return QStringLiteral("CommonHelp_noReg");
    case 10000:
        return QStringLiteral("CommonHelp_noSupportTxt");
    case 10001:
        return QStringLiteral("CommonHelp_noSupportImg");
    default:
        return QString();
    }
}

void ShareTool::handleSendResult(int code)
{
    const QString key = resultMessageKey(code);
    if (key.isEmpty())
        return;
    auto* alert = new AlertView(QStringLiteral("Error"), Localizable::text(key), Localizable::text(QStringLiteral("cancel")), {});
    alert->show();
}
