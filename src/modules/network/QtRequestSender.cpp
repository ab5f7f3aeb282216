#include "modules/network/QtRequestSender.h"

#include "platform/foundation/HttpRequest.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

QNetworkRequest::CacheLoadControl cacheLoadControl(HttpRequest::CacheUse use)
{
    switch (use) {
    case HttpRequest::CacheUse::Default:
        break;
    case HttpRequest::CacheUse::PreferCache:
        return QNetworkRequest::PreferCache;
    case HttpRequest::CacheUse::PreferNetwork:
        return QNetworkRequest::PreferNetwork;
    case HttpRequest::CacheUse::AlwaysNetwork:
        return QNetworkRequest::AlwaysNetwork;
    }
    return QNetworkRequest::PreferNetwork;
}

QNetworkRequest qtRequest(const HttpRequest& request)
{
    QNetworkRequest made(request.url);
    for (const HttpRequest::Header& header : request.headers)
        made.setRawHeader(header.first, header.second);
    if (request.cacheUse != HttpRequest::CacheUse::Default)
        made.setAttribute(QNetworkRequest::CacheLoadControlAttribute, cacheLoadControl(request.cacheUse));
    if (!request.keepInCache)
        made.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    made.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (request.transferTimeoutMilliseconds > 0)
        made.setTransferTimeout(request.transferTimeoutMilliseconds);
    return made;
}

QHttpMultiPart* multipartOf(const HttpRequest& request)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const HttpRequest::FormPart& part : request.formParts) {
        QHttpPart made;
        for (const HttpRequest::Header& header : part.headers)
            made.setRawHeader(header.first, header.second);
        made.setBody(part.body);
        multipart->append(made);
    }
    return multipart;
}

} // namespace

bool QtRequestSender::startsWithinSend(const HttpRequest& request)
{
    if (request.multipart)
        return false;
    if (request.verb == "GET")
        return true;
    if (request.verb == "POST" || request.verb == "PUT")
        return false;
    return request.body.isEmpty();
}

QNetworkReply* QtRequestSender::send(QNetworkAccessManager* manager, const HttpRequest& request)
{
    const QNetworkRequest made = qtRequest(request);
    if (request.multipart) {
        QHttpMultiPart* multipart = multipartOf(request);
        QNetworkReply* reply = request.verb == "POST" ? manager->post(made, multipart)
                                                      : manager->sendCustomRequest(made, request.verb, multipart);
        multipart->setParent(reply);
        return reply;
    }
    if (request.verb == "GET")
        return manager->get(made);
    if (request.verb == "POST")
        return manager->post(made, request.body);
    if (request.verb == "PUT")
        return manager->put(made, request.body);
    if (startsWithinSend(request))
        return manager->sendCustomRequest(made, request.verb);
    return manager->sendCustomRequest(made, request.verb, request.body);
}
