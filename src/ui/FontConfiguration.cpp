#include "ui/FontConfiguration.h"

#include <QDir>
#include <QFile>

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
