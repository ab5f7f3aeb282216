#include "app/NoticeListRequest.h"

#include "api/QuenvarClientForZazAzozuv.h"

namespace {
NoticeListRequest::Sender& sender()
{
    static NoticeListRequest::Sender s;
    return s;
}
} // namespace

void NoticeListRequest::send(const QVariantMap& parameters, ClientCompletionBlock block)
{
    if (sender()) {
        sender()(parameters, std::move(block));
        return;
    }
    QVariantMap copy = parameters;
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_my_notice_list(copy, std::move(block));
}

void NoticeListRequest::setSender(Sender s)
{
    sender() = std::move(s);
}
