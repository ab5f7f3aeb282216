#include "plans/PlanServerRequest.h"

#include "api/QuenvarClient.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"

#include <QWidget>

bool PlanServerRequest::send(const Send& send, QVariantMap params, const QRectF& overlayFrame, OnData onData,
                             std::function<void()> onFailure, QWidget* host)
{
    if (m_inFlight)
        return false;
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return false;
    }
    return sendUnchecked(send, std::move(params), overlayFrame, std::move(onData), std::move(onFailure), host);
}

bool PlanServerRequest::sendUnchecked(const Send& send, QVariantMap params, const QRectF& overlayFrame, OnData onData,
                                      std::function<void()> onFailure, QWidget* host)
{
    if (m_inFlight)
        return false;
    m_inFlight = true;
    m_overlay = LoadAnimationView::startOnPage(host ? host : m_page, m_overlay, overlayFrame);
    QPointer<QWidget> page(m_page);
    send(params, [this, page, onData = std::move(onData), onFailure = std::move(onFailure)](
                     const QVariant& result, const std::optional<ClientError>& error) {
        if (!page)
            return;
        if (error || result.typeId() != QMetaType::QVariantMap) {
            if (RequestFailure::handle(page, error ? error : std::optional<ClientError>(ClientError())))
                return;
            end();
            if (onFailure)
                onFailure();
            return;
        }
        m_inFlight = false;
        onData(result.toMap());
        if (page && !m_inFlight)
            end();
    });
    return true;
}

void PlanServerRequest::end()
{
    m_inFlight = false;
    if (m_overlay)
        m_overlay->stopAnimating();
}
