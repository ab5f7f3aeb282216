#pragma once

#include "api/ClientCompletionBlock.h"
#include "api/HttpSession.h"
#include "api/RequestTask.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <memory>

// The one client of the API server. Every endpoint operation is one call of a transport with its
// path, the parameters and the caller's completion; the transport adds the public parameters to
// the caller's own dictionary, sends the request and calls the completion on the main thread as a
// new task with the reply's "data" or an error whose domain is the text to show.
class QuenvarClient : public QObject
{
    Q_OBJECT
public:
    static QuenvarClient* sharedClient();
    static bool isReachable();

    // The API server's base address ("--api", QUENVAR_API_BASE); its path ends in "/api/".
    static QUrl baseUrl();
    static QString defaultBaseUrl();

    // Decodes a server message (backslash-u escapes and the other escapes of old-style property
    // lists, "\r\n" written out as text). A null QString in gives the network-failure text; a
    // message that cannot be decoded gives a null QString.
    static QString replaceUnicode(const QString& message);

    std::shared_ptr<RequestTask> postWithUrl(const QString& path, QVariantMap& params, ClientCompletionBlock block);
    std::shared_ptr<RequestTask> getWithUrl(const QString& path, QVariantMap& params, ClientCompletionBlock block);
    std::shared_ptr<RequestTask> putWithUrl(const QString& path, QVariantMap& params, ClientCompletionBlock block);

    QVariantMap& AddPublicParamsForDictionary(QVariantMap& parameters);
    static QString getCurrentDeviceType();
    QString getCurrentLanguage() const;

    // Pretty-printed JSON of a dictionary or array of texts, numbers, dictionaries and arrays; a
    // null QString for anything else.
    QString ToJson(const QVariant& object) const;
    // Ten random capital letters and the current Unix time in whole seconds.
    QString getUUID() const;

    // Sign-up by phone number: multipart with the head image when "avatar_have_flag" is "1".
    void Register(const QVariantMap& params, ClientCompletionBlock block);
    // A family member becomes an account; multipart when the head-image file holds a picture.
    void RegisterBToA(const QVariantMap& params, ClientCompletionBlock block);
    // Sign-in; the completion receives "data"."user", and a refusal's code is the status code.
    void Load(const QVariantMap& params, ClientCompletionBlock block);

protected:
    enum class Verb { Get, Post, Put };
    // What a success hands the completion: "data", or the whole reply when "data" is absent or
    // null (the transports); or "data" exactly as sent (the multipart road and its twins).
    enum class SuccessResult { DataOrWholeReply, DataUnchanged };

    // `cacheName` names the folder of this class's disk cache.
    explicit QuenvarClient(const QString& cacheName);

    std::shared_ptr<RequestTask> send(Verb verb, const QString& path, QVariantMap& params,
                                      SuccessResult success, ClientCompletionBlock block);
    // A multipart POST on a one-off session: the parameters (public ones added in place) as text
    // parts in key order, then the head image as the file part "avatar" when the file exists.
    static std::shared_ptr<RequestTask> sendMultipart(const QString& path, QVariantMap& params,
                                                      ClientCompletionBlock block);
    static void deliverEnvelope(const JsonReplyReader::Reply& reply, SuccessResult success,
                                const ClientCompletionBlock& block);

private:
    void placeDiskCache();

    QString m_cacheName;
    HttpSession* m_session;
};
