#pragma once

#include <QString>
#include <QVariantMap>

// What a failed request hands its completion: a domain, a code and a user-info dictionary.
// Errors the client makes itself carry the text to show as their domain; errors of the HTTP
// layer keep a technical domain (Latin letters), which screens answer with their own text.
class ClientError
{
public:
    ClientError() = default;
    ClientError(QString domain, qint64 code, QVariantMap userInfo = {});

    const QString& domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    const QVariantMap& userInfo() const { return m_userInfo; }
    QString localizedDescription() const;

    // A failure of the connection itself (refused, timed out, cancelled, TLS): the code is the
    // HttpReply::Error (the network library's error numbers).
    static QString networkErrorDomain();
    // A reply the JSON reader refused (bad status, unaccepted content type, broken JSON).
    static QString replyReaderErrorDomain();
    static QString localizedDescriptionKey();
    static QString httpStatusKey();

private:
    QString m_domain;
    qint64 m_code = 0;
    QVariantMap m_userInfo;
};
