#include "AccountRoutes.h"

#include "Credentials.h"
#include "ProfileFieldRules.h"
#include "SignInThrottle.h"
#include "ValueForms.h"

#include "platform/sdk/ChatClientService.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

const QString kLogin = QStringLiteral("login");
const QString kPassword = QStringLiteral("password");
const QString kOpenId = QStringLiteral("qq_openid");
const QString kUserId = QStringLiteral("user_id");

qint64 idOf(const QVariantMap& row)
{
    return row.value(QStringLiteral("id")).toLongLong();
}

ApiReply signInRefusal(const QString& text)
{
    return ApiReply::refusal(ApiReply::SignInRefused, text);
}

} // namespace

std::optional<ApiReply> AccountRoutes::misfit(const ApiRequest& request, const QString& idField) const
{
    QString field = ProfileFieldRules::misfit(request);
    // An id names a person already kept; none (empty) makes a new one.
    if (field.isNull() && !idField.isEmpty() && !request.text(idField).isEmpty() && !ValueForms::isId(request.value(idField)))
        field = idField;
    if (field.isNull())
        return std::nullopt;
    m_context.log.line(QStringLiteral("  refused: \"%1\" is in no form the app sends").arg(field));
    return ApiReply::malformed();
}

void AccountRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "POST", QStringLiteral("v5/users/sign_up.json"), &AccountRoutes::signUp);
    route(routes, "POST", QStringLiteral("v5/users/sign_in.json"), &AccountRoutes::signIn);
    route(routes, "POST", QStringLiteral("v5/users/session_sign_in.json"), &AccountRoutes::sessionSignIn);
    route(routes, "PUT", QStringLiteral("v5/users/update_password.json"), &AccountRoutes::changePassword);
    route(routes, "PUT", QStringLiteral("v5/users/reset_password.json"), &AccountRoutes::resetPassword);
    // The plain road of a family member's sign-up has no ".json".
    route(routes, "POST", QStringLiteral("v5/users/second_user_sign_up.json"), &AccountRoutes::memberSignUp);
    route(routes, "POST", QStringLiteral("v5/users/second_user_sign_up"), &AccountRoutes::memberSignUp);
    route(routes, "PUT", QStringLiteral("v5/users/delete_second_level_users.json"), &AccountRoutes::deleteMember);
    route(routes, "POST", QStringLiteral("v5/user_profiles/save.json"), &AccountRoutes::saveProfile);
    route(routes, "PUT", QStringLiteral("v5/user_profiles/reset_goal.json"), &AccountRoutes::resetGoal);
    route(routes, "GET", QStringLiteral("v5/user_profiles.json"), &AccountRoutes::familyList);
    route(routes, "POST", QStringLiteral("v5/users/sign_up_for_qq.json"), &AccountRoutes::qqSignUp);
    route(routes, "POST", QStringLiteral("v5/users/bind_qq.json"), &AccountRoutes::bindQQ);
    route(routes, "POST", QStringLiteral("v5/users/bind_phone.json"), &AccountRoutes::bindPhone);
}

ApiReply AccountRoutes::signedIn(qint64 accountId, const std::function<QString()>& deviceToken)
{
    QString key;
    QString token;
    if (!m_context.database.transaction([&] {
            key = m_context.sessions.startSession(accountId);
            if (deviceToken)
                token = deviceToken();
            return !key.isEmpty() && (!deviceToken || !token.isNull());
        }))
        return failed();
    QJsonObject user = m_records.userJson(accountId, key);
    if (!token.isEmpty())
        user.insert(QLatin1String(SignInThrottle::deviceTokenField), token);
    return ApiReply::success(QJsonObject{{QStringLiteral("user"), user}});
}

bool AccountRoutes::keepAvatar(qint64 userId, const ApiRequest& request)
{
    const UploadedFile* avatar = request.file(QStringLiteral("avatar"));
    if (!avatar || avatar->content.isEmpty()) {
        // "2": the user removed the head image on the form.
        if (request.value(QStringLiteral("avatar_have_flag")) == QLatin1String("2"))
            return m_records.setAvatar(userId, QStringLiteral(""));
        return true;
    }
    const QByteArray type = avatar->contentType.isEmpty() ? QByteArray("image/jpeg") : avatar->contentType;
    const QString key = m_context.files.store(avatar->content, type, QStringLiteral("avatars/"));
    return !key.isNull() && m_records.setAvatar(userId, key);
}

