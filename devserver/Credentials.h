#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How the dev server keeps what must not be stored in the clear: passwords as salted PBKDF2
// hashes, session keys and upload tokens as SHA-256 digests of random tokens, and the chat
// account's password derived from a key that lives only in the data folder. The derivations
// are slow on purpose; those of a request answered over HTTP are made ahead on another thread
// (PasswordWork) and taken from PreparedPasswords here.
class Credentials
{
public:
    // "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in base64.
    static QString hashPassword(const QString& password);
    static bool verifyPassword(const QString& password, const QString& stored);

    struct StoredHash
    {
        QByteArray salt;
        int rounds = 0;
        QByteArray hash;
    };
    static std::optional<StoredHash> readStored(const QString& stored);
    static QByteArray derive(const QString& password, const QByteArray& salt, int rounds);
    // How many derivations this thread has made.
    static qint64 derivationsOnThisThread();

    // 32 random hexadecimal digits.
    static QString newToken();
    static QString digest(const QString& token);

    // The data folder's own key ("secret.key", readable by its owner only), made on first use.
    static QByteArray loadOrCreateKey(const QString& folder, QString* error);
    static QString chatPassword(const QByteArray& key, qint64 userId);

    static constexpr int iterations = 10000;
};
