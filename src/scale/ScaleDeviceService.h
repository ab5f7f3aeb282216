#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// The server calls the scale link makes: saving a bound scale's record.
class ScaleDeviceService
{
public:
    // The reply's data, or an error text to show (then the data is invalid).
    using Completion = std::function<void(const QVariant& data, const QString& error)>;

    virtual ~ScaleDeviceService() = default;

    virtual bool isReachable() const = 0;
    // Sends the parameters as they are; the completion runs later, on the main thread.
    virtual void saveDevice(const QVariantMap& parameters, Completion completion) = 0;
};
