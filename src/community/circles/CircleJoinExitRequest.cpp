#include "community/circles/CircleJoinExitRequest.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/circles/CircleOwner.h"
#include "community/rules/GoneCircles.h"
#include "platform/foundation/NumberText.h"
#include "store/DBCircle.h"
#include "ui/RequestGuard.h"

QVariantMap CircleJoinExitRequest::parameters(int flag, const QString& clubId)
{
    return {{QStringLiteral("request_flag"), NumberText::integer(flag)},
            {QStringLiteral("user_id"), CircleOwner::serverId()},
            {QStringLiteral("club_id"), clubId},
            {QStringLiteral("role_type"), NumberText::integer(CircleOwner::roleType())}};
}

bool CircleJoinExitRequest::send(RequestGuard& guard, int flag, const QString& clubId, const QVariantMap& extra,
                                 std::function<void()> succeeded)
{
    QVariantMap fields = parameters(flag, clubId);
    for (auto field = extra.cbegin(); field != extra.cend(); ++field)
        if (!fields.contains(field.key()))
            fields.insert(field.key(), field.value());
    return guard.send(&QuenvarClientForZazAzozuv::zazAzozuv_club_join_exit_save, fields,
                      [succeeded = std::move(succeeded)](const QVariant&) {
                          if (succeeded)
                              succeeded();
                      });
}

bool CircleJoinExitRequest::leave(RequestGuard& guard, const QString& clubId, std::function<void()> succeeded)
{
    // The guard drops the reply of a page that is gone, so what must outlive the page runs here.
    const auto sendLeaving = [clubId](QVariantMap& fields, ClientCompletionBlock reply) {
        QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_join_exit_save(
            fields, [clubId, reply = std::move(reply)](const QVariant& data, const std::optional<ClientError>& error) {
                if (!error) {
                    DBCircle().deleteCircleWithCircleId(clubId);
                    GoneCircles::tellLeft(clubId);
                }
                reply(data, error);
            });
    };
    return guard.sendForAnyReply(sendLeaving, parameters(0, clubId), [succeeded = std::move(succeeded)](const QVariant&) {
        if (succeeded)
            succeeded();
    });
}
