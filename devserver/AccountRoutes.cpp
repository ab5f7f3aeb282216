#include "AccountRoutes.h"

#include "Credentials.h"
#include "ProfileFieldRules.h"
#include "SignInThrottle.h"
#include "ValueForms.h"

#include "platform/sdk/ChatClientService.h"
#include "platform/sdk/QQAccessToken.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

const QString kLogin = QStringLiteral("login");
const QString kPassword = QStringLiteral("password");
const QString kOpenId = QStringLiteral("qq_openid");
const QString kUserId = QStringLiteral("user_id");
// QQ's access token for the open id, beside it.
const QString kQQToken = QStringLiteral("qq_access_token");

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

std::optional<ApiReply> AccountRoutes::headImagePastQuota(const ApiRequest& request, qint64 accountId) const
{
    // Head images count in the account's files with its uploads.
    const UploadedFile* avatar = request.file(QStringLiteral("avatar"));
    if (!avatar || avatar->content.isEmpty())
        return std::nullopt;
    const qint64 held = m_context.files.bytesOf(accountId);
    if (held >= 0 && held + avatar->content.size() <= m_context.bounds.fileBytesPerAccount)
        return std::nullopt;
    m_context.log.line(QStringLiteral("  refused: account %1 holds %2 bytes of files").arg(accountId).arg(held));
    return ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::filesFull);
}

