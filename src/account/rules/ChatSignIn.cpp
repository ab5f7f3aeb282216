#include "account/rules/ChatSignIn.h"

#include "account/rules/AccountLog.h"
#include "account/rules/ChatAccountCredentials.h"
#include "platform/sdk/ChatClient.h"
#include "store/QuenvarUserDefault.h"

#include <QPointer>

ChatSignIn::ChatSignIn(QObject* parent, ChatClient* client)
    : QObject(parent), m_client(client ? client : ChatClient::sharedClient())
{
}

ChatSignIn* ChatSignIn::shared()
{
    static ChatSignIn* signIn = new ChatSignIn;
    return signIn;
}

void ChatSignIn::signInWithStoredAccount()
{
    const QString username = ChatAccountCredentials::username();
    const QString password = ChatAccountCredentials::password();
    if (username.isEmpty() || password.isEmpty())
        return;
    chatLoginWithUsername(username, password);
}

void ChatSignIn::chatLoginWithUsername(const QString& username, const QString& password)
{
    login(username, password, newAttempt());
}

void ChatSignIn::chatAsyncRegister(const QString& username, const QString& password)
{
    registerThenLogin(username, password, newAttempt());
}

std::shared_ptr<ChatSignIn::Attempt> ChatSignIn::newAttempt() const
{
    auto attempt = std::make_shared<Attempt>();
    attempt->signOuts = m_client->signOutCount();
    return attempt;
}

bool ChatSignIn::signedOutSince(const Attempt& attempt) const
{
    return m_client->signOutCount() != attempt.signOuts;
}

void ChatSignIn::login(const QString& username, const QString& password, std::shared_ptr<Attempt> attempt)
{
    QPointer<ChatSignIn> self(this);
    m_client->asyncLoginWithUsername(
        username, password, [self, username, password, attempt](const QVariantMap& info, const std::optional<ChatError>& error) {
            // The account was signed out meanwhile: its sign-in ends here, whatever the answer.
            if (!self || self->signedOutSince(*attempt))
                return;
            if (!error && !info.isEmpty()) {
                self->finishSignIn();
                return;
            }
            if (error && error->code == ChatError::UserNotFound && !attempt->registered) {
                qCInfo(lcAccount) << "the chat service knows no such account; registering it";
                self->registerThenLogin(username, password, attempt);
            } else if (error) {
                qCInfo(lcAccount) << "the chat service refused the sign-in with code" << error->code;
            }
        });
}

void ChatSignIn::registerThenLogin(const QString& username, const QString& password, std::shared_ptr<Attempt> attempt)
{
    attempt->registered = true;
    QPointer<ChatSignIn> self(this);
    m_client->asyncRegisterNewAccount(
        username, password, [self, attempt](const QString& username, const QString& password, const std::optional<ChatError>& error) {
            if (!self || self->signedOutSince(*attempt))
                return;
            if (!error || error->code == ChatError::UserAlreadyExists)
                self->login(username, password, attempt);
            else
                qCInfo(lcAccount) << "the chat service refused the registration with code" << error->code;
        });
}

void ChatSignIn::finishSignIn()
{
    if (!m_client->importDataToNewDatabase())
        m_client->loadDataFromDatabase();
    m_client->enableAutoLogin();
    m_client->setApnsNickname(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("account_name")).toString());
}