ApiReply AccountRoutes::signUp(const ApiRequest& request)
{
    if (auto refusal = missing(request, {kLogin, kPassword}))
        return *refusal;
    if (auto refusal = misfit(request))
        return *refusal;
    const QString login = request.value(kLogin);
    if (!m_records.userByLogin(login).isEmpty())
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::accountTaken);
    // An address makes a few accounts an hour (a request answered directly has none).
    if (!request.client.isEmpty() && !m_signUps.record(request.client, m_context.bounds.signUpsPerHour)) {
        m_context.log.line(QStringLiteral("  refused: too many sign-ups from %1").arg(request.client));
        return ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooManySignUps);
    }
    qint64 accountId = 0;
    const bool created = m_context.database.transaction([&] {
        accountId = m_records.createUser(login, request.value(kPassword), QString(), 0, request);
        return accountId > 0 && keepAvatar(accountId, request);
    });
    if (!created)
        return failed();
    m_context.log.line(QStringLiteral("  new account %1 for %2").arg(accountId).arg(login));
    // The phone that made the account is the owner's.
    SignInThrottle::Standing made;
    made.accountId = accountId;
    return signedIn(accountId, [&] {
        return m_context.throttle.deviceTokenAfterSuccess(SignInThrottle::attemptOn(login, request), made);
    });
}

ApiReply AccountRoutes::signIn(const ApiRequest& request)
{
    const QString login = request.value(kLogin);
    const QString openId = request.value(kOpenId);
    if (login.isEmpty()) {
        if (openId.isEmpty())
            return *missing(request, {kLogin});
        const QVariantMap user = m_records.userByOpenId(openId);
        // An identity no account holds: the phone goes on to bind one or to make one.
        if (user.isEmpty())
            return ApiReply::success(QJsonObject{{QStringLiteral("user"), QJsonObject{{QStringLiteral("openid_flag"), -1}}}});
        return signedIn(idOf(user));
    }
    if (auto refusal = missing(request, {kPassword}))
        return *refusal;
    SignInThrottle& throttle = m_context.throttle;
    const SignInThrottle::Attempt attempt = SignInThrottle::attemptOn(login, request);
    const SignInThrottle::Standing standing = throttle.standing(attempt);
    if (auto refusal = mustWait(attempt, standing))
        return *refusal;
    const QVariantMap user = m_records.userByLogin(login);
    if (user.isEmpty()) {
        throttle.recordFailure(attempt, standing);
        return signInRefusal(RefusalText::unknownAccount);
    }
    if (!Credentials::verifyPassword(request.value(kPassword), user.value(QStringLiteral("password_hash")).toString())) {
        throttle.recordFailure(attempt, standing);
        return signInRefusal(RefusalText::wrongPassword);
    }
    if (!throttle.recordSuccess(attempt, standing))
        return failed();

    // Binding a QQ identity to an existing account signs in with both.
    if (!openId.isEmpty() && request.value(QStringLiteral("openid_flag")) == QLatin1String("-1")) {
        const QVariantMap holder = m_records.userByOpenId(openId);
        if (!holder.isEmpty() && idOf(holder) != idOf(user))
            return signInRefusal(RefusalText::qqTaken);
        if (!m_context.database.execute(QStringLiteral("UPDATE users SET qq_openid = ? WHERE id = ?"), {openId, idOf(user)}))
            return failed();
    }
    return signedIn(idOf(user), [&] { return throttle.deviceTokenAfterSuccess(attempt, standing); });
}

std::optional<ApiReply> AccountRoutes::mustWait(const SignInThrottle::Attempt& attempt,
                                                const SignInThrottle::Standing& standing) const
{
    if (standing.wait == 0)
        return std::nullopt;
    m_context.log.line(QStringLiteral("  refused: %1 must wait %2 s after failed password checks%3")
                           .arg(attempt.login)
                           .arg(standing.wait)
                           .arg(standing.deviceId != 0 ? QStringLiteral(" on this phone") : QString()));
    return ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::waitBeforeSignIn(standing.wait));
}

ApiReply AccountRoutes::sessionSignIn(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    return ApiReply::success(QJsonObject{{QStringLiteral("user"), m_records.userJson(session.accountId, session.key)}});
}

