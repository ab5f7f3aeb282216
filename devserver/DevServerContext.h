#pragma once

#include "DevServerDatabase.h"
#include "DevServerLog.h"
#include "FileStore.h"
#include "Sessions.h"
#include "SignInThrottle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What every endpoint group works with: the database, the session rules, the stored files, the
// log, the password throttle, the data folder's key and the address the server is reached at
// ("http://127.0.0.1:N/").
struct DevServerContext
{
    DevServerDatabase& database;
    Sessions& sessions;
    FileStore& files;
    DevServerLog& log;
    SignInThrottle& throttle;
    QByteArray secretKey;
    QString publicBaseUrl;
    // The chat service's folder the app's clients share (--chat-service), whose note of one-to-one
    // messages the private-message list reads; none when empty.
    QString chatServiceFolder = QString();
    // QQ's key (--qq-key-file), which the QQ access tokens the app sends beside an open id are
    // checked with; empty: no QQ identity is taken.
    QByteArray qqKey = QByteArray();

    // What one request may store or send; server options.
    struct Bounds
    {
        int maxUploadRows = 100;
        int feedbacksPerHour = 10;
        int signUpsPerHour = 30;  // of one address
        int signUpsPerHourOverall = 1000;  // of all addresses together
        qint64 fileBytesPerAccount = qint64(256) * 1024 * 1024;  // the cloud store's files of one account
    };
    Bounds bounds;

    // Pictures are stored as the keys of stored files, since the port changes from run to run:
    // the address a client fetches one at. An empty text or an address elsewhere stays as it is.
    QString addressOf(const QString& stored) const { return addressOf(publicBaseUrl, stored); }
    // The same for a server reached at `base`, for a reader that holds no context.
    static QString addressOf(const QString& base, const QString& stored)
    {
        if (stored.isEmpty() || stored.contains(QLatin1String("://")))
            return stored;
        return base + QStringLiteral("files/") + stored;
    }
    // The same in UTF-8, for an answer written straight as text; `files` is the base's
    // "files/" address (filesAt).
    static QByteArray addressOf(const QByteArray& files, QByteArrayView stored)
    {
        if (stored.isEmpty() || stored.indexOf("://") >= 0)
            return stored.toByteArray();
        return QByteArray(files).append(stored);
    }
    static QByteArray filesAt(const QString& base) { return (base + QStringLiteral("files/")).toUtf8(); }
};
