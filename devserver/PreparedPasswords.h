#pragma once

#include <QByteArray>
#include <QList>
#include <QMultiHash>
#include <QString>

#include <optional>

// Password hashes and derived keys worked out ahead of a request's answer, on another thread:
// while a Scope lives, Credentials on this thread takes them instead of deriving again.
class PreparedPasswords
{
public:
    void addHash(const QString& password, const QString& hash);
    void addKey(const QString& password, const QByteArray& salt, int rounds, const QByteArray& key);

    // A fresh salted hash of `password`, used once.
    std::optional<QString> takeHash(const QString& password);
    std::optional<QByteArray> key(const QString& password, const QByteArray& salt, int rounds) const;

    class Scope
    {
    public:
        explicit Scope(PreparedPasswords& prepared);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PreparedPasswords* m_before;
    };
    // The prepared results of the request being answered on this thread, or null.
    static PreparedPasswords* current();

private:
    struct Key
    {
        QString password;
        QByteArray salt;
        int rounds;
        QByteArray key;
    };
    QMultiHash<QString, QString> m_hashes;
    QList<Key> m_keys;
};
