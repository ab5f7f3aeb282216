#include "platform/foundation/LoadableModule.h"

#include "platform/foundation/FoundationLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>

#include <dlfcn.h>

namespace {

// The instance of a module mapped already (preload()), made through its plugin entry point:
// Qt's plugin loader would open, map and read the file again for its metadata, and unmap it,
// which on a virtual machine flushes the page tables of every processor running a thread of the
// app. Null when the module is not mapped yet. The module is built with the program, so its
// metadata holds nothing to check.
QObject* instanceOfMapped(const QString& path)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    using Instance = QObject* (*)();
    const auto instance = reinterpret_cast<Instance>(dlsym(handle, "qt_plugin_instance"));
    // The look's own hold; the preload's keeps the module to the end of the program.
    dlclose(handle);
    return instance ? instance() : nullptr;
}

} // namespace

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
        if (QObject* instance = instanceOfMapped(path))
            return instance;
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
    qCWarning(lcFoundation).noquote() << "no" << QString::fromLatin1(what) + u':' << error;
}
