#include "api/DeviceTokens.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonFile.h"

namespace {

// Far above the tokens of every login a phone has known.
constexpr qint64 kLargestFile = 1024 * 1024;

// A damaged file is set aside and reads as no tokens: the phone signs in as a new one and is
// given another.
JsonFile::Result readTokens()
{
    return JsonFile::readMap(DeviceTokens::path(), kLargestFile);
}

} // namespace

QString DeviceTokens::path()
{
    return AppHome::filePath(QStringLiteral("deviceTokens.json"));
}

QString DeviceTokens::forLogin(const QString& login)
{
    if (login.isEmpty())
        return QString();
    // A file the disk cannot give now sends the sign-in without a token: it is checked as one
    // from a phone the server does not know, and the token is read again at the next.
    const QVariant token = readTokens().map.value(login);
    return token.typeId() == QMetaType::QString ? token.toString() : QString();
}

void DeviceTokens::addTo(QVariantMap& request, const QString& login)
{
    const QString token = forLogin(login);
    if (!token.isEmpty())
        request.insert(QLatin1String(field), token);
}

QVariantMap DeviceTokens::keptFrom(QVariantMap user)
{
    const QVariant token = user.take(QLatin1String(field));
    const QVariant login = user.value(QStringLiteral("user_name"));
    if (token.typeId() != QMetaType::QString || token.toString().isEmpty() || login.typeId() != QMetaType::QString
        || login.toString().isEmpty())
        return user;
    const JsonFile::Result file = readTokens();
    // Written now, the file would lose every other login's token: this one is not kept.
    if (!file.mayWriteOver())
        return user;
    QVariantMap tokens = file.map;
    if (tokens.value(login.toString()) == token)
        return user;
    tokens.insert(login.toString(), token);
    const QByteArray text = Json::serialize(tokens);
    AtomicFile::write(path(), text.constData(), text.size());
    return user;
}
