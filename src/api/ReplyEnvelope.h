#pragma once

#include "api/QuenvarPost.h"

class ClientError;

#include <QString>
#include <QVariant>

// The JSON object every API reply carries: {"status": {"code", "message", "no"}, "data"}.
class ReplyEnvelope
{
public:
    explicit ReplyEnvelope(const QVariant& reply);

    // The success test: "status"."code" is 20000 (number or text). A reply that is not an
    // object, or has no "status", fails.
    bool isSuccess() const;
    const QuenvarPost& status() const { return m_status; }

    const QVariant& reply() const { return m_reply; }
    // "data" as sent: an invalid QVariant when absent, the null marker when JSON null.
    QVariant data() const;
    bool hasUsableData() const;  // present and not JSON null

    // The decoded "status"."message", or the network-failure text when there is none or it
    // cannot be decoded.
    QString refusalText() const;

    static constexpr quint64 successCode = 20000;
    static QString networkFailureText();     // "亲，网络不给力哦！"
    // The server answered and said no, in its own words, as opposed to a connection, a status or
    // a reply that failed on the way: asking again as before gets the same answer.
    static bool isRefusal(const ClientError& error);

private:
    QVariant m_reply;
    QVariantMap m_object;
    QuenvarPost m_status;
};

// The server's refusal text when the account was signed in on another device. The client passes
// it on like any refusal; the screens answer it with the forced sign-out.
inline const QString SessionKickedMessage = QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！");
