#pragma once

#include "platform/sdk/GeoCoordinate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class HttpTransport;

// The weather-by-location web service: one GET of "telematics/v3/weather" with "location"
// (longitude,latitude, "%f" each), "output" "json" and "ak" the access key, always from the
// network, 30 seconds at most; the answer is the weather text at results[0].weather_data[0].weather.
// The address ("weather-api") and the key ("weather-key") are settings; no key is built in, and
// without both nothing is sent. The key only travels over HTTPS (plain HTTP to this machine
// excepted) and is never logged or recorded.
class WeatherService : public QObject
{
    Q_OBJECT
public:
    // The text is empty when the reply held none; the error is empty unless the request failed
    // or was not sent.
    using Completion = std::function<void(const QString& weatherText, const QString& error)>;

    explicit WeatherService(HttpTransport* network = nullptr, QObject* parent = nullptr);

    void weatherAtLocation(const GeoCoordinate& location, Completion completion);

    static QUrl serviceBase();
    static QString accessKey();
    // The request address, or an empty one with `why` set when it must not be sent.
    static QUrl requestUrl(const QUrl& base, const GeoCoordinate& location, const QString& key, QString* why = nullptr);
    // The weather text of a reply body; empty for anything else.
    static QString weatherTextFromReply(const QByteArray& body);

    // Each request as sent, its key blanked out (for tests).
    static QList<QUrl> recordedRequests();

    static constexpr int timeoutMilliseconds = 30000;
    // A weather answer is a few hundred bytes.
    static constexpr qint64 maximumAnswerBytes = 1024 * 1024;
    static constexpr int deadlineMilliseconds = 60000;

private:
    HttpTransport* network();

    QPointer<HttpTransport> m_network;
};
