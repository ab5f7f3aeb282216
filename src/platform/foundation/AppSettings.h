#pragma once

#include <QString>
#include <QStringList>

// Settings given on the command line ("--api URL", "--api=URL", a bare "--flag" is "1") or in the
// environment. The command line wins over the environment, the environment over the default.
class AppSettings
{
public:
    static void parseArguments(const QStringList& arguments);

    static QString value(const QString& key, const QString& environmentName = QString(),
                         const QString& defaultValue = QString());
    static bool isSet(const QString& key, const QString& environmentName = QString());

    static void set(const QString& key, const QString& value);
    static void clear();
};
