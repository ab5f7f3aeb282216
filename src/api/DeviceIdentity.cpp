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

// The machine, system and language stay for the process; every request names them, and the
// system's version is read from a file.
const DeviceIdentity& systemIdentity()
{
    static const DeviceIdentity identity = [] {
        DeviceIdentity read;
        struct utsname name;
        if (uname(&name) == 0)
            read.machine = QString::fromUtf8(name.machine);
        read.systemVersion = QSysInfo::productVersion();
        read.preferredLanguage = QLocale::system().uiLanguages().value(0);
        return read;
    }();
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
