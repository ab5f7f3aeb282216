#include "community/experts/ExpertFollowing.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "store/DBUser.h"
#include "ui/CommonHelp.h"

#include <QPointer>
#include <QWidget>

namespace ExpertFollowing {

void toggle(QWidget* page, ExpertFollowKeeper& keeper, RequestGuard& request, const QString& expertId,
            std::function<void(const ExpertFollowKeeper::Request&, const QVariantMap& reply)> confirmed)
{
    const std::optional<ExpertFollowKeeper::Request> sent = keeper.begin(expertId);
    if (!sent)
        return;
    QVariantMap parameters{{"request_flag", sent->requestFlag},
                           {"user_id", DBUser().getUserServerID()},
                           {"follow_user_id", expertId},
                           {"role_type", "0"}};
    request.begin(true);
    // The keeper and the gate live as long as the page.
    QPointer<QWidget> alive(page);
    ExpertFollowKeeper* keeperOfPage = &keeper;
    RequestGuard* requestOfPage = &request;
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_attention(
        parameters, [alive, keeperOfPage, requestOfPage, confirmed](const QVariant& reply, const std::optional<ClientError>& error) {
            if (!alive)
                return;
            if (error) {
                keeperOfPage->fail();
                requestOfPage->finish(error);
                return;
            }
            const std::optional<ExpertFollowKeeper::Request> done = keeperOfPage->confirm();
            requestOfPage->finish();
            if (!done)
                return;
            if (confirmed)
                confirmed(*done, reply.toMap());
            CommonHelp::alertWithMessage(done->follows() ? QStringLiteral("您已添加关注！") : QStringLiteral("您已取消关注！"));
        });
}

} // namespace ExpertFollowing
