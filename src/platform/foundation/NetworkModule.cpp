#include "platform/foundation/NetworkModule.h"

#include "platform/foundation/HttpConnections.h"
#include "platform/foundation/LoadableModule.h"

NetworkModule::NetworkModule(const QStringList& folders)
{
    QObject* instance = LoadableModule::load(fileName(), folders, &m_error);
    m_maker = qobject_cast<HttpConnectionsMaker*>(instance);
    if (instance && !m_maker)
        m_error = QStringLiteral("%1 does not make HTTP connections").arg(fileName());
}

const NetworkModule& NetworkModule::installed()
{
    static const NetworkModule module = [] {
        NetworkModule loaded(LoadableModule::searchFolders());
        if (!loaded.maker())
            LoadableModule::sayMissing("network", loaded.error());
        return loaded;
    }();
    return module;
}

void NetworkModule::prepareInstalled()
{
    if (HttpConnectionsMaker* maker = installed().maker())
        maker->prepareProcess();
}

QString NetworkModule::fileName()
{
    return QStringLiteral("quenvar_network.so");
}
