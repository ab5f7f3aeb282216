#include "scale/rules/BoundScaleRefresher.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "scale/rules/BoundScaleStore.h"
#include "scale/rules/CommonHelpScale.h"
#include "scale/rules/ScaleDeviceService.h"
#include "scale/rules/ScaleUserSource.h"

#include <QPointer>

namespace {

// Every value of a bound entry is a text; what the server leaves out or sends as null is "".
QString textOf(const QVariantMap& record, const char* key)
{
    const QVariant v = record.value(QString::fromLatin1(key));
    if (!v.isValid() || NullMarker::is(v))
        return QString();
    return NumberText::describe(v);
}

} // namespace

BoundScaleRefresher::BoundScaleRefresher(const ScaleLinkServices& services, QObject* parent)
    : QObject(parent), m_services(services)
{
}

void BoundScaleRefresher::refresh(const QVariantMap& entry, int index)
{
    Q_UNUSED(index);  // the answer goes to the entry with the same address, wherever it is by then
    if (!m_services.devices()->isReachable() || m_requestFromServerCount == 1)
        return;
    m_requestFromServerCount = 1;

    QVariantMap request = entry;
    const int scaleType = NumberText::intValue(entry.value(QStringLiteral("scale_type")));
    request.insert(QStringLiteral("actual_device_type"), CommonHelp::getScaleNameWithServerScaleType(scaleType));
    request.insert(QStringLiteral("terminal_user_session_key"), m_services.users()->getUserSession());
    request.insert(QStringLiteral("user_id"), m_services.users()->getUserServerID());

    const QString mac = entry.value(QStringLiteral("mac")).toString();
    QPointer<BoundScaleRefresher> self(this);
    m_services.devices()->saveDevice(request, [self, mac](const QVariant& data, const std::optional<QString>& error) {
        if (!self)
            return;
        if (!error && data.typeId() == QMetaType::QVariantMap && !data.toMap().isEmpty())
            self->store(mac, data.toMap());
        self->m_requestFromServerCount = 0;
    });
}

void BoundScaleRefresher::store(const QString& requestedMac, const QVariantMap& record)
{
    auto wholeNumber = [&](const char* key) {
        return NumberText::integer(NumberText::intValue(record.value(QString::fromLatin1(key))));
    };
    const QVariantMap entry{
        {QStringLiteral("mac"), textOf(record, "mac").toUpper()},
        {QStringLiteral("created_at"), textOf(record, "created_at")},
        {QStringLiteral("scale_type"), wholeNumber("scale_type")},
        {QStringLiteral("actual_scale_type"), wholeNumber("actual_scale_type")},
        {QStringLiteral("demo"), textOf(record, "demo")},
    };
    std::optional<QVariantList> list = m_services.boundScales()->GetMACAdress();
    if (!list)
        return;
    for (QVariant& item : *list) {
        if (item.toMap().value(QStringLiteral("mac")).toString() == requestedMac) {
            item = entry;
            m_services.boundScales()->SaveMACAdress(list);
            return;
        }
    }
}
