#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The access tokens the QQ stand-in grants, and the check QQ's servers make of one for an app
// server: a token names the open id it was granted for and its expiry, sealed with QQ's own key
// (an HMAC-SHA256 over both). The key is not built into anything: it lives in a file that QQ's
// stand-ins share (the app's "qq-key-file" setting, the dev server's --qq-key-file), made with
// fresh random bytes by whichever reads it first.
namespace QQAccessToken {

// The key kept in `path`, made there (the owner's alone) when there is none; empty, with the
// reason in `error`, when the file can be neither read nor made.
QByteArray keyFrom(const QString& path, QString* error = nullptr);

// A token for `openId` good until `expiry`.
QString make(const QByteArray& key, const QString& openId, const QDateTime& expiry);

// Whether `token` was made with `key` for `openId` and is still good at `now`.
bool isValid(const QByteArray& key, const QString& openId, const QString& token, const QDateTime& now);

} // namespace QQAccessToken
