#include "scale/rules/ClientScaleDeviceService.h"

#include "api/QuenvarClient.h"

bool ClientScaleDeviceService::isReachable() const
{
    return QuenvarClient::isReachable();
}

void ClientScaleDeviceService::saveDevice(const QVariantMap& parameters, Completion completion)
{
    QVariantMap request = parameters;
    QuenvarClient::sharedClient()->saveDevice(
        request, [completion](const QVariant& result, const std::optional<ClientError>& error) {
            if (error)
                completion(QVariant(), error->domain());
            else
                completion(result, std::nullopt);
        });
}