bool AccountRoutes::keepAvatar(qint64 userId, qint64 accountId, const ApiRequest& request, QStringList* replaced)
{
    const UploadedFile* avatar = request.file(QStringLiteral("avatar"));
    const bool removed = request.value(QStringLiteral("avatar_have_flag")) == QLatin1String("2");
    const bool given = avatar && !avatar->content.isEmpty();
    if (!given && !removed)
        return true;
    const QString before = m_context.database.row(QStringLiteral("SELECT avatar FROM profiles WHERE user_id = ?"), {userId})
                               .value(QStringLiteral("avatar"))
                               .toString();
    QString key = QStringLiteral("");
    if (given) {
        // "2" without a picture: the user removed the head image on the form.
        const QByteArray type = avatar->contentType.isEmpty() ? QByteArray("image/jpeg") : avatar->contentType;

        key = m_context.files.store(avatar->content, type, QStringLiteral("avatars/"), accountId);
        if (key.isNull())
            return false;
    }
    if (!m_records.setAvatar(userId, key))
        return false;
    // The picture it replaced goes once nothing else shows it.
    if (before.isEmpty() || before == key || before.contains(QLatin1String("://")))
        return true;
    const std::optional<QStringList> forgotten = FileStore::forgetUnnamed(m_context.database, {before});
    if (!forgotten)
        return false;
    replaced->append(*forgotten);
    return true;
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
    if (auto refusal = signUpRefused(request))
        return *refusal;
    qint64 accountId = 0;
    QStringList replaced;
    const bool created = m_context.database.transaction([&] {
        accountId = m_records.createUser(login, request.value(kPassword), QString(), 0, request);
        return accountId > 0 && keepAvatar(accountId, accountId, request, &replaced);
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

std::optional<ApiReply> AccountRoutes::qqUnproven(const ApiRequest& request)
{
    const QString openId = request.value(kOpenId);
    // A valid token cannot be guessed: it is never held back, whoever guessed before.
    if (QQAccessToken::isValid(m_context.qqKey, openId, request.value(kQQToken), QDateTime::currentDateTimeUtc()))
        return std::nullopt;
    // The rest are slowed as wrong passwords are, counted under the identity and the address.
    SignInThrottle& throttle = m_context.throttle;
    const SignInThrottle::Attempt attempt{QStringLiteral("qq:") + openId, request.client, QString()};
    const SignInThrottle::Standing standing = throttle.standing(attempt);
    if (auto refusal = mustWait(attempt, standing))
        return refusal;
    throttle.recordFailure(attempt, standing);
    m_context.log.line(m_context.qqKey.isEmpty()
                           ? QStringLiteral("  refused: a QQ identity, and this server has no QQ key (--qq-key-file)")
                           : QStringLiteral("  refused: a QQ identity without QQ's token for it"));
    return signInRefusal(RefusalText::qqUnproven);
}

std::optional<ApiReply> AccountRoutes::signUpRefused(const ApiRequest& request)
{
    // Every door that makes an account with a login or a QQ identity counts here: an address
    // makes a few accounts an hour, and all addresses together a bounded number (a request
    // answered directly has no address and no bound).
    if (request.client.isEmpty())
        return std::nullopt;
    const DevServerContext::Bounds& bounds = m_context.bounds;
    if (m_signUps.fits(request.client, bounds.signUpsPerHour) && m_allSignUps.fits(QString(), bounds.signUpsPerHourOverall)) {
        m_signUps.record(request.client, bounds.signUpsPerHour);
        m_allSignUps.record(QString(), bounds.signUpsPerHourOverall);
        return std::nullopt;
    }
    m_context.log.line(QStringLiteral("  refused: too many sign-ups from %1 or from everywhere").arg(request.client));
    return ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooManySignUps);
}

ApiReply AccountRoutes::signIn(const ApiRequest& request)
{
    const QString login = request.value(kLogin);
    const QString openId = request.value(kOpenId);
    if (login.isEmpty()) {
        if (openId.isEmpty())
            return *missing(request, {kLogin});
        if (auto refusal = qqUnproven(request))
            return *refusal;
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
        return signInRefusal(RefusalText::wrongLoginOrPassword);
    }
    if (!Credentials::verifyPassword(request.value(kPassword), user.value(QStringLiteral("password_hash")).toString())) {
        throttle.recordFailure(attempt, standing);
        return signInRefusal(RefusalText::wrongLoginOrPassword);
    }
    if (!throttle.recordSuccess(attempt, standing))
        return failed();

    // Binding a QQ identity to an existing account signs in with both.
    if (!openId.isEmpty() && request.value(QStringLiteral("openid_flag")) == QLatin1String("-1")) {
        if (auto refusal = qqUnproven(request))
            return *refusal;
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
    const QString login = request.value(kLogin);
    const QVariantMap user = m_records.userByLogin(login);
    DevServerDatabase& database = m_context.database;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    database.execute(QStringLiteral("DELETE FROM sms_wrong_tries WHERE tried_at <= ?"), {now - 24 * 3600});
    // The owner's phone tries the code it asked for, on its own road; the others' tries count by
    // number, by address and over all.
    const qint64 device =
        user.isEmpty() ? 0 : m_context.throttle.deviceOf(login, request.value(QLatin1String(SignInThrottle::deviceTokenField)));
    const auto wrongTries = [&](const QString& condition, const QVariantList& values) {
        return database
            .row(QStringLiteral("SELECT COUNT(*) AS tries FROM sms_wrong_tries WHERE device_id = ? %1").arg(condition),
                 QVariantList{device} + values)
            .value(QStringLiteral("tries"))
            .toLongLong();
    };
    if (wrongTries(QStringLiteral("AND login = ?"), {login}) >= wrongCodesPerDay
        || (device == 0 && !request.client.isEmpty()
            && wrongTries(QStringLiteral("AND client = ?"), {request.client}) >= wrongCodesPerAddressPerDay)
        || (device == 0 && wrongTries(QStringLiteral("AND tried_at > ?"), {now - 3600}) >= wrongCodesPerHourOverall))
        return ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooManyWrongCodes);
    const QVariantList codeKey{login, device};
    const QVariantMap sent = user.isEmpty() ? QVariantMap()
                                            : database.row(QStringLiteral("SELECT code, created_at FROM sms_codes"
                                                                          " WHERE login = ? AND device_id = ? AND send_type = '0'"),
                                                           codeKey);
    const qint64 age = now - sent.value(QStringLiteral("created_at")).toLongLong();
    // A number no account holds is answered as a wrong code is, and its tries count the same.
    if (sent.isEmpty() || age > codeLifetimeSeconds || sent.value(code).toString() != request.value(code)) {
        if (sent.isEmpty() || age > codeLifetimeSeconds)
            database.execute(QStringLiteral("DELETE FROM sms_codes WHERE login = ? AND device_id = ? AND send_type = '0'"), codeKey);
        // Four digits are guessed quickly: a code dies after a few wrong tries, and a number
        // takes a few a day.
        database.execute(QStringLiteral("INSERT INTO sms_wrong_tries (login, tried_at, client, device_id) VALUES (?, ?, ?, ?)"),
                         {login, now, request.client, device});
        database.execute(QStringLiteral("UPDATE sms_codes SET wrong_tries = wrong_tries + 1"
                                        " WHERE login = ? AND device_id = ? AND send_type = '0'"),
                         codeKey);
        database.execute(QStringLiteral("DELETE FROM sms_codes WHERE login = ? AND device_id = ? AND send_type = '0'"
                                        " AND wrong_tries >= ?"),
                         {login, device, codeTries});
        return ApiReply::refusal(ApiReply::WrongCode, RefusalText::wrongCode);
    }
    const bool reset = database.transaction([&] {
        return database.execute(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"),
                                {Credentials::hashPassword(request.value(kPassword)), idOf(user)})
               && database.execute(QStringLiteral("DELETE FROM sms_codes WHERE login = ? AND send_type = '0'"), {login})
               && database.execute(QStringLiteral("DELETE FROM sms_wrong_tries WHERE login = ?"), {login})
               && m_context.sessions.endSessions(idOf(user), QString(), Sessions::Ending::PasswordReset)
               // The guesses were at the old password: a phone signs in with the new one at once,
               // and every phone proves the new one before it holds a token again.
               && m_context.throttle.forgetLoginFailures(login)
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
    if (auto refusal = headImagePastQuota(request, session.accountId))
        return *refusal;
    if (auto refusal = signUpRefused(request))
        return *refusal;

    qint64 userId = memberId;
    QStringList replaced;
    const bool done = m_context.database.transaction([&] {
        if (userId == 0)
            userId = m_records.createUser(login, request.value(kPassword), QString(), session.accountId, request);
        else if (!m_context.database.execute(QStringLiteral("UPDATE users SET login = ?, password_hash = ? WHERE id = ?"),
                                             {login, Credentials::hashPassword(request.value(kPassword)), userId})
                 || !m_records.updateProfile(userId, request))
            return false;
        return userId > 0 && keepAvatar(userId, session.accountId, request, &replaced);
    });
    if (!done)
        return failed();
    m_context.files.removeForgotten(replaced);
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
    // His head image goes with him, unless another row still shows it.
    const QString avatar =
        db.row(QStringLiteral("SELECT avatar FROM profiles WHERE user_id = ?"), {memberId}).value(QStringLiteral("avatar")).toString();
    QStringList forgotten;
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
        if (avatar.isEmpty() || avatar.contains(QLatin1String("://")))
            return true;
        const std::optional<QStringList> unnamed = FileStore::forgetUnnamed(db, {avatar});
        if (unnamed)
            forgotten = *unnamed;
        return unnamed.has_value();
    });
    if (!deleted)
        return failed();
    m_context.files.removeForgotten(forgotten);
    return ApiReply::success();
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
    if (auto refusal = headImagePastQuota(request, session.accountId))
        return *refusal;
    QStringList replaced;
    const bool saved = m_context.database.transaction([&] {
        if (userId == 0)
            userId = m_records.createUser(QString(), QString(), QString(), session.accountId, request);
        else if (!m_records.updateProfile(userId, request))
            return false;
        return userId > 0 && keepAvatar(userId, session.accountId, request, &replaced);
    });
    if (!saved)
        return failed();
    m_context.files.removeForgotten(replaced);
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
    if (auto refusal = qqUnproven(request))
        return *refusal;
    const QString openId = request.value(kOpenId);
    const QString login = request.value(kLogin);
    if (!m_records.userByOpenId(openId).isEmpty())
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::qqTaken);
    if (!login.isEmpty() && !m_records.userByLogin(login).isEmpty())
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::accountTaken);
    if (auto refusal = signUpRefused(request))
        return *refusal;
    qint64 accountId = 0;
    QStringList replaced;
    const bool created = m_context.database.transaction([&] {
        accountId = m_records.createUser(login, request.value(kPassword), openId, 0, request);
        return accountId > 0 && keepAvatar(accountId, accountId, request, &replaced);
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
    if (auto refusal = qqUnproven(request))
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