ApiReply AccountRoutes::changePassword(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("old_password"), kPassword}))
        return *refusal;
    // A session key is no proof of the password: its checks are slowed as a sign-in's are.
    SignInThrottle& throttle = m_context.throttle;
    const SignInThrottle::Attempt attempt = throttle.attemptOnAccount(session.accountId, request);
    const SignInThrottle::Standing standing = throttle.standing(attempt);
    if (auto refusal = mustWait(attempt, standing))
        return *refusal;
    const QVariantMap user = m_records.userRow(session.accountId);
    if (!Credentials::verifyPassword(request.value(QStringLiteral("old_password")),
                                     user.value(QStringLiteral("password_hash")).toString())) {
        throttle.recordFailure(attempt, standing);
        return ApiReply::refusal(ApiReply::WrongPassword, RefusalText::wrongOldPassword);
    }
    const QString hash = Credentials::hashPassword(request.value(kPassword));
    // Whoever held another key of the account signs in again, with the new password.
    const bool changed = m_context.database.transaction([&] {
        return m_context.database.execute(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"),
                                          {hash, session.accountId})
               && m_context.sessions.endSessions(session.accountId, session.key, Sessions::Ending::PasswordChanged)
               && throttle.recordSuccess(attempt, standing)
               // Only the phone that changed it keeps its token.
               && throttle.endDeviceTokens(session.accountId, standing.deviceId);
    });
    return changed ? ApiReply::success() : failed();
}

ApiReply AccountRoutes::resetPassword(const ApiRequest& request)
{
    const QString code = QStringLiteral("code");
    if (auto refusal = missing(request, {kLogin, kPassword, code}))
        return *refusal;
    const QVariantMap user = m_records.userByLogin(request.value(kLogin));
    if (user.isEmpty())
        return ApiReply::refusal(ApiReply::UnknownAccount, RefusalText::unknownAccount);
    const QVariantList codeKey{request.value(kLogin)};
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    m_context.database.execute(QStringLiteral("DELETE FROM sms_wrong_tries WHERE tried_at <= ?"), {now - 24 * 3600});
    if (m_context.database.row(QStringLiteral("SELECT COUNT(*) AS tries FROM sms_wrong_tries WHERE login = ?"), codeKey)
            .value(QStringLiteral("tries"))
            .toLongLong()
        >= wrongCodesPerDay)
        return ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooManyWrongCodes);
    const QVariantMap sent = m_context.database.row(
        QStringLiteral("SELECT code, created_at FROM sms_codes WHERE login = ? AND send_type = '0'"), codeKey);
    const qint64 age = now - sent.value(QStringLiteral("created_at")).toLongLong();
    if (sent.isEmpty() || age > codeLifetimeSeconds)
        return ApiReply::refusal(ApiReply::WrongCode, RefusalText::wrongCode);
    if (sent.value(code).toString() != request.value(code)) {
        // Four digits are guessed quickly: a code dies after a few wrong tries, and a number
        // takes a few a day.
        m_context.database.execute(QStringLiteral("INSERT INTO sms_wrong_tries (login, tried_at) VALUES (?, ?)"),
                                   {request.value(kLogin), now});
        m_context.database.execute(
            QStringLiteral("UPDATE sms_codes SET wrong_tries = wrong_tries + 1 WHERE login = ? AND send_type = '0'"), codeKey);
        m_context.database.execute(
            QStringLiteral("DELETE FROM sms_codes WHERE login = ? AND send_type = '0' AND wrong_tries >= ?"),
            {request.value(kLogin), codeTries});
        return ApiReply::refusal(ApiReply::WrongCode, RefusalText::wrongCode);
    }
    const bool reset = m_context.database.transaction([&] {
        return m_context.database.execute(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"),
                                          {Credentials::hashPassword(request.value(kPassword)), idOf(user)})
               && m_context.database.execute(
                   QStringLiteral("DELETE FROM sms_codes WHERE login = ? AND send_type = '0'"), {request.value(kLogin)})
               && m_context.database.execute(QStringLiteral("DELETE FROM sms_wrong_tries WHERE login = ?"), codeKey)
               && m_context.sessions.endSessions(idOf(user), QString(), Sessions::Ending::PasswordReset)
               // The guesses were at the old password: a phone signs in with the new one at once,
               // and every phone proves the new one before it holds a token again.
               && m_context.throttle.forgetLoginFailures(request.value(kLogin))
               && m_context.throttle.endDeviceTokens(idOf(user));
    });
    if (!reset)
        return failed();
    // The account's chat ends with its sessions: a phone still chatting as it learns at once.
    if (!m_context.chatServiceFolder.isEmpty()
        && !ChatClientService::inFolder(m_context.chatServiceFolder).endSession(AccountRecords::chatAccountOfUser(idOf(user))))
        m_context.log.line(QStringLiteral("  the chat session of account %1 could not be ended").arg(idOf(user)));
    return ApiReply::success();
}

