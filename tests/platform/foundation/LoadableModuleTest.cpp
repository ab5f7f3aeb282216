// A module mapped ahead on a worker thread is the one its first load on the main thread finds;
// one that is missing maps nothing, and its load says why.
#include "platform/foundation/LoadableModule.h"
#include "platform/foundation/NetworkModule.h"

#include "support/FreshProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <thread>

namespace {

// Whether the file is mapped into this process, without mapping it.
bool mapped(const QString& path)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

QString pathOf(const QString& fileName)
{
    for (const QString& folder : LoadableModule::searchFolders()) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

TEST(LoadableModuleTest, AModuleMappedAheadOnAWorkerIsTheOneItsLoadFinds)
{
    const QString path = pathOf(NetworkModule::fileName());
    ASSERT_FALSE(path.isEmpty());
    // In a process of its own, where no case loaded it before.
    if (!FreshProcess::runsHere())
        return;
    ASSERT_FALSE(mapped(path)) << "loaded before any case asked for it";

    bool preloaded = false;
    std::thread worker([&preloaded] { preloaded = LoadableModule::preload(NetworkModule::fileName()); });
    worker.join();
    EXPECT_TRUE(preloaded);
    EXPECT_TRUE(mapped(path));

    QString error;
    EXPECT_NE(LoadableModule::load(NetworkModule::fileName(), &error), nullptr) << error.toStdString();
}

TEST(LoadableModuleTest, AMissingModuleIsNotMappedAndItsLoadSaysWhy)
{
    EXPECT_FALSE(LoadableModule::preload(QStringLiteral("quenvar_nothing.so")));
    QString error;
    EXPECT_EQ(LoadableModule::load(QStringLiteral("quenvar_nothing.so"), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("quenvar_nothing.so"))) << error.toStdString();
}

} // namespace
