#include "platform/sdk/ShareClient.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QUuid>

namespace {
QList<int>& script()
{
    static QList<int> codes;
    static const bool reset = [] {
        AppHome::addResetHandler([] { codes.clear(); });
        return true;
    }();
    Q_UNUSED(reset);
    return codes;
}

bool installedSetting(const QString& key, const QString& environment)
{
    return AppSettings::value(key, environment, QStringLiteral("1")) != QLatin1String("0");
}

const QList<QPair<ShareTarget, QString>>& names()
{
    static const QList<QPair<ShareTarget, QString>> list{{ShareTarget::WeChatSession, QStringLiteral("wechat-session")},
                                                        {ShareTarget::WeChatTimeline, QStringLiteral("wechat-timeline")},
                                                        {ShareTarget::Weibo, QStringLiteral("weibo")},
                                                        {ShareTarget::QQFriend, QStringLiteral("qq-friend")}};
    return list;
}

int nextResult()
{
    if (!script().isEmpty())
        return script().takeFirst();
    return AppSettings::value(QStringLiteral("share-result"), QStringLiteral("QUENVAR_SHARE_RESULT"),
                              QStringLiteral("0"))
        .toInt();
}

void answerLater(ShareClient::Completion completion, int code)
{
    if (!completion)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion, code] { completion(code); }, Qt::QueuedConnection);
}
} // namespace

QString ShareClient::targetName(ShareTarget target)
{
    for (const auto& [t, name] : names())
        if (t == target)
            return name;
    return QString();
}

bool ShareClient::isWeChatInstalled()
{
    return installedSetting(QStringLiteral("wechat-installed"), QStringLiteral("QUENVAR_WECHAT_INSTALLED"));
}

bool ShareClient::isQQInstalled()
{
    return installedSetting(QStringLiteral("qq-installed"), QStringLiteral("QUENVAR_QQ_INSTALLED"));
}

bool ShareClient::isWeiboInstalled()
{
    return installedSetting(QStringLiteral("weibo-installed"), QStringLiteral("QUENVAR_WEIBO_INSTALLED"));
}

bool ShareClient::isInstalled(ShareTarget target)
{
    switch (target) {
    case ShareTarget::WeChatSession:
    case ShareTarget::WeChatTimeline:
        return isWeChatInstalled();
    case ShareTarget::Weibo:
        return isWeiboInstalled();
    case ShareTarget::QQFriend:
        return isQQInstalled();
    }
    return false;
}

QString ShareClient::recordPath()
{
    return AppHome::filePath(QStringLiteral("sdk/shares.jsonl"));
}

void ShareClient::scriptResults(const QList<int>& codes)
{
    script() = codes;
}

void ShareClient::send(const ShareRequest& request, Completion completion)
{
    if (!isInstalled(request.target)) {
        answerLater(std::move(completion), resultNotInstalled);
        return;
    }
    const int code = nextResult();
    QJsonObject record{{QStringLiteral("target"), targetName(request.target)},
                       {QStringLiteral("shareType"), request.shareType},
                       {QStringLiteral("title"), request.title},
                       {QStringLiteral("text"), request.text},
                       {QStringLiteral("url"), request.url},
                       {QStringLiteral("previewUrl"), request.previewUrl},
                       {QStringLiteral("description"), request.description},
                       {QStringLiteral("hasThumbnail"), !request.thumbnail.isNull()},
                       {QStringLiteral("thumbnailQuality"), request.thumbnailQuality},
                       {QStringLiteral("sentAt"), Clock::now().toString(Qt::ISODateWithMs)},
                       {QStringLiteral("result"), code}};
    QDir home(AppHome::path());
    home.mkpath(QStringLiteral("sdk/share-images"));
    if (!request.image.isNull()) {
        const QString name = QStringLiteral("sdk/share-images/%1.png").arg(QUuid::createUuid().toString(QUuid::Id128));
        if (request.image.save(home.filePath(name), "PNG"))
            record.insert(QStringLiteral("image"), name);
    }
    QFile file(recordPath());
    if (file.open(QIODevice::Append))
        file.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
    answerLater(std::move(completion), code);
}

QList<RecordedShare> ShareClient::recordedShares()
{
    QList<RecordedShare> shares;
    QFile file(recordPath());
    if (!file.open(QIODevice::ReadOnly))
        return shares;
    const QDir home(AppHome::path());
    while (!file.atEnd()) {
        const QJsonObject o = QJsonDocument::fromJson(file.readLine()).object();
        if (o.isEmpty())
            continue;  // a line cut short by a crash is skipped, the rest still read
        RecordedShare share;
        for (const auto& [t, name] : names())
            if (name == o.value(QStringLiteral("target")).toString())
                share.target = t;
        share.shareType = o.value(QStringLiteral("shareType")).toInt();
        share.title = o.value(QStringLiteral("title")).toString();
        share.text = o.value(QStringLiteral("text")).toString();
        share.url = o.value(QStringLiteral("url")).toString();
        share.previewUrl = o.value(QStringLiteral("previewUrl")).toString();
        share.description = o.value(QStringLiteral("description")).toString();
        share.hasThumbnail = o.value(QStringLiteral("hasThumbnail")).toBool();
        share.thumbnailQuality = o.value(QStringLiteral("thumbnailQuality")).toDouble();
        const QString image = o.value(QStringLiteral("image")).toString();
        share.imagePath = image.isEmpty() ? QString() : home.filePath(image);
        share.sentAt = QDateTime::fromString(o.value(QStringLiteral("sentAt")).toString(), Qt::ISODateWithMs);
        share.resultCode = o.value(QStringLiteral("result")).toInt();
        shares.append(share);
    }
    return shares;
}
