#include "ui/FontConfiguration.h"

#include <QDir>
#include <QFile>

#include <fontconfig/fontconfig.h>

QString FontConfiguration::fileName()
{
    return QStringLiteral("fonts.conf");
}

void FontConfiguration::useProgramsOwn(const QString& programFolder)
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    const QString file = QDir(programFolder).filePath(fileName());
    if (QFile::exists(file))
        qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
}

namespace {
bool namesCacheFolder(FcConfig* config)
{
    FcStrList* folders = FcConfigGetCacheDirs(config);
    const bool any = folders && FcStrListNext(folders);
    if (folders)
        FcStrListDone(folders);
    return any;
}
} // namespace

bool FontConfiguration::loadCurrent()
{
    FcConfig* config = FcConfigCreate();
    const bool loaded = config && FcConfigParseAndLoad(config, nullptr, FcTrue) && namesCacheFolder(config)
                        && FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    // The current configuration holds its own reference.
    if (config)
        FcConfigDestroy(config);
    return loaded || FcInit();
}
