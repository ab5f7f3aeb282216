#include "api/PublicParameters.h"

#include "api/DeviceIdentity.h"
#include "platform/foundation/NumberText.h"
#include "store/DBUser.h"

#include <QHash>
#include <QMutex>

namespace {

QMutex sourceMutex;

std::function<QString()>& sessionKeySource()
{
    static std::function<QString()> source;
    return source;
}

const QHash<QString, QString>& modelTable()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("i386"), QStringLiteral("Simulator")},
        {QStringLiteral("x86_64"), QStringLiteral("Simulator")},
        {QStringLiteral("iPhone1,1"), QStringLiteral("iPhone 1")},
        {QStringLiteral("iPhone1,2"), QStringLiteral("iPhone 3")},
        {QStringLiteral("iPhone2,1"), QStringLiteral("iPhone 3S")},
        {QStringLiteral("iPhone3,1"), QStringLiteral("iPhone 4")},
        {QStringLiteral("iPhone3,2"), QStringLiteral("iPhone 4")},
        {QStringLiteral("iPhone4,1"), QStringLiteral("iPhone 4S")},
        {QStringLiteral("iPhone5,1"), QStringLiteral("iPhone 5")},
        {QStringLiteral("iPhone5,2"), QStringLiteral("iPhone 5")},
        {QStringLiteral("iPhone5,3"), QStringLiteral("iPhone 5C")},
        {QStringLiteral("iPhone5,4"), QStringLiteral("iPhone 5C")},
        {QStringLiteral("iPhone6,1"), QStringLiteral("iPhone 5S")},
        {QStringLiteral("iPhone6,2"), QStringLiteral("iPhone 5S")},
        {QStringLiteral("iPhone7,1"), QStringLiteral("iPhone 6 Plus")},
        {QStringLiteral("iPhone7,2"), QStringLiteral("iPhone 6")},
        {QStringLiteral("iPod1,1"), QStringLiteral("iPod Touch 1")},
        {QStringLiteral("iPod2,1"), QStringLiteral("iPod Touch 2")},
        {QStringLiteral("iPod3,1"), QStringLiteral("iPod Touch 3")},
        {QStringLiteral("iPod4,1"), QStringLiteral("iPod Touch 4")},
        {QStringLiteral("iPod5,1"), QStringLiteral("iPod Touch 5")},
        {QStringLiteral("iPad1,1"), QStringLiteral("iPad 1")},
        {QStringLiteral("iPad2,1"), QStringLiteral("iPad 2")},
        {QStringLiteral("iPad2,2"), QStringLiteral("iPad 2")},
        {QStringLiteral("iPad2,3"), QStringLiteral("iPad 2")},
        {QStringLiteral("iPad2,4"), QStringLiteral("iPad 2")},
        {QStringLiteral("iPad2,5"), QStringLiteral("iPad Mini")},
        {QStringLiteral("iPad2,6"), QStringLiteral("iPad Mini")},
        {QStringLiteral("iPad2,7"), QStringLiteral("iPad Mini")},
        {QStringLiteral("iPad3,1"), QStringLiteral("iPad 3")},
        {QStringLiteral("iPad3,2"), QStringLiteral("iPad 3")},
        {QStringLiteral("iPad3,3"), QStringLiteral("iPad 3")},
        {QStringLiteral("iPad3,4"), QStringLiteral("iPad 3")},
        {QStringLiteral("iPad3,5"), QStringLiteral("iPad 3")},
        {QStringLiteral("iPad3,6"), QStringLiteral("iPad 3")},
    };
    return table;
}

// Every request names the phone: its text is made again only when the identity changed.
QString cellphoneTypeOf(const DeviceIdentity& device)
{
    static QMutex madeMutex;
    static QString madeMachine;
    static QString madeVersion;
    static QString made;
    QMutexLocker lock(&madeMutex);
    if (device.machine != madeMachine || device.systemVersion != madeVersion || made.isNull()) {
        made = PublicParameters::cellphoneType(device.machine, device.systemVersion);
        madeMachine = device.machine;
        madeVersion = device.systemVersion;
    }
    return made;
}

} // namespace

void PublicParameters::addTo(QVariantMap& parameters)
{
    static const QString interfaceRevisionText = QString::fromLatin1(interfaceRevision);
    static const QString appRevisionText = QString::fromLatin1(appRevision);
    static const QString appIdText = QString::fromLatin1(appId);
    static const QString platformText = QString::fromLatin1(platform);
    parameters.insert(QStringLiteral("intf_revision"), interfaceRevisionText);
    parameters.insert(QStringLiteral("app_revision"), appRevisionText);
    parameters.insert(QStringLiteral("app_id"), appIdText);
    parameters.insert(QStringLiteral("platform"), platformText);

    const DeviceIdentity device = DeviceIdentity::current();
    const QString type = cellphoneTypeOf(device);
    if (type.isNull())
        parameters.remove(QStringLiteral("cellphone_type"));
    else
        parameters.insert(QStringLiteral("cellphone_type"), type);

    parameters.insert(QStringLiteral("systemLaunguage"), device.preferredLanguage);
    // Nothing fills the address; it always goes out empty.
    parameters.insert(QStringLiteral("address"), QStringLiteral(""));

    const QString key = sessionKey();
    if (!key.isEmpty())
        parameters.insert(QStringLiteral("terminal_user_session_key"), key);
}

QString PublicParameters::modelName(const QString& machine)
{
    return modelTable().value(machine);
}

QString PublicParameters::cellphoneType(const QString& machine, const QString& systemVersion)
{
    const QString model = modelName(machine);
    if (model.isNull())
        return QString();
    return model + u'-' + NumberText::oneDecimal(NumberText::floatValue(systemVersion));
}

void PublicParameters::setSessionKeySource(std::function<QString()> source)
{
    QMutexLocker lock(&sourceMutex);
    sessionKeySource() = std::move(source);
}

QString PublicParameters::sessionKey()
{
    std::function<QString()> source;
    {
        QMutexLocker lock(&sourceMutex);
        source = sessionKeySource();
    }
    return source ? source() : DBUser().getUserSession();
}
