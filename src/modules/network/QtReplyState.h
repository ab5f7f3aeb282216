#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

// What a Qt reply tells of itself at one moment, as the HTTP client's thread hands it to the
// thread of the app's reply.
struct QtReplyState
{
    QUrl requestUrl;
    QUrl url;
    int error = 0;
    QString errorString;
    QVariant httpStatus;
    QVariant contentLength;
    QList<QPair<QByteArray, QByteArray>> headers;
};
