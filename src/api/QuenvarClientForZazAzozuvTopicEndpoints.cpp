// Community endpoints on topics, reviews, likes, the upload token, messages and notices.
#include "api/QuenvarClientForZazAzozuv.h"

#include "community/rules/GonePosts.h"

namespace {

// A request that names a post hears whether the post is gone before its caller does, so every
// list lets the post go even when the screen that asked was left before the answer.
ClientCompletionBlock tellingGonePosts(const QVariantMap& params, ClientCompletionBlock block)
{
    return [topicId = params.value(QStringLiteral("topic_id")).toString(), block = std::move(block)](
               const QVariant& result, const std::optional<ClientError>& error) {
        if (error)
            GonePosts::heard(topicId, error->domain());
        if (block)
            block(result, error);
    };
}

// A deletion the server agreed to takes the post out of every list, also when the page that
// asked was left before the answer.
ClientCompletionBlock tellingDeleted(const QVariantMap& params, ClientCompletionBlock block)
{
    return [topicId = params.value(QStringLiteral("topic_id")).toString(), block = std::move(block)](
               const QVariant& result, const std::optional<ClientError>& error) {
        if (!error)
            GonePosts::deleted(topicId);
        if (block)
            block(result, error);
    };
}

} // namespace

void QuenvarClientForZazAzozuv::zazAzozuv_health_main(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/health_main.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_topic_index(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/topic_index.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_topic_list(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/topic_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_club_expert_index(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/club_expert_index.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_topic_detail(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/topic_detail.json"), params, tellingGonePosts(params, std::move(block)));
}

void QuenvarClientForZazAzozuv::zazAzozuv_topic_save(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/topic_save.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_re_topic_save(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/re_topic_save.json"), params, tellingGonePosts(params, std::move(block)));
}

void QuenvarClientForZazAzozuv::zazAzozuv_topic_del(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/topic_del.json"), params,
                tellingGonePosts(params, tellingDeleted(params, std::move(block))));
}

void QuenvarClientForZazAzozuv::zazAzozuv_topic_like(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/topic_like.json"), params, tellingGonePosts(params, std::move(block)));
}

void QuenvarClientForZazAzozuv::zazAzozuv_topic_collect(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/topic_collect.json"), params, tellingGonePosts(params, std::move(block)));
}

void QuenvarClientForZazAzozuv::zazAzozuv_uptoken(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/files/uptoken.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_remind_whoSee(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/user_remind_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_message_list(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/message_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_my_notice_list(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/my_notice_list.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_message_status_update(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/healths/message_status_update.json"), params, std::move(block));
}

void QuenvarClientForZazAzozuv::zazAzozuv_message_view(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/healths/message_view.json"), params, std::move(block));
}
