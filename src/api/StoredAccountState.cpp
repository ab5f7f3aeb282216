#include "api/StoredAccountState.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"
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
    return ask(qqSource(), [] {
        const QVariant stored = PropertyList::read(qqLoginInformationPath());
        return stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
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
    return QDir(AppHome::documentFilePath(QStringLiteral("saveThirdPartyLoginInformation")))
        .filePath(QStringLiteral("saveQQLoginInformation"));
}
