#include "PasswordWork.h"

#include "ApiRequest.h"
#include "Credentials.h"
#include "DevServerContext.h"
#include "SignInThrottle.h"

namespace {

// Whose stored password a route checks a field against.
enum class Against { Nobody, LoginsAccount, SessionsAccount };

struct PasswordRoute
{
    const char* path;
    const char* checkedField;
    Against against;
    bool storesNewPassword;  // the field "password", hashed afresh
};

constexpr PasswordRoute kRoutes[] = {
    {"/api/v5/users/sign_in.json", "password", Against::LoginsAccount, false},
    {"/api/v5/users/update_password.json", "old_password", Against::SessionsAccount, true},
    {"/api/v5/users/sign_up.json", nullptr, Against::Nobody, true},
    {"/api/v5/users/sign_up_for_qq.json", nullptr, Against::Nobody, true},
    {"/api/v5/users/reset_password.json", nullptr, Against::Nobody, true},
    {"/api/v5/users/second_user_sign_up.json", nullptr, Against::Nobody, true},
    {"/api/v5/users/second_user_sign_up", nullptr, Against::Nobody, true},
    {"/api/v5/users/bind_phone.json", nullptr, Against::Nobody, true},
};

const PasswordRoute* routeOf(const QString& path)
{
    for (const PasswordRoute& route : kRoutes) {
        if (path == QLatin1String(route.path))
            return &route;
    }
    return nullptr;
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
    if (route->storesNewPassword && !password.isEmpty())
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
    if (!stored.isEmpty())
        work.m_toCheck.append({request.value(QString::fromLatin1(route->checkedField)), stored});
    return work;
}

PreparedPasswords PasswordWork::run() const
{
    PreparedPasswords prepared;
    for (const QString& password : m_toHash)
        prepared.addHash(password, Credentials::hashPassword(password));
    for (const auto& [password, stored] : m_toCheck) {
        if (const std::optional<Credentials::StoredHash> hash = Credentials::readStored(stored))
            prepared.addKey(password, hash->salt, hash->rounds, Credentials::derive(password, hash->salt, hash->rounds));
    }
    return prepared;
}
