#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class HttpTransport;

// How one upload went: the store's HTTP status and, on failure, why.
struct CloudUploadResponseInfo
{
    int statusCode = 0;
    QString error;

    bool isOK() const { return statusCode >= 200 && statusCode < 300 && error.isEmpty(); }
};

// What a caller may add to an upload: the data's MIME type and a progress handler, which gets the
// key asked for and the fraction sent (0 to 1).
struct CloudUploadOption
{
    QString mimeType;
    std::function<void(const QString& key, double percent)> progressHandler;
};

// Stands in for the cloud object-storage upload client. It puts data as one object into the store
// at the upload address of the settings ("--cloud-upload", QUENVAR_CLOUD_UPLOAD_URL): a multipart
// POST with the token issued by the API server, the key when one is asked for, and the data as
// the part "file". The store answers a JSON object whose "key" names the stored object. A plain
// HTTP address of another machine is reached over HTTPS.
// Completion and progress run on the main thread.
class CloudStorageUploader : public QObject
{
    Q_OBJECT
public:
    using Completion =
        std::function<void(const CloudUploadResponseInfo& info, const QString& key, const QVariantMap& response)>;

    explicit CloudStorageUploader(QObject* parent = nullptr);

    // `key` may be empty: the store then names the object itself.
    void putData(const QByteArray& data, const QString& key, const QString& token, Completion complete,
                 const std::optional<CloudUploadOption>& option = std::nullopt);

    static QUrl uploadUrl();
    static QString defaultUploadUrl();

    // An upload that sends or receives nothing for this long fails, and so does one whose
    // answer is larger than a store's answer ever is or that has not ended after the deadline.
    static constexpr int timeoutMilliseconds = 30000;
    static constexpr qint64 maximumAnswerBytes = 1024 * 1024;
    static constexpr int deadlineMilliseconds = 5 * 60 * 1000;

private:
    HttpTransport* m_manager;
};
