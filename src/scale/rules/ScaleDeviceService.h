#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// The server calls the scale link makes: saving a bound scale's record.
class ScaleDeviceService
{
public:
    // The reply's data, or the error's text when the request failed.
    using Completion = std::function<void(const QVariant& data, const std::optional<QString>& error)>;

    virtual ~ScaleDeviceService() = default;

    virtual bool isReachable() const = 0;
    // Sends the parameters as they are; the completion runs later, on the main thread.
    virtual void saveDevice(const QVariantMap& parameters, Completion completion) = 0;
};
