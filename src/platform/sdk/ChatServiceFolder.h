#pragma once

#include <QString>

// Where the instant-messaging service keeps its accounts, mailboxes and attachments: a folder
// every client on the machine reaches, so two accounts (two windows, or two test clients) talk
// to each other: the "chat-service" setting (--chat-service, QUENVAR_CHAT_SERVICE), else the
// app's home.
class ChatServiceFolder
{
public:
    static QString path();
    // For tests; empty: back to the setting.
    static void setPath(const QString& path);

    // A file or folder inside the service's own subfolder.
    static QString filePath(const QString& name);
    // The same in the service folder at `servicePath` (a program that is no chat client).
    static QString filePathIn(const QString& servicePath, const QString& name);
    // A folder name no user name can lead outside of.
    static QString accountFolderName(const QString& username);
};
