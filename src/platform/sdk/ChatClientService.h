#pragma once

#include "platform/foundation/LossOwed.h"
#include "platform/sdk/ChatError.h"
#include "platform/sdk/ChatGroup.h"
#include "platform/sdk/ChatMessage.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The instant-messaging service behind the chat client's stand-in: the accounts (passwords as
// salted hashes), the groups and their members, and the messages waiting for an account that is
// signed out, in their mailboxes, and the attachments. It lives in the service folder, which
// clients of other processes share. While its records cannot be read (a failing disk), it answers
// as a real service that cannot be reached does and writes nothing over them; a damaged record file
// is set aside and the service starts from no records.
class ChangeNotice;

class ChatClientService
{
public:
    // The service in the folder the setting names, looked up at each call.
    ChatClientService() = default;
    // The service in the folder the setting names now, for calls on another thread.
    ChatClientService pinned() const;
    // The service in the folder at `servicePath`, for a program that is no chat client.
    static ChatClientService inFolder(const QString& servicePath) { return ChatClientService(servicePath); }

    // The record file found damaged is set aside: heard then, so that the phone's chat account
    // signs in again, registering it anew. Owed from before the move, across a kill, until a
    // sign-in of the phone writes its automatic sign-in anew (ChatClient::enableAutoLogin).
    static ChangeNotice& recordsSetAside();
    LossOwed recordsLoss() const;

    std::optional<ChatError> registerAccount(const QString& username, const QString& password);
    std::optional<ChatError> authenticate(const QString& username, const QString& password) const;
    bool hasAccount(const QString& username) const;

    // A token that signs the account in again without its password; a new one replaces the old.
    // Empty when the service's records cannot be read now.
    QString issueAutoLoginToken(const QString& username);
    // Nothing when the token signs the account in; WrongPassword when it does not, and
    // ServerNotReachable when the service cannot tell now.
    std::optional<ChatError> checkAutoLoginToken(const QString& username, const QString& token) const;

    // One signed-in client an account, as on the real service: a sign-in starts a session that
    // ends the one before it, wherever that client runs. The id names the new session; empty when
    // none could be recorded.
    QString startSession(const QString& username);
    // The service itself ends the account's session (its password was reset): no client holds it
    // and the automatic sign-in's token goes, until the next sign-in with the password. False when
    // the records could not be written.
    bool endSession(const QString& username);
    enum class SessionState { Held, TakenOver, Ended };
    // Held while the account's session is still this one (also when no session was ever recorded,
    // or the records cannot be read now); TakenOver once another sign-in started one, Ended once
    // the service ended it.
    SessionState sessionState(const QString& username, const QString& session) const;
    bool holdsSession(const QString& username, const QString& session) const
    {
        return sessionState(username, session) == SessionState::Held;
    }
    // The folder whose entries change when a session starts.
    QString stateFolder() const;

    // False when the member could not be kept.
    bool addGroupMember(const ChatGroup& group, const QString& username);
    QList<ChatGroup> groupsOf(const QString& username) const;
    // Nothing when the service's records cannot be read now.
    std::optional<QStringList> membersOf(const QString& groupId) const;

    // Takes a sent message in: its attachments are copied into the service, then it is kept for
    // every recipient (a group's members but the sender). An error when any of it failed: the
    // message was not sent, though some recipients may have it already (a resend reaches them once).
    // A sender whose session `session` (when given) no longer holds is refused: nothing is sent
    // as an account from a client the service signed out.
    std::optional<ChatError> accept(ChatMessage& message, const QString& session = QString());
    // Keeps the message for every recipient; false when a mailbox did not take it.
    bool keepForRecipients(const ChatMessage& message);
    // False when the account's mailbox did not take the message.
    bool keepForLater(const QString& username, const ChatMessage& message);
    // Oldest first; each leaves the service once `keep` (when given) took it.
    QList<ChatMessage> takeWaitingMessages(const QString& username,
                                           const std::function<bool(const ChatMessage&)>& keep = {});

    // Copies a sent file into the service; the key names it in the message. Empty on failure.
    QString storeAttachment(const QString& localPath);
    // Empty for a key the service never made.
    static QString attachmentPath(const QString& key);

private:
    explicit ChatClientService(const QString& folder) : m_folder(folder) {}
    QString folder() const;
    QString filePath(const QString& name) const;
    // Nothing when the records cannot be read now: then nothing may be written over them.
    std::optional<QVariantMap> load() const;
    bool save(const QVariantMap& state);

    // Empty: the setting's folder.
    QString m_folder;
};
