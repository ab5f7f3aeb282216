#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

struct DevServerContext;
class ApiRequest;

// The account and family rows in the shapes the client reads: the user object of a sign-in or
// sign-up ("user" with "user_profile", "devices" and the chat account), a profile, a device.
class AccountRecords
{
public:
    explicit AccountRecords(DevServerContext& context) : m_context(context) {}

    // The profile keys a sign-up or a profile save may set, in the request's names.
    static const QStringList& profileKeys();
    // The chat account of an account, of a health expert: every one has it from its creation,
    // as it is named by the id; the account's chat password comes with its sign-in reply.
    static QString chatAccountOfUser(qint64 userId);
    // The account a chat account belongs to; 0 for an expert's, the service's or any other.
    static qint64 userOfChatAccount(const QString& chatAccount);
    static QString chatAccountOfExpert(qint64 expertId);

    QVariantMap userRow(qint64 userId) const;
    QVariantMap userByLogin(const QString& login) const;
    QVariantMap userByOpenId(const QString& openId) const;
    // The account itself or one of its family members.
    bool belongsToAccount(qint64 accountId, qint64 userId) const;

    // A new user row with its profile; an account when `ownerId` is 0. 0 when it failed.
    qint64 createUser(const QString& login, const QString& password, const QString& openId, qint64 ownerId,
                      const ApiRequest& profile);
    // Writes the profile keys the request holds; `nameKey` is where the display name came from.
    bool updateProfile(qint64 userId, const ApiRequest& request);
    // The head image: a stored file's key ("" none).
    bool setAvatar(qint64 userId, const QString& key);

    QJsonObject profileJson(qint64 userId) const;
    // The sign-in result object; the session key only when given.
    QJsonObject userJson(qint64 userId, const QString& sessionKey = QString()) const;
    QJsonArray devicesJson(qint64 accountId) const;
    static QJsonObject deviceJson(const QVariantMap& row);

private:
    DevServerContext& m_context;
};
