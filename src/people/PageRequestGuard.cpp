#include "people/PageRequestGuard.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "ui/CommonHelp.h"
#include "ui/RequestFailure.h"

bool PageRequestGuard::send(const Endpoint& endpoint, QVariantMap parameters,
                            std::function<void(const QVariant& data)> onSuccess)
{
    if (m_count > 0)
        return false;
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return false;
    }
    m_count = 1;
    if (!m_loadAnimationView && m_host) {
        const QRectF frame = m_frame.isNull() ? QRectF(130, m_host->height() / 2.0 - 100, 60, 60) : m_frame;
        m_loadAnimationView = new LoadAnimationView(frame, m_host);
        m_loadAnimationView->setObjectName(QStringLiteral("loadAnimationView"));
    }
    if (m_loadAnimationView && m_host) {
        LoadAnimationView::createLoadAnimationViewOnView(m_host, m_loadAnimationView);
        m_loadAnimationView->raise();
        m_loadAnimationView->startAnimating();
    }
    std::weak_ptr<bool> alive = m_alive;
    QPointer<QWidget> host = m_host;
    endpoint(QuenvarClientForZazAzozuv::sharedClient(), parameters,
             [this, alive, host, onSuccess](const QVariant& data, const std::optional<ClientError>& error) {
                 if (alive.expired())
                     return;
                 // The host (a panel the user closed) is gone: the guard opens again for the
                 // next request, and the reply has nothing left to show on.
                 if (!host) {
                     end();
                     return;
                 }
                 if (error) {
                     if (!RequestFailure::handle(host, error))
                         end();
                     return;
                 }
                 end();
                 onSuccess(data);
             });
    return true;
}

void PageRequestGuard::end()
{
    m_count = 0;
    if (m_loadAnimationView)
        m_loadAnimationView->stopAnimating();
}
