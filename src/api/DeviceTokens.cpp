#include "api/DeviceTokens.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"

#include <QFile>

namespace {

QVariantMap readAll()
{
    QFile file(DeviceTokens::path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A damaged file reads as no tokens: the phone signs in as a new one and is given another.
    return Json::parse(file.readAll()).toMap();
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
    const QVariant token = readAll().value(login);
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
    QVariantMap tokens = readAll();
    if (tokens.value(login.toString()) == token)
        return user;
    tokens.insert(login.toString(), token);
    const QByteArray text = Json::serialize(tokens);
    AtomicFile::write(path(), text.constData(), text.size());
    return user;
}
