#include "platform/sdk/WeatherService.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/NetworkThreads.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpRequest.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/LoopbackAddress.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QUrlQuery>

namespace {
QList<QUrl>& recorded()
{
    static QList<QUrl> list;
    static const bool reset = [] {
        AppHome::addResetHandler([] { list.clear(); });
        return true;
    }();
    Q_UNUSED(reset);
    return list;
}

QUrl withoutKey(QUrl url)
{
    QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("ak"))) {
        query.removeAllQueryItems(QStringLiteral("ak"));
        query.addQueryItem(QStringLiteral("ak"), QStringLiteral("(hidden)"));
    }
    url.setQuery(query);
    return url;
}
} // namespace

WeatherService::WeatherService(HttpTransport* network, QObject* parent) : QObject(parent), m_network(network)
{
}

HttpTransport* WeatherService::network()
{
    if (!m_network) {
        m_network = new HttpTransport(this);
        NetworkThreads::track(m_network);
    }
    return m_network;
}

QUrl WeatherService::serviceBase()
{
    return QUrl(AppSettings::value(QStringLiteral("weather-api"), QStringLiteral("QUENVAR_WEATHER_API")));
}

QString WeatherService::accessKey()
{
    return AppSettings::value(QStringLiteral("weather-key"), QStringLiteral("QUENVAR_WEATHER_KEY"));
}

QUrl WeatherService::requestUrl(const QUrl& base, const GeoCoordinate& location, const QString& key, QString* why)
{
    auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QUrl();
    };
    if (!base.isValid() || base.host().isEmpty())
        return refuse(QStringLiteral("no weather service address"));
    if (key.isEmpty())
        return refuse(QStringLiteral("no weather service key"));
    const QString scheme = base.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && LoopbackAddress::isLoopback(base)))
        return refuse(QStringLiteral("the weather service key only goes over https"));
    if (!location.isValid())
        return refuse(QStringLiteral("no location"));
    QUrl url = base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("telematics/v3/weather"));
    // Built by hand to keep the parameters in this order and the comma unescaped.
    const QString query = QStringLiteral("location=%1,%2&output=json&ak=%3")
                              .arg(location.longitude(), 0, 'f', 6)
                              .arg(location.latitude(), 0, 'f', 6)
                              .arg(QString::fromLatin1(QUrl::toPercentEncoding(key)));
    url.setQuery(query);
    return url;
}

QString WeatherService::weatherTextFromReply(const QByteArray& body)
{
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const QJsonArray results = root.value(QStringLiteral("results")).toArray();
    if (results.isEmpty())
        return QString();
    const QJsonArray days = results.first().toObject().value(QStringLiteral("weather_data")).toArray();
    if (days.isEmpty())
        return QString();
    return days.first().toObject().value(QStringLiteral("weather")).toString();
}

void WeatherService::weatherAtLocation(const GeoCoordinate& location, Completion completion)
{
    QString why;
    const QUrl url = requestUrl(serviceBase(), location, accessKey(), &why);
    if (url.isEmpty()) {
        if (completion)
            QMetaObject::invokeMethod(
                this, [completion, why] { completion(QString(), why); }, Qt::QueuedConnection);
        return;
    }
    recorded().append(withoutKey(url));
    HttpRequest request(url);
    request.cacheUse = HttpRequest::CacheUse::AlwaysNetwork;
    request.keepInCache = false;
    request.transferTimeoutMilliseconds = timeoutMilliseconds;
    request.maximumReplyBytes = maximumAnswerBytes;
    request.deadlineMilliseconds = deadlineMilliseconds;
    HttpReply* reply = network()->send(request);
    connect(reply, &HttpReply::finished, this, [reply, completion] {
        reply->deleteLater();
        const int status = reply->httpStatus().toInt();
        if (reply->error() != HttpReply::NoError || status >= 400) {
            // The error text names the address, key included: say only what went wrong.
            const QString error = status >= 400 ? QStringLiteral("HTTP %1").arg(status)
                                                : QStringLiteral("network error %1").arg(int(reply->error()));
            if (completion)
                completion(QString(), error);
            return;
        }
        if (completion)
            completion(weatherTextFromReply(reply->readAll()), QString());
    });
}

QList<QUrl> WeatherService::recordedRequests()
{
    return recorded();
}
