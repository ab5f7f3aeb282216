#include "community/circles/CircleJoinExitRequest.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/circles/CircleOwner.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/ViewController.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"

QVariantMap CircleJoinExitRequest::parameters(int flag, const QString& clubId)
{
    return {{QStringLiteral("request_flag"), NumberText::integer(flag)},
            {QStringLiteral("user_id"), CircleOwner::serverId()},
            {QStringLiteral("club_id"), clubId},
            {QStringLiteral("role_type"), NumberText::integer(CircleOwner::roleType())}};
}

void CircleJoinExitRequest::send(ViewController* page, int flag, const QString& clubId, const QVariantMap& extra,
                                 std::function<void()> succeeded)
{
    if (m_running || !page)
        return;
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    QVariantMap fields = parameters(flag, clubId);
    for (auto field = extra.cbegin(); field != extra.cend(); ++field)
        if (!fields.contains(field.key()))
            fields.insert(field.key(), field.value());
    m_running = true;
    m_loadAnimationView = LoadAnimationView::startOnPage(page, m_loadAnimationView);
    QPointer<ViewController> alive(page);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_join_exit_save(
        fields, [this, alive, succeeded = std::move(succeeded)](const QVariant&, const std::optional<ClientError>& error) {
            // The request lives in its page: a page that is gone took it along.
            if (!alive)
                return;
            if (error && RequestFailure::handle(alive, error))
                return;
            m_running = false;
            if (m_loadAnimationView)
                m_loadAnimationView->stopAnimating();
            if (!error && succeeded)
                succeeded();
        });
}