ApiReply AccountRoutes::memberSignUp(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {kLogin, kPassword}))
        return *refusal;
    if (auto refusal = misfit(request, QStringLiteral("second_user_id")))
        return *refusal;
    const QString login = request.value(kLogin);
    if (!m_records.userByLogin(login).isEmpty())
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::accountTaken);
    const qint64 memberId = request.value(QStringLiteral("second_user_id")).toLongLong();
    if (memberId > 0 && (memberId == session.accountId || !m_records.belongsToAccount(session.accountId, memberId)))
        return ApiReply::forbidden();
    // A member who has a login already keeps it: his password changes only with his own proof.
    if (memberId > 0 && !m_records.userRow(memberId).value(kLogin).toString().isEmpty())
        return ApiReply::forbidden();

    qint64 userId = memberId;
    const bool done = m_context.database.transaction([&] {
        if (userId == 0)
            userId = m_records.createUser(login, request.value(kPassword), QString(), session.accountId, request);
        else if (!m_context.database.execute(QStringLiteral("UPDATE users SET login = ?, password_hash = ? WHERE id = ?"),
                                             {login, Credentials::hashPassword(request.value(kPassword)), userId})
                 || !m_records.updateProfile(userId, request))
            return false;
        return userId > 0 && keepAvatar(userId, request);
    });
    if (!done)
        return failed();
    m_context.log.line(QStringLiteral("  family member %1 is now the account %2").arg(userId).arg(login));
    return ApiReply::success(QJsonObject{{QStringLiteral("user"), m_records.userJson(userId)}});
}

ApiReply AccountRoutes::deleteMember(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {kUserId}))
        return *refusal;
    const qint64 memberId = request.value(kUserId).toLongLong();
    if (memberId == session.accountId || !m_records.belongsToAccount(session.accountId, memberId))
        return ApiReply::forbidden();
    // His profile, sessions, scales and diet diary go with his row; what names him elsewhere
    // goes in the same transaction.
    DevServerDatabase& db = m_context.database;
    const bool deleted = db.transaction([&] {
        for (const char* statement :
             {"DELETE FROM measurements WHERE user_id = ?1", "DELETE FROM rankings WHERE user_id = ?1",
              "DELETE FROM diaries WHERE user_id = ?1",
              "DELETE FROM plan_days WHERE plan_id IN (SELECT id FROM plans WHERE user_id = ?1)",
              "DELETE FROM plans WHERE user_id = ?1", "DELETE FROM community_club_members WHERE user_id = ?1",
              "DELETE FROM circle_member_purviews WHERE user_id = ?1", "DELETE FROM circle_former_members WHERE user_id = ?1",
              "DELETE FROM admin_member_group_users WHERE user_id = ?1",
              "DELETE FROM relation_requests WHERE from_id = ?1 OR to_id = ?1",
              "DELETE FROM circle_invitations WHERE to_id = ?1",
              "DELETE FROM relations WHERE user_id = ?1 OR other_id = ?1",
              "DELETE FROM purviews WHERE user_id = ?1 OR other_id = ?1", "DELETE FROM users WHERE id = ?1"})
            if (!db.execute(QString::fromLatin1(statement), {memberId}))
                return false;
        return true;
    });
    return deleted ? ApiReply::success() : failed();
}

ApiReply AccountRoutes::saveProfile(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("gender"), QStringLiteral("height"), QStringLiteral("birthday")}))
        return *refusal;
    if (auto refusal = misfit(request, kUserId))
        return *refusal;
    qint64 userId = request.value(kUserId).toLongLong();
    if (userId > 0 && !m_records.belongsToAccount(session.accountId, userId))
        return ApiReply::forbidden();
    const bool saved = m_context.database.transaction([&] {
        if (userId == 0)
            userId = m_records.createUser(QString(), QString(), QString(), session.accountId, request);
        else if (!m_records.updateProfile(userId, request))
            return false;
        return userId > 0 && keepAvatar(userId, request);
    });
    if (!saved)
        return failed();
    QJsonObject data = m_records.userJson(userId, userId == session.accountId ? session.key : QString());
    data.insert(QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), userId},
                                                    {QStringLiteral("user_name"), data.value(QStringLiteral("user_name"))}});
    return ApiReply::success(data);
}

