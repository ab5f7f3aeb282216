#include "platform/foundation/AppHome.h"

#include <QDir>
#include <QStandardPaths>

#include <vector>

namespace {
QString& overridePath()
{
    static QString p;
    return p;
}
std::vector<std::function<void()>>& handlers()
{
    static std::vector<std::function<void()>> h;
    return h;
}
} // namespace

QString AppHome::path()
{
    QString p = overridePath();
    if (p.isEmpty())
        p = qEnvironmentVariable("QUENVAR_HOME");
    if (p.isEmpty())
        p = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (p.isEmpty())
        p = QDir::homePath() + QStringLiteral("/.quenvar");
    QDir().mkpath(p);
    return p;
}

QString AppHome::documentsPath()
{
    const QString p = path() + QStringLiteral("/Documents");
    QDir().mkpath(p);
    return p;
}

QString AppHome::documentFilePath(const QString& name)
{
    return documentsPath() + u'/' + name;
}

QString AppHome::filePath(const QString& name)
{
    return path() + u'/' + name;
}

void AppHome::setPath(const QString& p)
{
    overridePath() = p;
    QDir().mkpath(p);
    for (const auto& h : handlers())
        h();
}

void AppHome::addResetHandler(std::function<void()> handler)
{
    handlers().push_back(std::move(handler));
}
