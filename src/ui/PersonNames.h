#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

// The one way the app names a person and shows his head, on every list, title, alert and chat
// row: the remark the account holder gave him, else the name he gave himself (the server's
// "account_name", a household member's nickname), else what the screen was given to show (his
// chat account, his login). His head is his picture, else the head of his gender.
namespace PersonNames {

struct Person {
    QVariant userId;      // the server's user id; invalid when unknown
    QString chatAccount;  // his chat account; empty when unknown
    QString nickname;     // the name he gave himself
    QString avatar;       // his picture's address; empty for none
    QVariant gender;      // 0 a woman, any other value a man; invalid when unknown
    QString fallback;     // shown when nothing else names him
};

struct Head {
    QUrl picture;           // empty when he has none
    QString placeholder;    // the head shown until (or instead of) his picture
};

// A person as a server list row gives him: "user_id", "account_name", "avatar", "gender" and
// "username_im" (`nameKey` names the row's name where it is not "account_name").
Person fromServerRow(const QVariantMap& row, const QString& nameKey = QStringLiteral("account_name"));

QString shownName(const Person& person);
// Someone a reply names by user id and the name he gave himself.
QString shownName(const QVariant& userId, const QString& nickname);
Head head(const Person& person);

// The person behind a chat account, as far as the phone knows him: a friend, a household
// member, someone a list from the server showed (remember), or a circle written to at its
// maker's account; else only the account.
Person ofChatAccount(const QString& chatAccount);
QString shownNameOfChatAccount(const QString& chatAccount);
// The writer of a private message as the personal-message list gives him: his chat account
// ("message_user_name"), and the user behind it where the server names him.
Person ofPrivateMessage(const QVariantMap& message);

// Keeps what a server list told of someone with a chat account, so that the chat with him
// names and pictures him as the list did. Kept while the app runs.
void remember(const Person& person);
// Forgets what was remembered (a new session, a test).
void forgetRemembered();

} // namespace PersonNames
