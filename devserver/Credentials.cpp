#include "Credentials.h"

#include "PreparedPasswords.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + count));
    return bytes;
}

thread_local qint64 t_derivations = 0;

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QByteArray Credentials::derive(const QString& password, const QByteArray& salt, int rounds)
{
    ++t_derivations;
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, 32);
}

qint64 Credentials::derivationsOnThisThread()
{
    return t_derivations;
}

QString Credentials::hashPassword(const QString& password)
{
    if (PreparedPasswords* prepared = PreparedPasswords::current()) {
        if (std::optional<QString> hash = prepared->takeHash(password))
            return *hash;
    }
    const QByteArray salt = randomBytes(16);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(Credentials::derive(password, salt, iterations).toBase64()));
}

std::optional<Credentials::StoredHash> Credentials::readStored(const QString& stored)
{
    const QStringList pieces = stored.split(u'$');
    if (pieces.size() != 4 || pieces.at(0) != QLatin1String("pbkdf2-sha256"))
        return std::nullopt;
    bool ok = false;
    const int rounds = pieces.at(1).toInt(&ok);
    if (!ok || rounds <= 0)
        return std::nullopt;
    return StoredHash{QByteArray::fromBase64(pieces.at(2).toLatin1()), rounds,
                      QByteArray::fromBase64(pieces.at(3).toLatin1())};
}

bool Credentials::verifyPassword(const QString& password, const QString& stored)
{
    const std::optional<StoredHash> hash = readStored(stored);
    if (!hash)
        return false;
    std::optional<QByteArray> key;
    if (const PreparedPasswords* prepared = PreparedPasswords::current())
        key = prepared->key(password, hash->salt, hash->rounds);
    return sameBytes(key ? *key : derive(password, hash->salt, hash->rounds), hash->hash);
}

QString Credentials::newToken()
{
    return QString::fromLatin1(randomBytes(16).toHex());
}

QString Credentials::digest(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QByteArray Credentials::loadOrCreateKey(const QString& folder, QString* error)
{
    QFile file(QDir(folder).filePath(QStringLiteral("secret.key")));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.readAll();
        if (key.size() >= 32)
            return key;
        file.close();
    }
    const QByteArray key = randomBytes(32);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(key) != key.size()) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(file.fileName());
        return QByteArray();
    }
    return key;
}

QString Credentials::chatPassword(const QByteArray& key, qint64 userId)
{
    const QByteArray mac = QMessageAuthenticationCode::hash("chat:" + QByteArray::number(userId), key,
                                                            QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.toHex().left(16));
}
