#include "PreparedPasswords.h"

namespace {

thread_local PreparedPasswords* t_current = nullptr;

} // namespace

void PreparedPasswords::addHash(const QString& password, const QString& hash)
{
    m_hashes.insert(password, hash);
}

void PreparedPasswords::addKey(const QString& password, const QByteArray& salt, int rounds, const QByteArray& key)
{
    m_keys.append(Key{password, salt, rounds, key});
}

std::optional<QString> PreparedPasswords::takeHash(const QString& password)
{
    const auto found = m_hashes.find(password);
    if (found == m_hashes.end())
        return std::nullopt;
    const QString hash = found.value();
    m_hashes.erase(found);
    return hash;
}

std::optional<QByteArray> PreparedPasswords::key(const QString& password, const QByteArray& salt, int rounds) const
{
    for (const Key& known : m_keys) {
        if (known.rounds == rounds && known.salt == salt && known.password == password)
            return known.key;
    }
    return std::nullopt;
}

PreparedPasswords::Scope::Scope(PreparedPasswords& prepared) : m_before(t_current)
{
    t_current = &prepared;
}

PreparedPasswords::Scope::~Scope()
{
    t_current = m_before;
}

PreparedPasswords* PreparedPasswords::current()
{
    return t_current;
}
