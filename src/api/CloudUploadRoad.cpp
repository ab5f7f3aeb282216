#include "api/CloudUploadRoad.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "api/StoredSessionKey.h"
#include "api/UploadPicture.h"
#include "platform/foundation/MainQueue.h"
#include "platform/sdk/CloudStorageUploader.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace {

QString textOf(const QVariant& result, const char* key)
{
    return result.toMap().value(QLatin1String(key)).toString();
}

// The pictures of one topic on their way: their keys in order, and whether the set has failed.
struct TopicUpload
{
    QStringList keys;
    int outstanding = 0;
    bool ended = false;
};

} // namespace

CloudUploadRoad::CloudUploadRoad(QObject* parent)
    : QObject(parent), m_uploader(new CloudStorageUploader(this))
{
}

QString CloudUploadRoad::failureText()
{
    return QStringLiteral("图片上传失败，请重试！");
}

void CloudUploadRoad::put(const QImage& picture, double quality, const QString& token,
                          std::function<void(double)> progress, KeyCompletion done)
{
    const QByteArray data = picture.isNull() ? QByteArray() : UploadPicture::jpegData(picture, quality);
    if (data.isEmpty() || token.isEmpty()) {
        MainQueue::post([done] { done(QString(), ClientError(failureText(), 0)); });
        return;
    }
    CloudUploadOption option;
    option.mimeType = QStringLiteral("image/jpeg");
    if (progress)
        option.progressHandler = [progress](const QString&, double fraction) { progress(fraction); };
    m_uploader->putData(
        data, QString(), token,
        [done](const CloudUploadResponseInfo& info, const QString&, const QVariantMap& response) {
            const QString key = response.value(QStringLiteral("key")).toString();
            if (!info.isOK() || key.isEmpty())
                done(QString(), ClientError(failureText(), 0));
            else
                done(key, std::nullopt);
        },
        option);
}

void CloudUploadRoad::uploadSubmissionPicture(const QString& uploadType, const QImage& croppedPicture,
                                              SubmissionCompletion done)
{
    QVariantMap request{{QStringLiteral("upload_type"), uploadType}};
    StoredSessionKey::writeInto(request);

    QPointer<CloudUploadRoad> self(this);
    QuenvarClientForDietAndSport::sharedClient()->getQiNiuUploadToken(
        request, [self, croppedPicture, done](const QVariant& result, const std::optional<ClientError>& error) {
            if (error) {
                done(QString(), QString(), error);
                return;
            }
            if (!self)
                return;
            const QString hostUrl = textOf(result, "host_url");
            self->put(croppedPicture, UploadPicture::submissionQuality, textOf(result, "upload_token"), {},
                      [hostUrl, done](const QString& key, const std::optional<ClientError>& failure) {
                          done(key, failure ? QString() : hostUrl + key, failure);
                      });
        });
}

void CloudUploadRoad::requestCommunityToken(std::function<void(const std::optional<ClientError>&)> failed,
                                            TokenCompletion next)
{
    QVariantMap request;
    QPointer<CloudUploadRoad> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_uptoken(
        request, [self, failed, next](const QVariant& result, const std::optional<ClientError>& error) {
            if (error) {
                failed(error);
                return;
            }
            if (self)
                next(textOf(result, "uptoken"));
        });
}

void CloudUploadRoad::uploadCommunityPicture(const QImage& croppedPicture, Progress progress, KeyCompletion done)
{
    QPointer<CloudUploadRoad> self(this);
    requestCommunityToken([done](const std::optional<ClientError>& error) { done(QString(), error); },
                          [self, croppedPicture, progress, done](const QString& token) {
                              self->put(croppedPicture, UploadPicture::fullQuality, token, progress, done);
                          });
}

void CloudUploadRoad::uploadTopicPicturesOneByOne(const QList<std::pair<int, QImage>>& pictures,
                                                  TopicProgress progress, TopicPictureDone done,
                                                  std::function<void(const ClientError&)> tokenRefused)
{
    QPointer<CloudUploadRoad> self(this);
    requestCommunityToken(
        [tokenRefused](const std::optional<ClientError>& error) { tokenRefused(error.value_or(ClientError())); },
        [self, pictures, progress, done](const QString& token) {
            for (const auto& [index, picture] : pictures) {
                std::function<void(double)> slotProgress;
                if (progress)
                    slotProgress = [progress, index = index](double fraction) { progress(index, fraction); };
                self->put(UploadPicture::scaledForTopic(picture), UploadPicture::fullQuality, token, slotProgress,
                          [done, index = index](const QString& key, const std::optional<ClientError>&) { done(index, key); });
            }
        });
}

void CloudUploadRoad::uploadTopicPictures(const QList<QImage>& pictures, TopicProgress progress, TopicCompletion done)
{
    if (pictures.isEmpty()) {
        MainQueue::post([done] { done(QString(), std::nullopt); });
        return;
    }
    QPointer<CloudUploadRoad> self(this);
    requestCommunityToken([done](const std::optional<ClientError>& error) { done(QString(), error); },
                          [self, pictures, progress, done](const QString& token) {
        auto upload = std::make_shared<TopicUpload>();
        upload->keys = QStringList(QList<QString>(pictures.size()));
        upload->outstanding = int(pictures.size());
        for (int index = 0; index < pictures.size(); ++index) {
            std::function<void(double)> slotProgress;
            if (progress)
                slotProgress = [progress, index](double fraction) { progress(index, fraction); };
            self->put(UploadPicture::scaledForTopic(pictures.at(index)), UploadPicture::fullQuality, token,
                      slotProgress, [upload, index, done](const QString& key, const std::optional<ClientError>& error) {
                          if (upload->ended)
                              return;
                          if (error) {
                              upload->ended = true;
                              done(QString(), error);
                              return;
                          }
                          upload->keys[index] = key;
                          // Whichever answer completes the set sends it on.
                          if (--upload->outstanding == 0) {
                              upload->ended = true;
                              done(upload->keys.join(u','), std::nullopt);
                          }
                      });
        }
    });
}
