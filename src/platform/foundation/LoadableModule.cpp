#include "platform/foundation/LoadableModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTextStream>

#include <dlfcn.h>

QStringList LoadableModule::searchFolders()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.filePath(QStringLiteral("modules")),
            QDir::cleanPath(programFolder.filePath(QStringLiteral("../modules")))};
}

QObject* LoadableModule::load(const QString& fileName, QString* error)
{
    return load(fileName, searchFolders(), error);
}

QObject* LoadableModule::load(const QString& fileName, const QStringList& folders, QString* error)
{
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        if (QObject* instance = loader.instance())
            return instance;
        if (error)
            *error = QStringLiteral("%1 cannot be loaded: %2").arg(path, loader.errorString());
        return nullptr;
    }
    if (error)
        *error = QStringLiteral("%1 is not in %2").arg(fileName, folders.join(QStringLiteral(" or ")));
    return nullptr;
}

bool LoadableModule::preload(const QString& fileName)
{
    for (const QString& folder : searchFolders()) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        // As Qt's plugin loader opens it, so that its open finds this one. Never closed: the
        // loader keeps the module to the end of the program too.
        return dlopen(QFile::encodeName(path).constData(), RTLD_LAZY) != nullptr;
    }
    return false;
}

void LoadableModule::sayMissing(const char* what, const QString& error)
{
    QTextStream(stderr) << "quenvar: no " << what << ": " << error << "\n";
}
