#include "platform/sdk/ChatMessageBody.h"

namespace {

const char* const kBodyKindNames[] = {"text", "image", "video", "location", "voice", "file"};

QString bodyKindName(ChatMessageBody::Kind kind)
{
    return QString::fromLatin1(kBodyKindNames[int(kind) - 1]);
}

ChatMessageBody::Kind bodyKindFromName(const QString& name)
{
    for (int i = 0; i < int(std::size(kBodyKindNames)); ++i)
        if (name == QLatin1String(kBodyKindNames[i]))
            return ChatMessageBody::Kind(i + 1);
    // An unknown kind is kept as a file: it carries no text.
    return ChatMessageBody::Kind::File;
}

ChatMessageBody::DownloadStatus statusFrom(const QVariant& value)
{
    const int status = value.isValid() ? value.toInt() : int(ChatMessageBody::DownloadStatus::Succeeded);
    if (status < 0 || status > 3)
        return ChatMessageBody::DownloadStatus::Failed;
    return ChatMessageBody::DownloadStatus(status);
}

} // namespace

ChatMessageBody ChatMessageBody::textBody(const QString& text)
{
    ChatMessageBody body;
    body.text = text;
    return body;
}

ChatMessageBody ChatMessageBody::ofKind(Kind kind)
{
    ChatMessageBody body;
    body.kind = kind;
    return body;
}

ChatMessageBody ChatMessageBody::imageBody(const QString& jpegPath)
{
    ChatMessageBody body = ofKind(Kind::Image);
    body.localPath = jpegPath;
    body.displayName = QStringLiteral("image.jpg");
    return body;
}

ChatMessageBody ChatMessageBody::voiceBody(const QString& wavPath, int seconds)
{
    ChatMessageBody body = ofKind(Kind::Voice);
    body.localPath = wavPath;
    body.displayName = QStringLiteral("audio.wav");
    body.duration = seconds;
    return body;
}

ChatMessageBody ChatMessageBody::videoBody(const QString& mp4Path, const QString& thumbnailPath, int seconds)
{
    ChatMessageBody body = ofKind(Kind::Video);
    body.localPath = mp4Path;
    body.thumbnailLocalPath = thumbnailPath;
    body.displayName = QStringLiteral("video.mp4");
    body.duration = seconds;
    return body;
}

ChatMessageBody ChatMessageBody::locationBody(double latitude, double longitude, const QString& address)
{
    ChatMessageBody body = ofKind(Kind::Location);
    body.latitude = latitude;
    body.longitude = longitude;
    body.address = address;
    return body;
}

QVariantMap ChatMessageBody::toMap() const
{
    QVariantMap map{{QStringLiteral("kind"), bodyKindName(kind)}};
    auto put = [&map](const char* key, const QString& value) {
        if (!value.isEmpty())
            map.insert(QLatin1String(key), value);
    };
    put("text", text);
    put("displayName", displayName);
    put("localPath", localPath);
    put("remoteKey", remoteKey);
    put("thumbnailLocalPath", thumbnailLocalPath);
    put("thumbnailRemoteKey", thumbnailRemoteKey);
    put("address", address);
    map.insert(QStringLiteral("downloadStatus"), int(downloadStatus));
    map.insert(QStringLiteral("thumbnailDownloadStatus"), int(thumbnailDownloadStatus));
    if (kind == Kind::Location) {
        map.insert(QStringLiteral("latitude"), latitude);
        map.insert(QStringLiteral("longitude"), longitude);
    }
    if (duration > 0)
        map.insert(QStringLiteral("duration"), duration);
    return map;
}

ChatMessageBody ChatMessageBody::fromMap(const QVariantMap& map)
{
    ChatMessageBody body;
    body.kind = bodyKindFromName(map.value(QStringLiteral("kind")).toString());
    body.text = map.value(QStringLiteral("text")).toString();
    body.displayName = map.value(QStringLiteral("displayName")).toString();
    body.localPath = map.value(QStringLiteral("localPath")).toString();
    body.remoteKey = map.value(QStringLiteral("remoteKey")).toString();
    body.thumbnailLocalPath = map.value(QStringLiteral("thumbnailLocalPath")).toString();
    body.thumbnailRemoteKey = map.value(QStringLiteral("thumbnailRemoteKey")).toString();
    body.address = map.value(QStringLiteral("address")).toString();
    body.downloadStatus = statusFrom(map.value(QStringLiteral("downloadStatus")));
    body.thumbnailDownloadStatus = statusFrom(map.value(QStringLiteral("thumbnailDownloadStatus")));
    body.latitude = map.value(QStringLiteral("latitude")).toDouble();
    body.longitude = map.value(QStringLiteral("longitude")).toDouble();
    body.duration = map.value(QStringLiteral("duration")).toInt();
    return body;
}
