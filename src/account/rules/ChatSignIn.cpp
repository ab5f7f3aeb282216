#include "account/rules/ChatSignIn.h"

#include "account/rules/ChatAccountCredentials.h"
#include "platform/sdk/ChatClient.h"
#include "store/QuenvarUserDefault.h"

#include <QPointer>

ChatSignIn::ChatSignIn(QObject* parent, ChatClient* client)
    : QObject(parent), m_client(client ? client : ChatClient::sharedClient())
{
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
    login(username, password, std::make_shared<Attempt>());
}

void ChatSignIn::chatAsyncRegister(const QString& username, const QString& password)
{
    registerThenLogin(username, password, std::make_shared<Attempt>());
}

void ChatSignIn::login(const QString& username, const QString& password, std::shared_ptr<Attempt> attempt)
{
    QPointer<ChatSignIn> self(this);
    m_client->asyncLoginWithUsername(
        username, password, [self, username, password, attempt](const QVariantMap& info, const std::optional<ChatError>& error) {
            if (!error && !info.isEmpty()) {
                if (self)
                    self->finishSignIn();
                return;
            }
            if (self && error && error->code == ChatError::UserNotFound && !attempt->registered)
                self->registerThenLogin(username, password, attempt);
        });
}

void ChatSignIn::registerThenLogin(const QString& username, const QString& password, std::shared_ptr<Attempt> attempt)
{
    attempt->registered = true;
    QPointer<ChatSignIn> self(this);
    m_client->asyncRegisterNewAccount(
        username, password, [self, attempt](const QString& username, const QString& password, const std::optional<ChatError>& error) {
            if (self && (!error || error->code == ChatError::UserAlreadyExists))
                self->login(username, password, attempt);
        });
}

void ChatSignIn::finishSignIn()
{
    if (!m_client->importDataToNewDatabase())
        m_client->loadDataFromDatabase();
    m_client->enableAutoLogin();
    m_client->setApnsNickname(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("account_name")).toString());
}
