// Community endpoints on circles, experts, relations, permissions and games, with the circle
// road that carries the circle's head image.
#include "api/QuenvarClientForZazAzozuv.h"

void QuenvarClientForZazAzozuv::sendCircle(const QString& path, QVariantMap& params, ClientCompletionBlock block)
{
    const bool withHeadImage = params.value(QStringLiteral("avatar_have_flag")) == QStringLiteral("1");
    params.remove(QStringLiteral("avatar_have_flag"));
    if (withHeadImage)
        sendMultipart(path, params, std::move(block));
    else
        send(Verb::Post, path, params, SuccessResult::DataUnchanged, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_club_list(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/club_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_club_detail(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/club_detail.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_club_join_premise(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/club_join_premise.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_club_join_exit_save(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/club_join_exit_save.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_club_check(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/club_check.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_user_check(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/user_check.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_user_club_create(QVariantMap& params, ClientCompletionBlock block)
{
    sendCircle(QStringLiteral("v5/healths/user_club_create.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_user_club_edit(QVariantMap& params, ClientCompletionBlock block)
{
    sendCircle(QStringLiteral("v5/healths/user_club_edit.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_user_club_member(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/user_club_member.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_user_invite_list(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/user_invite_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_user_invite_save(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/user_invite_save.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuvs_user_club_member_del(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/user_club_member_del.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuvs_user_club_del(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/user_club_del.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_circleTheMain_main(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/club_home.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_member_list(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/member_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_member_group_create(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/member_group_create.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_circleTheMain_healthExperts(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/club_expert_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_expert_list(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/expert_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_expert_detail(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/expert_detail.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_expert_category(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/expert_category_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_user_attention(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/user_attention.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_affiliate_status(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/affiliate_status.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_affiliate_save(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/affiliate_save.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_user_list(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/user_relation.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_user_detail(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/user_detail.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_update_remark(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/update_remark.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_familyAndFriend_send_request(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/user_relation_request.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_user_request_check(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/user_request_check.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_purview_list(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/purview_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_purview_view(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/purview_view.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_purview_change(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/purview_change.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_race(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/race.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_shake_home(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/shake_home.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_shake_start(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/shake_start.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_shake_touch(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/shake_touch.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_service_list(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(QString(), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_service_expert_list(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(QString(), params, std::move(block));
}
