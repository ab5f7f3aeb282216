#include "account/rules/ChatAccountCredentials.h"

#include "store/PropertyListFolder.h"

namespace {
const QString kUsername = QStringLiteral("username_im");
const QString kPassword = QStringLiteral("password_im");

QString stored(const QString& key)
{
    const QVariant value = PropertyListFolder::documents().readDictionary(ChatAccountCredentials::fileName()).value(key);
    return value.isValid() ? value.toString() : QString();
}
} // namespace

QString ChatAccountCredentials::fileName()
{
    return QStringLiteral("chatAccount");
}

void ChatAccountCredentials::save(const QString& username, const QString& password)
{
    PropertyListFolder::documents().save(fileName(), QVariant(QVariantMap{{kUsername, username}, {kPassword, password}}));
}

QString ChatAccountCredentials::username()
{
    return stored(kUsername);
}

QString ChatAccountCredentials::password()
{
    return stored(kPassword);
}

void ChatAccountCredentials::remove()
{
    PropertyListFolder::documents().save(fileName(), std::nullopt);
}
