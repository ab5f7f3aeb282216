#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// A part of the app built as a module of its own and loaded the first time it is used, so the
// libraries behind it (sound, ...) stay out of start-up. Modules sit in "modules" beside the
// program or one folder up (the build tree keeps its programs in sibling folders).
class LoadableModule
{
public:
    // The module's instance (owned by Qt's plugin loader, alive until the program ends), or null
    // with the reason in `error`. `fileName` is the module's file without its folder.
    static QObject* load(const QString& fileName, QString* error = nullptr);
    static QObject* load(const QString& fileName, const QStringList& folders, QString* error);

    static QStringList searchFolders();

    // Maps the module and the libraries it needs into the process, on any thread, without making
    // its instance: its first load(), on the main thread, then only finds it there. Once the
    // application object exists (the folders are found through it). False when it is missing or
    // cannot be mapped; load() then says why.
    static bool preload(const QString& fileName);

    template <typename Interface>
    static Interface* loadAs(const QString& fileName, QString* error = nullptr)
    {
        QObject* instance = load(fileName, error);
        auto* typed = qobject_cast<Interface*>(instance);
        if (instance && !typed && error)
            *error = QStringLiteral("%1 does not provide %2").arg(fileName, QLatin1String(qobject_interface_iid<Interface*>()));
        return typed;
    }

    // As loadAs; where the module cannot be loaded, says on stderr why there is no `what`.
    template <typename Interface>
    static Interface* loadOrSay(const QString& fileName, const char* what)
    {
        QString error;
        Interface* typed = loadAs<Interface>(fileName, &error);
        if (!typed)
            sayMissing(what, error);
        return typed;
    }

    // Says on stderr why there is no `what`.
    static void sayMissing(const char* what, const QString& error);
};
