#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ChatClient;

// Signs the account in to the chat service with its chat name and password. An unknown name is
// registered and then signed in again, once per attempt, so a service that keeps answering
// "unknown" cannot keep the two going round.
class ChatSignIn : public QObject
{
    Q_OBJECT
public:
    // The shared chat client unless another is given.
    explicit ChatSignIn(QObject* parent = nullptr, ChatClient* client = nullptr);
    // The app's own, for a sign-in no screen owns: an account that came onto the phone takes its
    // chat session over whatever page then shows.
    static ChatSignIn* shared();

    // With the account's stored chat name and password (ChatAccountCredentials); nothing when
    // either is missing.
    void signInWithStoredAccount();
    void chatLoginWithUsername(const QString& username, const QString& password);
    void chatAsyncRegister(const QString& username, const QString& password);

private:
    struct Attempt {
        bool registered = false;
        // The client's sign-out count when the attempt began: a sign-out since ends the attempt.
        quint64 signOuts = 0;
    };
    std::shared_ptr<Attempt> newAttempt() const;
    bool signedOutSince(const Attempt& attempt) const;
    void login(const QString& username, const QString& password, std::shared_ptr<Attempt> attempt);
    void registerThenLogin(const QString& username, const QString& password, std::shared_ptr<Attempt> attempt);
    void finishSignIn();

    ChatClient* m_client;
};
