// Account, profile and relation endpoints of the shared client.
#include "api/QuenvarClient.h"

#include "api/DeviceTokens.h"
#include "api/EndpointRefusal.h"
#include "api/HeadImageFile.h"
#include "api/RequestParameters.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/DBUser.h"

namespace {

using RequestParameters::sessionKeyName;
using RequestParameters::copyWhenPresent;

void copyWhenNonZero(const QVariantMap& from, const QString& key, QVariantMap& to)
{
    if (from.contains(key) && NumberText::intValue(from.value(key)) != 0)
        to.insert(key, from.value(key));
}

// The profile keys the server needs of every saved profile.
const QStringList& requiredProfileKeys()
{
    static const QStringList keys = {sessionKeyName,           QStringLiteral("gender"),
                                     QStringLiteral("height"), QStringLiteral("birthday"),
                                     QStringLiteral("waistline"), QStringLiteral("hip")};
    return keys;
}

QVariantMap profileRequest(const QVariantMap& record)
{
    QVariantMap request;
    for (const QString& key : requiredProfileKeys())
        request.insert(key, record.value(key));
    copyWhenPresent(record, QStringLiteral("avatar_have_flag"), request, QStringLiteral("avatar_have_flag"));

    const QVariant userType = record.value(QStringLiteral("usertype"));
    const QString userTypeText = userType.toString();
    if (userTypeText != QLatin1String("0"))
        request.insert(QStringLiteral("user_profile_type"), QStringLiteral("2"));
    request.insert(QStringLiteral("category_type"),
                   userTypeText == QLatin1String("3") ? QStringLiteral("1") : QStringLiteral("0"));
    // The owner's nick name is the account's name; everybody else keeps a nick name.
    const QString nameKey = NumberText::intValue(userType) == 0 ? QStringLiteral("account_name")
                                                                : QStringLiteral("nick_name");
    copyWhenPresent(record, QStringLiteral("nick_name"), request, nameKey);

    const QVariant serverId = record.value(QStringLiteral("serverID"));
    request.insert(QStringLiteral("user_id"),
                   !serverId.isValid() || NullMarker::is(serverId) ? QVariant(QStringLiteral("")) : serverId);
    copyWhenPresent(record, QStringLiteral("sign"), request, QStringLiteral("sign"));
    return request;
}

} // namespace

void QuenvarClient::LoadWithSession(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/users/session_sign_in.json"), params, std::move(block));
}

void QuenvarClient::GetNewPassword(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request = params;
    // The old password is checked as a sign-in's is: the owner's phone says it signed in before.
    DeviceTokens::addTo(request, DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("user_name")).toString());
    putWithUrl(QStringLiteral("v5/users/update_password.json"), request, std::move(block));
}

void QuenvarClient::ForgetPassword(QVariantMap& params, ClientCompletionBlock block)
{
    // The owner's phone tries the code it was sent on a road of its own, which others' guesses
    // never use up.
    DeviceTokens::addTo(params, params.value(QStringLiteral("login")).toString());
    putWithUrl(QStringLiteral("v5/users/reset_password.json"), params, std::move(block));
}

void QuenvarClient::Upload_UserProfile(const QVariantMap& record, ClientCompletionBlock block)
{
    for (const QString& key : requiredProfileKeys()) {
        if (!record.contains(key)) {
            EndpointRefusal::refuse(block, QStringLiteral("资料不完整，无法保存！"));
            return;
        }
    }
    QVariantMap request = profileRequest(record);
    const QString path = QStringLiteral("v5/user_profiles/save.json");
    const HeadImageFile::Content image = HeadImageFile::content();
    if (image == HeadImageFile::Content::UnreadableNow) {
        EndpointRefusal::refuse(block, HeadImageFile::unreadableNowText());
        return;
    }
    if (image == HeadImageFile::Content::Image) {
        sendMultipart(path, request, std::move(block));
        return;
    }
    request.insert(QStringLiteral("avatar"), QStringLiteral(""));
    postWithUrl(path, request, std::move(block));
}

void QuenvarClient::UploadGoal(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request;
    copyWhenPresent(params, QStringLiteral("current_goal_weight"), request, QStringLiteral("current_goal_weight"));
    copyWhenNonZero(params, QStringLiteral("weight_goal"), request);
    copyWhenNonZero(params, QStringLiteral("weight_goal_date"), request);
    copyWhenPresent(params, QStringLiteral("serverID"), request, QStringLiteral("user_id"));
    copyWhenPresent(params, sessionKeyName, request, sessionKeyName);
    putWithUrl(QStringLiteral("v5/user_profiles/reset_goal.json"), request, std::move(block));
}

void QuenvarClient::DeleteFriendFromserver(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request;
    copyWhenPresent(params, QStringLiteral("serverID"), request, QStringLiteral("follow_user_id"));
    copyWhenPresent(params, QStringLiteral("user_id"), request, QStringLiteral("user_id"));
    postWithUrl(QStringLiteral("v5/healths/user_relation_cancel.json"), request, std::move(block));
}

void QuenvarClient::ZazAzozuvs_purview_change(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request = params;
    postWithUrl(QStringLiteral("v5/healths/purview_change.json"), request, std::move(block));
}

void QuenvarClient::DeleteBuserFromserver(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request;
    copyWhenPresent(params, QStringLiteral("serverID"), request, QStringLiteral("user_id"));
    copyWhenPresent(params, sessionKeyName, request, sessionKeyName);
    putWithUrl(QStringLiteral("v5/users/delete_second_level_users.json"), request, std::move(block));
}

void QuenvarClient::GetB_User(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request;
    copyWhenPresent(params, sessionKeyName, request, sessionKeyName);
    getWithUrl(QStringLiteral("v5/user_profiles.json"), request, std::move(block));
}

void QuenvarClient::sendAddRequest(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/users/request_user.json"), params, std::move(block));
}

void QuenvarClient::acceptAddRequest(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/users/add_group_user.json"), params, std::move(block));
}

void QuenvarClient::getSingleUserInfo(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/users/single_second_user.json"), params, std::move(block));
}
