#include "platform/ble/BleBackend.h"

#include "platform/ble/BleCentralMaker.h"
#include "platform/ble/BleLog.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/ble/SimulatedScaleControl.h"
#include "platform/ble/SimulatedScaleModel.h"
#include "platform/ble/UnavailableBleCentral.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/LoadableModule.h"

namespace {

BleBackend::Factory& installedFactory()
{
    static BleBackend::Factory factory;
    return factory;
}

struct SimulatedScaleSettings
{
    SimulatedScaleModel model;
    float weight;
    int impedance;
    QString address;
    std::optional<quint8> family;
    QString controlFile;
    int autoWeighDelay;
    int sleepDelay;
};

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

BleCentral* BleBackend::createCentral(QObject* parent)
{
    if (installedFactory())
        return installedFactory()(parent);
    QString error;
    if (BleCentralMaker* maker = LoadableModule::loadAs<BleCentralMaker>(moduleFileName(), &error))
        return maker->createCentral(AppHome::filePath(QStringLiteral("Caches")), parent);
    qCWarning(lcBle).noquote() << "no Bluetooth:" << error;
    return new UnavailableBleCentral(error, parent);
}

QString BleBackend::moduleFileName()
{
    return QStringLiteral("quenvar_bluetooth.so");
}

void BleBackend::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

bool BleBackend::installFromSettings(QString* error)
{
    const QString modelName = AppSettings::value(QStringLiteral("simulated-scale"), QStringLiteral("QUENVAR_SIM_SCALE"));
    if (modelName.isEmpty()) {
        setFactory(nullptr);
        return true;
    }
    const std::optional<SimulatedScaleModel> model = SimulatedScaleModel::named(modelName);
    if (!model) {
        return fail(error, QStringLiteral("Unknown simulated scale model \"%1\"; known models: %2.")
                               .arg(modelName, SimulatedScaleModel::modelNames().join(QStringLiteral(", "))));
    }

    bool ok = false;
    const QString weightText = AppSettings::value(QStringLiteral("sim-weight"), QStringLiteral("QUENVAR_SIM_WEIGHT"),
                                                  QStringLiteral("65.3"));
    const float weight = weightText.toFloat(&ok);
    if (!ok || weight < 0.1f || weight > 6553.5f)
        return fail(error, QStringLiteral("--sim-weight \"%1\" is not a weight from 0.1 to 6553.5 kg.").arg(weightText));

    const QString impedanceText = AppSettings::value(
        QStringLiteral("sim-impedance"), QStringLiteral("QUENVAR_SIM_IMPEDANCE"), QStringLiteral("512"));
    const int impedance = impedanceText.toInt(&ok);
    if (!ok || impedance < 0 || impedance > 0xFFFF)
        return fail(error, QStringLiteral("--sim-impedance \"%1\" is not a whole number from 0 to 65535.")
                               .arg(impedanceText));

    const QString address = AppSettings::value(QStringLiteral("sim-address"), QStringLiteral("QUENVAR_SIM_ADDRESS"),
                                               model->address());
    if (!SimulatedScaleModel::addressBytes(address))
        return fail(error, QStringLiteral("--sim-address \"%1\" is not an address like C8:FD:19:A1:B2:C3.").arg(address));

    std::optional<quint8> family;
    const QString familyText = AppSettings::value(QStringLiteral("sim-family"), QStringLiteral("QUENVAR_SIM_FAMILY"));
    if (!familyText.isEmpty()) {
        QString digits = familyText;
        if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            digits = digits.mid(2);
        const int value = digits.toInt(&ok, 16);
        static const QList<int> families{0x01, 0x11, 0x12, 0x15, 0x16, 0x20, 0x21};
        if (!ok || !families.contains(value))
            return fail(error, QStringLiteral("--sim-family \"%1\" is not one of 0x01, 0x11, 0x12, 0x15, 0x16, 0x20, 0x21.")
                                   .arg(familyText));
        family = quint8(value);
    }

    const QString controlFile = AppSettings::value(QStringLiteral("sim-control"), QStringLiteral("QUENVAR_SIM_CONTROL"));

    const QString autoWeighText = AppSettings::value(
        QStringLiteral("sim-auto-weigh"), QStringLiteral("QUENVAR_SIM_AUTO_WEIGH"), QStringLiteral("1500"));
    const int autoWeighDelay = autoWeighText.toInt(&ok);
    if (!ok)
        return fail(error, QStringLiteral("--sim-auto-weigh \"%1\" is not a whole number of milliseconds.").arg(autoWeighText));

    const QString sleepText = AppSettings::value(QStringLiteral("sim-sleep"), QStringLiteral("QUENVAR_SIM_SLEEP"),
                                                 QStringLiteral("30000"));
    const int sleepDelay = sleepText.toInt(&ok);
    if (!ok)
        return fail(error, QStringLiteral("--sim-sleep \"%1\" is not a whole number of milliseconds.").arg(sleepText));

    const SimulatedScaleSettings settings{*model, weight, impedance, address, family, controlFile, autoWeighDelay, sleepDelay};
    setFactory([settings](QObject* parent) -> BleCentral* {
        auto* central = new SimulatedBleCentral(parent);
        auto* scale = new SimulatedScale(settings.model);
        scale->setWeight(settings.weight);
        scale->setImpedance(settings.impedance);
        scale->setAddress(settings.address);
        if (settings.family)
            scale->setFamily(*settings.family);
        // Paced like a real scale, so the screens can follow.
        scale->setFrameInterval(250);
        scale->setAutoWeighDelay(settings.autoWeighDelay);
        scale->setSleepDelay(settings.sleepDelay);
        if (!settings.controlFile.isEmpty())
            new SimulatedScaleControl(scale, settings.controlFile);
        central->addScale(scale);
        central->setAdvertisingInterval(200);
        return central;
    });
    return true;
}
