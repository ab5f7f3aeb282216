#include "platform/sdk/ChatServiceFolder.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"

#include <QDir>

namespace {

QString& chosenServicePath()
{
    static QString path;
    return path;
}

} // namespace

QString ChatServiceFolder::path()
{
    if (!chosenServicePath().isEmpty())
        return chosenServicePath();
    // Two app windows on one machine meet in a folder both are given.
    const QString configured = AppSettings::value(QStringLiteral("chat-service"), QStringLiteral("QUENVAR_CHAT_SERVICE"));
    return configured.isEmpty() ? AppHome::path() : configured;
}

void ChatServiceFolder::setPath(const QString& path)
{
    chosenServicePath() = path;
}

QString ChatServiceFolder::filePath(const QString& name)
{
    return filePathIn(path(), name);
}

QString ChatServiceFolder::filePathIn(const QString& servicePath, const QString& name)
{
    return QDir(servicePath).filePath(QStringLiteral("chat/") + name);
}

QString ChatServiceFolder::accountFolderName(const QString& username)
{
    // Named by the user name's bytes, so no name can reach outside the folder.
    return QString::fromLatin1(username.toUtf8().toHex());
}
