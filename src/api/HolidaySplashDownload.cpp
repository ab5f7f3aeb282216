#include "api/HolidaySplashDownload.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/DownloadRules.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpRequest.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/NetworkThreads.h"
#include "platform/foundation/MainQueue.h"
#include "store/QuenvarUserDefault.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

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
    QDir().mkpath(AppHome::documentsPath());
    auto file = std::make_shared<QSaveFile>(AppHome::documentFilePath(HolidaySplashDownload::fileName()));
    // Owner-only also where an older run left the picture readable to everyone.
    const bool opened = file->open(QIODevice::WriteOnly) && file->setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    request.maximumReplyBytes = HolidaySplashDownload::maximumBytes;
    request.deadlineMilliseconds = DownloadRules::deadlineMilliseconds();
    HttpReply* reply = transport().send(request);
    QObject::connect(reply, &HttpReply::readyRead, reply, [reply, file] {
        if (file->isOpen())
            file->write(reply->readAll());
    });
    QObject::connect(reply, &HttpReply::finished, reply, [reply, file, url, opened] {
        reply->deleteLater();
        if (file->isOpen())
            file->write(reply->readAll());
        const int status = reply->httpStatus().toInt();
        const bool downloaded = opened && reply->error() == HttpReply::NoError && status >= 200 && status < 300;
        if (downloaded && file->commit()) {
            recordOutcome(url);
        } else {
            file->cancelWriting();
            recordOutcome(QStringLiteral(""));
        }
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
