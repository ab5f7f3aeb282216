#include "PasswordWork.h"

#include "AccountRoutes.h"
#include "ApiRequest.h"
#include "Credentials.h"
#include "DevServerContext.h"
#include "SignInThrottle.h"

#include "platform/sdk/QQAccessToken.h"

#include <QDateTime>

namespace {

// Whose stored password a route checks a field against.
enum class Against { Nobody, LoginsAccount, SessionsAccount };

// When a route stores the field "password" hashed afresh: never, or once the checks it makes
// before storing it pass. A hash is made ahead only then; a request refused before it costs none.
enum class NewPassword {
    Never,
    FreeLogin,        // a sign-up: the login is no account's yet
    FreeQqIdentity,   // a sign-up from QQ: neither the identity nor the login (if any) is taken
    RightCode,        // a reset: the login's account and the code it was texted, still alive
    FreeMemberLogin,  // a family member's login: a live session, the login no account's
    BindablePhone,    // bind_phone: a live session of an account from QQ without a login or password
    RightOldPassword, // a change: the old password checked first
};

struct PasswordRoute
{
    const char* path;
    const char* checkedField;
    Against against;
    NewPassword newPassword;
};

constexpr PasswordRoute kRoutes[] = {
    {"/api/v5/users/sign_in.json", "password", Against::LoginsAccount, NewPassword::Never},
    {"/api/v5/users/update_password.json", "old_password", Against::SessionsAccount, NewPassword::RightOldPassword},
    {"/api/v5/users/sign_up.json", nullptr, Against::Nobody, NewPassword::FreeLogin},
    {"/api/v5/users/sign_up_for_qq.json", nullptr, Against::Nobody, NewPassword::FreeQqIdentity},
    {"/api/v5/users/reset_password.json", nullptr, Against::Nobody, NewPassword::RightCode},
    {"/api/v5/users/second_user_sign_up.json", nullptr, Against::Nobody, NewPassword::FreeMemberLogin},
    {"/api/v5/users/second_user_sign_up", nullptr, Against::Nobody, NewPassword::FreeMemberLogin},
    {"/api/v5/users/bind_phone.json", nullptr, Against::Nobody, NewPassword::BindablePhone},
};

const PasswordRoute* routeOf(const QString& path)
{
    for (const PasswordRoute& route : kRoutes) {
        if (path == QLatin1String(route.path))
            return &route;
    }
    return nullptr;
}

bool loginIsFree(const QString& login, DevServerContext& context)
{
    return !login.isEmpty()
           && context.database.row(QStringLiteral("SELECT id FROM users WHERE login = ?"), {login}).isEmpty();
}

// Whether the checks the route makes before it stores a new password pass, read without writing.
bool newPasswordDue(NewPassword when, const ApiRequest& request, DevServerContext& context)
{
    DevServerDatabase& database = context.database;
    const QString login = request.value(QStringLiteral("login"));
    switch (when) {
    case NewPassword::Never:
    case NewPassword::RightOldPassword:
        return false;
    case NewPassword::FreeLogin:
        return loginIsFree(login, context);
    case NewPassword::FreeQqIdentity: {
        const QString openId = request.value(QStringLiteral("qq_openid"));
        return !openId.isEmpty()
               && QQAccessToken::isValid(context.qqKey, openId, request.value(QStringLiteral("qq_access_token")),
                                         QDateTime::currentDateTimeUtc())
               && database.row(QStringLiteral("SELECT id FROM users WHERE qq_openid = ?"), {openId}).isEmpty()
               && (login.isEmpty() || loginIsFree(login, context));
    }
    case NewPassword::RightCode: {
        const qint64 device =
            context.throttle.deviceOf(login, request.value(QLatin1String(SignInThrottle::deviceTokenField)));
        const QVariantMap sent = database.row(
            QStringLiteral("SELECT code, created_at FROM sms_codes WHERE login = ? AND device_id = ? AND send_type = '0'"),
            {login, device});
        return !login.isEmpty() && !loginIsFree(login, context) && !sent.isEmpty()
               && QDateTime::currentSecsSinceEpoch() - sent.value(QStringLiteral("created_at")).toLongLong()
                      <= AccountRoutes::codeLifetimeSeconds
               && sent.value(QStringLiteral("code")).toString() == request.value(QStringLiteral("code"));
    }
    case NewPassword::FreeMemberLogin:
        return !context.sessions.require(request).refusal && loginIsFree(login, context);
    case NewPassword::BindablePhone: {
        const Sessions::Check session = context.sessions.require(request);
        if (session.refusal)
            return false;
        const QVariantMap account = database.row(
            QStringLiteral("SELECT login, password_hash, qq_openid FROM users WHERE id = ?"), {session.accountId});
        return account.value(QStringLiteral("login")).toString().isEmpty()
               && account.value(QStringLiteral("password_hash")).toString().isEmpty()
               && !account.value(QStringLiteral("qq_openid")).toString().isEmpty()
               && account.value(QStringLiteral("qq_openid")).toString() == request.value(QStringLiteral("qq_openid"))
               && loginIsFree(login, context);
    }
    }
    return false;
}

} // namespace

bool PasswordWork::mayNeedAny(const QString& path)
{
    return routeOf(path) != nullptr;
}

PasswordWork PasswordWork::forRequest(const ApiRequest& request, DevServerContext& context)
{
    PasswordWork work;
    const PasswordRoute* route = routeOf(request.path);
    if (!route)
        return work;
    const QString password = request.value(QStringLiteral("password"));
    if (!password.isEmpty() && newPasswordDue(route->newPassword, request, context))
        work.m_toHash.append(password);
    // A check the throttle holds back is answered unchecked: its guesses cost the threads nothing.
    QVariantMap account;
    if (route->against == Against::LoginsAccount) {
        const QString login = request.value(QStringLiteral("login"));
        if (!login.isEmpty() && context.throttle.standing(SignInThrottle::attemptOn(login, request)).wait == 0)
            account = context.database.row(QStringLiteral("SELECT password_hash FROM users WHERE login = ?"), {login});
    } else if (route->against == Against::SessionsAccount) {
        const Sessions::Check session = context.sessions.require(request);
        if (!session.refusal && context.throttle.standing(context.throttle.attemptOnAccount(session.accountId, request)).wait == 0)
            account = context.database.row(QStringLiteral("SELECT password_hash FROM users WHERE id = ?"), {session.accountId});
    }
    const QString stored = account.value(QStringLiteral("password_hash")).toString();
    if (!stored.isEmpty()) {
        work.m_toCheck.append({request.value(QString::fromLatin1(route->checkedField)), stored});
        // The new password of a change is hashed once the old one proved right.
        if (route->newPassword == NewPassword::RightOldPassword && !password.isEmpty())
            work.m_toHashOnceChecked.append(password);
    }
    return work;
}

PreparedPasswords PasswordWork::run() const
{
    PreparedPasswords prepared;
    for (const QString& password : m_toHash)
        prepared.addHash(password, Credentials::hashPassword(password));
    bool allRight = true;
    for (const auto& [password, stored] : m_toCheck) {
        const std::optional<Credentials::StoredHash> hash = Credentials::readStored(stored);
        if (!hash) {
            allRight = false;
            continue;
        }
        const QByteArray key = Credentials::derive(password, hash->salt, hash->rounds);
        prepared.addKey(password, hash->salt, hash->rounds, key);
        allRight = allRight && key == hash->hash;
    }
    if (allRight) {
        for (const QString& password : m_toHashOnceChecked)
            prepared.addHash(password, Credentials::hashPassword(password));
    }
    return prepared;
}
