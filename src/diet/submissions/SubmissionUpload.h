#pragma once

#include "api/ClientCompletionBlock.h"

#include <QImage>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

class CloudUploadRoad;

// One submission to the library on its road: with a picture, the token, the picture into the
// cloud store and then the submission carrying the stored key as "local_image"; without one,
// the submission alone. A picture that could not be stored ends the road with the road's
// failure: nothing is submitted. While a road runs the form takes no second one. The road is
// not the form's: made without a parent, it runs on after the form is left and deletes itself
// once it has reported its end.
class SubmissionUpload : public QObject
{
    Q_OBJECT
public:
    using Request = std::function<void(QVariantMap& parameters, ClientCompletionBlock block)>;
    // The picture's full address, once it is stored.
    using PictureStored = std::function<void(const QString& pictureUrl)>;
    using Finished = std::function<void(const std::optional<ClientError>& error)>;

    explicit SubmissionUpload(QObject* parent = nullptr);

    bool isRunning() const { return m_running; }
    // A null picture sends none.
    void start(const QVariantMap& parameters, const QString& uploadType, const QImage& picture, Request request,
               PictureStored pictureStored, Finished finished);

private:
    void submit(QVariantMap parameters, Request request, Finished finished);
    void end(const Finished& finished, const std::optional<ClientError>& error);

    CloudUploadRoad* m_road;
    bool m_running = false;
};
