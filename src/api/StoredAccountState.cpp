#include "api/StoredAccountState.h"

#include "platform/foundation/AppHome.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarUserDefault.h"

#include <QDir>
#include <QMutex>

namespace {

QMutex sourceMutex;

std::function<QVariantMap()>& currentUserSource()
{
    static std::function<QVariantMap()> source;
    return source;
}

std::function<QVariantMap()>& qqSource()
{
    static std::function<QVariantMap()> source;
    return source;
}

const QString& qqLoginInformationFolder()
{
    static const QString folder = QStringLiteral("saveThirdPartyLoginInformation");
    return folder;
}

const QString& qqLoginInformationName()
{
    static const QString name = QStringLiteral("saveQQLoginInformation");
    return name;
}

QVariantMap ask(std::function<QVariantMap()>& slot, const std::function<QVariantMap()>& fallback)
{
    std::function<QVariantMap()> source;
    {
        QMutexLocker lock(&sourceMutex);
        source = slot;
    }
    return source ? source() : fallback();
}

} // namespace

QVariantMap StoredAccountState::currentUser()
{
    return ask(currentUserSource(), [] { return QuenvarUserDefault::GetCurrentUser(); });
}

QVariantMap StoredAccountState::qqLoginInformation()
{
    // Asked at every upload, and mostly missing: the folder remembers what it last found.
    return ask(qqSource(), [] {
        return PropertyListFolder(PropertyListFolder::documents().filePath(qqLoginInformationFolder()))
            .readDictionary(qqLoginInformationName());
    });
}

void StoredAccountState::setCurrentUserSource(std::function<QVariantMap()> source)
{
    QMutexLocker lock(&sourceMutex);
    currentUserSource() = std::move(source);
}

void StoredAccountState::setQQLoginInformationSource(std::function<QVariantMap()> source)
{
    QMutexLocker lock(&sourceMutex);
    qqSource() = std::move(source);
}

QString StoredAccountState::qqLoginInformationPath()
{
    return QDir(AppHome::documentFilePath(qqLoginInformationFolder())).filePath(qqLoginInformationName());
}
