#pragma once

#include <QString>
#include <QVariantMap>

// One part of a chat message: a text, or an attachment the service keeps (picture, film, place,
// voice clip, any other file). An attachment travels as a file in the service folder under
// `remoteKey`; each side keeps its own copy under `localPath` once fetched.
struct ChatMessageBody {
    enum class Kind { Text = 1, Image = 2, Video = 3, Location = 4, Voice = 5, File = 6 };
    // Of the attachment and of its thumbnail.
    enum class DownloadStatus { Downloading = 0, Succeeded = 1, Failed = 2, Pending = 3 };

    Kind kind = Kind::Text;
    QString text;
    QString displayName;
    QString localPath;
    QString remoteKey;
    QString thumbnailLocalPath;
    QString thumbnailRemoteKey;
    DownloadStatus downloadStatus = DownloadStatus::Succeeded;
    DownloadStatus thumbnailDownloadStatus = DownloadStatus::Succeeded;
    double latitude = 0;
    double longitude = 0;
    QString address;
    // Voice and video, in seconds.
    int duration = 0;

    static ChatMessageBody textBody(const QString& text);
    static ChatMessageBody ofKind(Kind kind);
    static ChatMessageBody imageBody(const QString& jpegPath);
    static ChatMessageBody voiceBody(const QString& wavPath, int seconds);
    static ChatMessageBody videoBody(const QString& mp4Path, const QString& thumbnailPath, int seconds);
    static ChatMessageBody locationBody(double latitude, double longitude, const QString& address);

    QVariantMap toMap() const;
    static ChatMessageBody fromMap(const QVariantMap& map);
};
