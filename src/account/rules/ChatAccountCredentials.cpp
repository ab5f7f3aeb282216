#include "account/rules/ChatAccountCredentials.h"

#include "platform/foundation/UserDefaults.h"
#include "store/PropertyListFolder.h"

namespace {
const QString kUsername = QStringLiteral("username_im");
const QString kPassword = QStringLiteral("password_im");

void takeOverLegacyFile()
{
    const PropertyListFolder documents = PropertyListFolder::documents();
    const QVariantMap legacy = documents.readDictionary(ChatAccountCredentials::legacyFileName());
    if (legacy.isEmpty())
        return;
    UserDefaults& defaults = UserDefaults::standard();
    // A sign-in after the old version wrote the file has the newer account in the defaults.
    if (defaults.stringForKey(kUsername).isEmpty()) {
        defaults.setObject(legacy.value(kUsername).toString(), kUsername);
        defaults.setObject(legacy.value(kPassword).toString(), kPassword);
        defaults.synchronize();
    }
    documents.save(ChatAccountCredentials::legacyFileName(), std::nullopt);
}

QString stored(const QString& key)
{
    takeOverLegacyFile();
    return UserDefaults::standard().stringForKey(key);
}
} // namespace

QString ChatAccountCredentials::legacyFileName()
{
    return QStringLiteral("chatAccount");
}

void ChatAccountCredentials::save(const QString& username, const QString& password)
{
    PropertyListFolder::documents().save(legacyFileName(), std::nullopt);
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(username, kUsername);
    defaults.setObject(password, kPassword);
    defaults.synchronize();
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
    PropertyListFolder::documents().save(legacyFileName(), std::nullopt);
    UserDefaults& defaults = UserDefaults::standard();
    defaults.removeObjectForKey(kUsername);
    defaults.removeObjectForKey(kPassword);
    defaults.synchronize();
}