ApiReply AccountRoutes::resetGoal(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (request.has(kUserId) && !ValueForms::isId(request.value(kUserId)))
        return ApiReply::malformed();
    if (auto refusal = misfit(request))
        return *refusal;
    const qint64 userId = request.has(kUserId) ? request.value(kUserId).toLongLong() : session.accountId;
    if (!m_records.belongsToAccount(session.accountId, userId))
        return ApiReply::forbidden();
    return m_records.updateProfile(userId, request) ? ApiReply::success() : failed();
}

ApiReply AccountRoutes::familyList(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    QJsonArray family{QJsonObject{{QStringLiteral("name"), QStringLiteral("我的家人")}}};
    for (const QVariantMap& member : m_context.database.rows(
             QStringLiteral("SELECT id FROM users WHERE owner_id = ? ORDER BY id"), {session.accountId})) {
        const qint64 memberId = idOf(member);
        QJsonObject entry = m_records.profileJson(memberId);
        entry.remove(QStringLiteral("user"));
        entry.insert(QStringLiteral("user_id"), memberId);
        entry.insert(QStringLiteral("username"), m_records.userJson(memberId).value(QStringLiteral("user_name")));
        entry.insert(QStringLiteral("remark"), QStringLiteral(""));
        family.append(entry);
    }
    const auto heading = [](const char* name) { return QJsonArray{QJsonObject{{QStringLiteral("name"), QString::fromUtf8(name)}}}; };
    return ApiReply::success(QJsonObject{
        {QStringLiteral("group_names"), QJsonArray{family, heading("我的好友"), heading("我的专家"), heading("我的圈子")}}});
}

ApiReply AccountRoutes::qqSignUp(const ApiRequest& request)
{
    if (auto refusal = missing(request, {kOpenId}))
        return *refusal;
    if (auto refusal = misfit(request))
        return *refusal;
    const QString openId = request.value(kOpenId);
    const QString login = request.value(kLogin);
    if (!m_records.userByOpenId(openId).isEmpty())
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::qqTaken);
    if (!login.isEmpty() && !m_records.userByLogin(login).isEmpty())
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::accountTaken);
    qint64 accountId = 0;
    const bool created = m_context.database.transaction([&] {
        accountId = m_records.createUser(login, request.value(kPassword), openId, 0, request);
        return accountId > 0 && keepAvatar(accountId, request);
    });
    if (!created)
        return failed();
    m_context.log.line(QStringLiteral("  new QQ account %1").arg(accountId));
    return signedIn(accountId);
}

ApiReply AccountRoutes::bindQQ(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (request.value(QStringLiteral("bind_flag")) == QLatin1String("-1")) {
        return m_context.database.execute(QStringLiteral("UPDATE users SET qq_openid = NULL WHERE id = ?"), {session.accountId})
                   ? ApiReply::success() : failed();
    }
    if (auto refusal = missing(request, {kOpenId}))
        return *refusal;
    const QVariantMap holder = m_records.userByOpenId(request.value(kOpenId));
    if (!holder.isEmpty() && idOf(holder) != session.accountId)
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::qqTaken);
    return m_context.database.execute(QStringLiteral("UPDATE users SET qq_openid = ? WHERE id = ?"),
                                      {request.value(kOpenId), session.accountId})
               ? ApiReply::success() : failed();
}

ApiReply AccountRoutes::bindPhone(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {kLogin, kPassword, kOpenId}))
        return *refusal;
    // A phone and a password are given once, to an account made from a QQ sign-in, on the proof
    // that signs that account in: its QQ identity. A login or password once set changes only
    // with the password (or a reset code), never with a session key alone.
    const QVariantMap account = m_records.userRow(session.accountId);
    if (!account.value(kLogin).toString().isEmpty() || !account.value(QStringLiteral("password_hash")).toString().isEmpty()
        || account.value(kOpenId).toString().isEmpty() || account.value(kOpenId).toString() != request.value(kOpenId))
        return ApiReply::forbidden();
    const QVariantMap holder = m_records.userByLogin(request.value(kLogin));
    if (!holder.isEmpty())
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::accountTaken);
    return m_context.database.execute(QStringLiteral("UPDATE users SET login = ?, password_hash = ? WHERE id = ?"),
                                      {request.value(kLogin), Credentials::hashPassword(request.value(kPassword)),
                                       session.accountId})
               ? ApiReply::success() : failed();
}
