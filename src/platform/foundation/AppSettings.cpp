#include "platform/foundation/AppSettings.h"

#include <QHash>

namespace {
QHash<QString, QString>& values()
{
    static QHash<QString, QString> v;
    return v;
}
} // namespace

void AppSettings::parseArguments(const QStringList& arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--")) || argument.size() == 2)
            continue;
        const QString body = argument.mid(2);
        const int eq = body.indexOf(u'=');
        if (eq >= 0) {
            values().insert(body.left(eq), body.mid(eq + 1));
        } else if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--"))) {
            values().insert(body, arguments.at(i + 1));
            ++i;
        } else {
            values().insert(body, QStringLiteral("1"));
        }
    }
}

QString AppSettings::value(const QString& key, const QString& environmentName, const QString& defaultValue)
{
    const auto it = values().constFind(key);
    if (it != values().constEnd())
        return it.value();
    if (!environmentName.isEmpty() && qEnvironmentVariableIsSet(environmentName.toUtf8().constData()))
        return qEnvironmentVariable(environmentName.toUtf8().constData());
    return defaultValue;
}

bool AppSettings::isSet(const QString& key, const QString& environmentName)
{
    return values().contains(key)
           || (!environmentName.isEmpty() && qEnvironmentVariableIsSet(environmentName.toUtf8().constData()));
}

void AppSettings::set(const QString& key, const QString& value)
{
    values().insert(key, value);
}

void AppSettings::clear()
{
    values().clear();
}
