#include "account/rules/ThirdPartyLogin.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/PropertyListFolder.h"

#include <QDir>
#include <QFile>

namespace {

const QString kFolder = QStringLiteral("saveThirdPartyLoginInformation");
const QString kFile = QStringLiteral("saveQQLoginInformation");

const QString kAccessToken = QStringLiteral("saveQQLoginAccessToken");
const QString kOpenId = QStringLiteral("saveQQLoginOpenId");
const QString kExpirationDate = QStringLiteral("saveQQLoginExpirationDate");

QString loginTextOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : NumberText::describe(value);
}

} // namespace

QString ThirdPartyLogin::getThirdPartyLoginInformationDirectory()
{
    const QString path = AppHome::documentFilePath(kFolder);
    if (!QDir(path).exists()) {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return path;
}

void ThirdPartyLogin::saveQQLoginInformation(const QVariantMap& information)
{
    PropertyListFolder(getThirdPartyLoginInformationDirectory()).save(kFile, QVariant(information));
}

QVariantMap ThirdPartyLogin::getQQLoginInformation()
{
    return PropertyListFolder(getThirdPartyLoginInformationDirectory()).readDictionary(kFile);
}

void ThirdPartyLogin::removeQQLoginInformation()
{
    // Not through getThirdPartyLoginInformationDirectory: the sign-in screen removes it on every
    // launch, and making the folder only to remove it again cost a millisecond before the window.
    QDir(AppHome::documentFilePath(kFolder)).removeRecursively();
}

QVariantMap ThirdPartyLogin::tokenInformation(const QString& accessToken, const QString& openId,
                                              const QDateTime& expirationDate)
{
    // Whole seconds toward zero, also before 1970.
    const qint64 milliseconds = expirationDate.toMSecsSinceEpoch();
    const qint64 seconds = milliseconds / 1000;
    return {{kAccessToken, accessToken},
            {kOpenId, openId},
            {kExpirationDate, NumberText::format("%lld", static_cast<long long>(seconds))}};
}

QVariantMap ThirdPartyLogin::mergedWithQQProfile(const QVariantMap& stored, const QVariantMap& profile)
{
    QVariantMap merged = stored;
    const auto take = [&](const char* replyKey, const char* storedKey, auto transform) {
        const QVariant value = profile.value(QLatin1String(replyKey));
        if (!value.isValid() || NullMarker::is(value))
            return;
        const QString text = loginTextOf(value);
        if (text.isEmpty())
            return;
        merged.insert(QLatin1String(storedKey), transform(text));
    };
    const auto same = [](const QString& text) { return text; };
    take("figureurl_qq_2", "saveQQLoginFigureUrl", same);
    take("nickname", "saveQQLoginNickName", same);
    take("gender", "saveQQLoginSex", [](const QString& text) {
        if (text == QStringLiteral("男"))
            return QStringLiteral("1");
        if (text == QStringLiteral("女"))
            return QStringLiteral("0");
        return text;
    });
    return merged;
}

bool ThirdPartyLogin::isQQLoginExpired(const QVariantMap& information, const QDateTime& now)
{
    const qint64 expiry = NumberText::integerValue(information.value(kExpirationDate));
    return expiry < now.toSecsSinceEpoch();
}
