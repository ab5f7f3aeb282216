#include "diet/submissions/SubmissionUpload.h"

#include "api/CloudUploadRoad.h"

#include <QPointer>

SubmissionUpload::SubmissionUpload(QObject* parent) : QObject(parent), m_road(new CloudUploadRoad(this)) {}

void SubmissionUpload::start(const QVariantMap& parameters, const QString& uploadType, const QImage& picture,
                             Request request, PictureStored pictureStored, Finished finished)
{
    m_running = true;
    if (picture.isNull()) {
        submit(parameters, std::move(request), std::move(finished));
        return;
    }
    QPointer<SubmissionUpload> self(this);
    m_road->uploadSubmissionPicture(
        uploadType, picture,
        [self, parameters, request, pictureStored, finished](const QString& key, const QString& pictureUrl,
                                                              const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error) {
                self->end(finished, error);
                return;
            }
            pictureStored(pictureUrl);
            QVariantMap withPicture = parameters;
            withPicture.insert(QStringLiteral("local_image"), key);
            self->submit(withPicture, request, finished);
        });
}

void SubmissionUpload::submit(QVariantMap parameters, Request request, Finished finished)
{
    QPointer<SubmissionUpload> self(this);
    request(parameters, [self, finished](const QVariant&, const std::optional<ClientError>& error) {
        if (self)
            self->end(finished, error);
    });
}

void SubmissionUpload::end(const Finished& finished, const std::optional<ClientError>& error)
{
    m_running = false;
    finished(error);
    deleteLater();
}
