#include "api/HolidaySplashDownload.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DownloadRules.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpRequest.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/NetworkThreads.h"
#include "platform/foundation/MainQueue.h"
#include "store/QuenvarUserDefault.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <memory>

namespace {

std::atomic<int> timeout{HolidaySplashDownload::defaultTimeoutMilliseconds};

HttpTransport& transport()
{
    static auto* instance = [] {
        auto* created = new HttpTransport(QCoreApplication::instance());
        NetworkThreads::track(created);
        return created;
    }();
    return *instance;
}

void recordOutcome(const QString& fileUrl)
{
    QVariantMap record = QuenvarUserDefault::getHolidayImageAndShowTime();
    record.insert(QStringLiteral("file_url"), fileUrl);
    QuenvarUserDefault::saveHolidayImageAndShowTime(record);
}

void startOnMainThread(const QString& url)
{
    const QUrl address(url);
    if (!DownloadRules::isDownloadable(address)) {
        recordOutcome(QStringLiteral(""));
        return;
    }
    HttpRequest request{address};
    request.transferTimeoutMilliseconds = timeout;
    // The picture replaces the last one only once it has come whole, owner-only like every file
    // AtomicFile writes (also where an older run left the last one readable to everyone).
    auto picture = std::make_shared<QByteArray>();

    request.maximumReplyBytes = HolidaySplashDownload::maximumBytes;
    request.deadlineMilliseconds = DownloadRules::deadlineMilliseconds();
    HttpReply* reply = transport().send(request);
    QObject::connect(reply, &HttpReply::readyRead, reply, [reply, picture] { picture->append(reply->readAll()); });
    QObject::connect(reply, &HttpReply::finished, reply, [reply, picture, url] {
        reply->deleteLater();
        picture->append(reply->readAll());
        const int status = reply->httpStatus().toInt();
        const bool downloaded = reply->error() == HttpReply::NoError && status >= 200 && status < 300;
        const QString path = AppHome::documentFilePath(HolidaySplashDownload::fileName());
        if (downloaded && QDir().mkpath(AppHome::documentsPath())
            && AtomicFile::write(path, picture->constData(), picture->size()))
            recordOutcome(url);
        else
            recordOutcome(QStringLiteral(""));
    });
}

} // namespace

void HolidaySplashDownload::start(const QString& url)
{
    if (MainQueue::isMainThread())
        startOnMainThread(url);
    else
        MainQueue::post([url] { startOnMainThread(url); });
}

QString HolidaySplashDownload::fileName()
{
    return QStringLiteral("holiday.png");
}

int HolidaySplashDownload::timeoutMilliseconds()
{
    return timeout;
}

void HolidaySplashDownload::setTimeoutMilliseconds(int milliseconds)
{
    timeout = milliseconds;
}
