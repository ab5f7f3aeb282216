#include "api/DeviceIdentity.h"

#include <QLocale>
#include <QMutex>
#include <QSysInfo>

#include <sys/utsname.h>

namespace {

QMutex sourceMutex;

std::function<DeviceIdentity()>& source()
{
    static std::function<DeviceIdentity()> s;
    return s;
}

DeviceIdentity systemIdentity()
{
    DeviceIdentity identity;
    struct utsname name;
    if (uname(&name) == 0)
        identity.machine = QString::fromUtf8(name.machine);
    identity.systemVersion = QSysInfo::productVersion();
    identity.preferredLanguage = QLocale::system().uiLanguages().value(0);
    return identity;
}

} // namespace

DeviceIdentity DeviceIdentity::current()
{
    std::function<DeviceIdentity()> s;
    {
        QMutexLocker lock(&sourceMutex);
        s = source();
    }
    return s ? s() : systemIdentity();
}

void DeviceIdentity::setSource(std::function<DeviceIdentity()> newSource)
{
    QMutexLocker lock(&sourceMutex);
    source() = std::move(newSource);
}
