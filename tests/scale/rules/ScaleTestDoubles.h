#pragma once

#include "scale/rules/BLEAPIDelegate.h"
#include "scale/rules/BLEAPIDelegateForBindDevice.h"
#include "scale/rules/ScaleAlerts.h"
#include "scale/rules/ScaleDeviceService.h"
#include "scale/rules/ScaleUserSource.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// Records every listener call as one line: "<call> <event> [slot,slot,...]".
class RecordingListener : public QObject, public BLEAPIDelegate, public BLEAPIDelegateForBindDevice
{
    Q_OBJECT
public:
    void GetBLEData(const std::optional<QStringList>& data, int type) override { add("GetBLEData", type, data); }
    void GetBLEData20(const std::optional<QStringList>& data, int type) override { add("GetBLEData20", type, data); }
    void getBLEData12(const QStringList& data, int type) override { add("getBLEData12", type, data); }
    void getBLEData12New(const QStringList& data, int type) override { add("getBLEData12New", type, data); }
    void notifyDiscoverDeviceWithBindedFlag(int flag) override { add("flag", flag, std::nullopt); }

    void unSupported() override { calls << QStringLiteral("unSupported"); }
    void closedBLE() override { calls << QStringLiteral("closedBLE"); }
    void openBLE() override { calls << QStringLiteral("openBLE"); }
    void bindDevice(const QVariantMap& found) override { foundScales << found; calls << QStringLiteral("bindDevice"); }

    // The data of the last line with this event.
    std::optional<QStringList> lastData(int event) const;

    QStringList calls;
    QList<std::optional<QStringList>> data;
    QVariantList foundScales;
    std::function<void(int event)> onEvent;

private:
    void add(const char* call, int event, const std::optional<QStringList>& d);
};

// Users as the link reads them, set directly by the test.
class FakeScaleUsers : public ScaleUserSource
{
public:
    std::optional<QVariantMap> GetCurrentUser() const override { return current; }
    std::optional<QVariantMap> GetVistorUser() const override { return visitor; }
    bool IsVistorInfo() const override { return visitor && !visitor->isEmpty(); }
    bool IsExperienceInfo() const override { return experience; }
    bool NeedToGetUserInfo() const override;
    QString getUserSession() const override { return QStringLiteral("session-1"); }
    QString getUserServerID() const override { return QStringLiteral("42"); }

    static QVariantMap adult(const QString& birthday = QStringLiteral("1990-05-01"), int height = 175, int gender = 1);

    std::optional<QVariantMap> current = adult();
    std::optional<QVariantMap> visitor;
    bool experience = false;
};

// The server's side of saving a scale: records requests and answers when told.
class FakeDeviceService : public ScaleDeviceService
{
public:
    bool isReachable() const override { return reachable; }
    void saveDevice(const QVariantMap& parameters, Completion completion) override
    {
        requests << parameters;
        pending << completion;
    }
    void answer(const QVariant& data, const std::optional<QString>& error = std::nullopt);

    bool reachable = true;
    QList<QVariantMap> requests;
    QList<Completion> pending;
};

class RecordingAlerts : public ScaleAlerts
{
public:
    int showAlert(const QString& title, const QString& message, const QString& button) override
    {
        shown << message;
        Q_UNUSED(title);
        Q_UNUSED(button);
        visible = true;
        return int(shown.size());
    }
    bool isVisible(int) const override { return visible; }

    QStringList shown;
    bool visible = false;
};
