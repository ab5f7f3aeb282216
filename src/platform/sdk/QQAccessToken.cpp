#include "platform/sdk/QQAccessToken.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>

#include <unistd.h>

namespace {

constexpr qsizetype kKeyBytes = 32;
// A key file holds the key's hex digits and at most a line break.
constexpr qint64 kLongestKeyFile = 2 * kKeyBytes + 2;

QByteArray seal(const QByteArray& key, const QString& openId, const QByteArray& expiry)
{
    return QMessageAuthenticationCode::hash(openId.toUtf8() + '\n' + expiry, key, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray readKey(const QString& path, bool* absent)
{
    QFile file(path);
    *absent = !file.exists();
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray key = QByteArray::fromHex(file.read(kLongestKeyFile).trimmed());
    return key.size() == kKeyBytes ? key : QByteArray();
}

} // namespace

QByteArray QQAccessToken::keyFrom(const QString& path, QString* error)
{
    bool absent = false;
    QByteArray key = readKey(path, &absent);
    if (!key.isEmpty() || !absent) {
        if (key.isEmpty() && error)
            *error = QStringLiteral("%1 holds no QQ key").arg(path);
        return key;
    }
    // Written aside and linked into place: two programs that start together both read the key
    // that got there first, never a half-written one.
    QByteArray made(kKeyBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(made.begin(), made.end());
    const QString aside = path + QStringLiteral(".%1.new").arg(QRandomGenerator::system()->generate64(), 0, 16);
    {
        QSaveFile file(aside);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
            || file.write(made.toHex() + '\n') < 0 || !file.commit()) {
            if (error)
                *error = QStringLiteral("cannot write the QQ key to %1").arg(path);
            return QByteArray();
        }
    }
    ::link(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData());
    QFile::remove(aside);
    key = readKey(path, &absent);
    if (key.isEmpty() && error)
        *error = QStringLiteral("cannot read the QQ key from %1").arg(path);
    return key;
}

QString QQAccessToken::make(const QByteArray& key, const QString& openId, const QDateTime& expiry)
{
    const QByteArray until = QByteArray::number(expiry.toSecsSinceEpoch());
    return QString::fromLatin1(until + '.' + seal(key, openId, until));
}

bool QQAccessToken::isValid(const QByteArray& key, const QString& openId, const QString& token, const QDateTime& now)
{
    if (key.isEmpty() || openId.isEmpty() || token.size() > 200)
        return false;
    const QByteArray text = token.toLatin1();
    const qsizetype dot = text.indexOf('.');
    if (dot <= 0)
        return false;
    bool isNumber = false;
    const QByteArray until = text.left(dot);
    const qint64 seconds = until.toLongLong(&isNumber);
    if (!isNumber || until != QByteArray::number(seconds) || seconds <= now.toSecsSinceEpoch())
        return false;
    const QByteArray expected = seal(key, openId, until);
    const QByteArray given = text.mid(dot + 1);
    if (given.size() != expected.size())
        return false;
    // Compared in full whatever differs first.
    char differs = 0;
    for (qsizetype i = 0; i < given.size(); ++i)
        differs |= char(given.at(i) ^ expected.at(i));
    return differs == 0;
}
