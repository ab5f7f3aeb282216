#pragma once

#include "api/ClientError.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class CloudStorageUploader;

// The road of a picture into the cloud store: an upload token from the API server, the picture
// as JPEG into the store, and the key the store answers. A screen keeps one road for its life.
// Every completion runs on the main thread and gets either the key or an error whose domain is
// the text to show: a refused token request passes the server's error on; a failed upload, or
// one answered without a key, fails with `failureText()`, so the caller never sends its request
// as if the picture were there.
class CloudUploadRoad : public QObject
{
    Q_OBJECT
public:
    using KeyCompletion = std::function<void(const QString& key, const std::optional<ClientError>& error)>;
    // `pictureUrl` is the token reply's "host_url" followed by the key.
    using SubmissionCompletion =
        std::function<void(const QString& key, const QString& pictureUrl, const std::optional<ClientError>& error)>;
    using Progress = std::function<void(double fraction)>;
    using TopicProgress = std::function<void(int index, double fraction)>;
    // `keys` joined by "," in the order of the pictures.
    using TopicCompletion = std::function<void(const QString& keys, const std::optional<ClientError>& error)>;

    explicit CloudUploadRoad(QObject* parent = nullptr);

    // A library submission's picture, already scaled and cropped, at JPEG quality 0.1. The token
    // is asked for with `uploadType`: "food", "menu" (a dish) or "sport".
    void uploadSubmissionPicture(const QString& uploadType, const QImage& croppedPicture, SubmissionCompletion done);
    // A comment's or a circle's picture as cropped, at full quality; `progress` may be empty.
    void uploadCommunityPicture(const QImage& croppedPicture, Progress progress, KeyCompletion done);
    // Some pictures of a topic under one token, each scaled to 400 wide, at full quality, side by
    // side; each answers on its own (an empty key for a failure), so keys that arrived are kept.
    // A refused token answers `tokenRefused` instead.
    using TopicPictureDone = std::function<void(int index, const QString& key)>;
    void uploadTopicPicturesOneByOne(const QList<std::pair<int, QImage>>& pictures, TopicProgress progress,
                                     TopicPictureDone done, std::function<void(const ClientError&)> tokenRefused);
    // A topic's pictures, each scaled to 400 wide, at full quality; the uploads run side by side.
    void uploadTopicPictures(const QList<QImage>& pictures, TopicProgress progress, TopicCompletion done);

    static QString failureText();  // "图片上传失败，请重试！"

private:
    using TokenCompletion = std::function<void(const QString& token)>;
    void requestCommunityToken(std::function<void(const std::optional<ClientError>&)> failed, TokenCompletion next);
    void put(const QImage& picture, double quality, const QString& token, std::function<void(double)> progress,
             KeyCompletion done);

    CloudStorageUploader* m_uploader;
};
