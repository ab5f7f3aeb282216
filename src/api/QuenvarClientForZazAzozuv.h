#pragma once

#include "api/QuenvarClient.h"

// The community ("vuri") endpoints, on a shared client of their own.
class QuenvarClientForZazAzozuv : public QuenvarClient
{
    Q_OBJECT
public:
    static QuenvarClientForZazAzozuv* sharedClient();

    // ---- Topics, reviews, messages and notices ----
    // Every endpoint sends the caller's own dictionary, which afterwards holds the public
    // parameters, and hands the caller what the transport delivers.
    void zazAzozuv_health_main(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_topic_index(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_topic_list(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_club_expert_index(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_topic_detail(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_topic_save(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_re_topic_save(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_topic_del(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_topic_like(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_topic_collect(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_uptoken(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_remind_whoSee(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_message_list(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_my_notice_list(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_message_status_update(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_message_view(QVariantMap& params, ClientCompletionBlock block);

    // ---- Circles, experts, relations, permissions and games ----
    // Circles.
    void zazAzozuv_club_list(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_club_detail(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_club_join_premise(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_club_join_exit_save(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_club_check(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_user_check(QVariantMap& params, ClientCompletionBlock block);
    // Create and edit take a road of their own: multipart with the head image when
    // "avatar_have_flag" is "1"; the flag is taken out of `params` and never sent; success hands
    // over "data" as sent.
    void zazAzozuv_user_club_create(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_user_club_edit(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_user_club_member(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_user_invite_list(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_user_invite_save(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuvs_user_club_member_del(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuvs_user_club_del(QVariantMap& params, ClientCompletionBlock block);

    // The circle manager's home and member groups ("groip_name" is the server's spelling).
    void zazAzozuv_circleTheMain_main(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_member_list(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_member_group_create(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_circleTheMain_healthExperts(QVariantMap& params, ClientCompletionBlock block);

    // Health experts and partner applications.
    void zazAzozuv_expert_list(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_expert_detail(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_expert_category(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_user_attention(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_affiliate_status(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_affiliate_save(QVariantMap& params, ClientCompletionBlock block);

    // Relations and permissions.
    void zazAzozuv_user_list(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_user_detail(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_update_remark(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_familyAndFriend_send_request(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_user_request_check(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_purview_list(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_purview_view(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_purview_change(QVariantMap& params, ClientCompletionBlock block);

    // Circle games.
    void zazAzozuv_race(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_shake_home(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_shake_start(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_shake_touch(QVariantMap& params, ClientCompletionBlock block);

    // Service lists: a PUT to the base address itself.
    void zazAzozuv_service_list(QVariantMap& params, ClientCompletionBlock block);
    void zazAzozuv_service_expert_list(QVariantMap& params, ClientCompletionBlock block);

protected:
    using QuenvarClient::QuenvarClient;

private:
    void sendCircle(const QString& path, QVariantMap& params, ClientCompletionBlock block);
};
