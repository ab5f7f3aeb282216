#include "ui/RequestGuard.h"

#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "ui/CommonHelp.h"
#include "ui/RequestFailure.h"

#include <QWidget>

RequestGuard::RequestGuard(QWidget* page, const QRectF& overlayFrame) : m_page(page), m_overlayFrame(overlayFrame) {}

bool RequestGuard::reachableOrSaySo(const QString& offlineText)
{
    if (QuenvarClient::isReachable())
        return true;
    CommonHelp::alertWithMessage(offlineText.isEmpty() ? RequestFailure::offlineText() : offlineText);
    return false;
}

bool RequestGuard::begin(bool withOverlay, const QRectF& frame, QWidget* host)
{
    if (m_busy)
        return false;
    m_busy = true;
    QWidget* shownOn = host ? host : m_page.data();
    if (withOverlay && shownOn)
        showOverlay(shownOn, frame.isNull() ? m_overlayFrame : frame);
    return true;
}

bool RequestGuard::beginIfReachable(bool withOverlay, const QString& offlineText, const QRectF& frame, QWidget* host)
{
    if (m_busy || !reachableOrSaySo(offlineText))
        return false;
    return begin(withOverlay, frame, host);
}

void RequestGuard::showOverlay(QWidget* host, const QRectF& frame)
{
    if (m_overlay && m_overlayHost != host) {
        m_overlay->stopAnimating();
        m_overlay->deleteLater();
        m_overlay = nullptr;
    }
    m_overlay = LoadAnimationView::startOnPage(host, m_overlay, frame);
    m_overlayHost = host;
}

void RequestGuard::end()
{
    m_busy = false;
    if (m_overlay)
        m_overlay->stopAnimating();
}

bool RequestGuard::finish(const std::optional<ClientError>& error, bool showFailure)
{
    if (error) {
        if (error->domain() == SessionKickedMessage || showFailure) {
            if (RequestFailure::handle(m_page, error))
                return false;
        }
    }
    end();
    return true;
}

bool RequestGuard::fail(const std::optional<ClientError>& error, bool showFailure)
{
    return finish(error ? error : std::optional<ClientError>(ClientError()), showFailure);
}

ClientCompletionBlock RequestGuard::guarded(ClientCompletionBlock reply)
{
    std::weak_ptr<bool> alive = m_alive;
    QPointer<QWidget> page = m_page;
    return [this, alive, page, reply = std::move(reply)](const QVariant& data, const std::optional<ClientError>& error) {
        if (alive.expired())
            return;
        if (!page) {
            end();
            return;
        }
        reply(data, error);
    };
}

bool RequestGuard::send(const Send& send, QVariantMap params, const QRectF& overlayFrame, OnData onData,
                        std::function<void()> onFailure, QWidget* host)
{
    if (m_busy || !reachableOrSaySo())
        return false;
    return sendUnchecked(send, std::move(params), overlayFrame, std::move(onData), std::move(onFailure), host);
}

bool RequestGuard::sendForAnyReply(const Send& send, QVariantMap params, std::function<void(const QVariant& data)> onData)
{
    if (m_busy || !reachableOrSaySo())
        return false;
    begin();
    send(params, guarded([this, onData = std::move(onData)](const QVariant& data, const std::optional<ClientError>& error) {
        if (finish(error) && !error)
            onData(data);
    }));
    return true;
}

bool RequestGuard::sendUnchecked(const Send& send, QVariantMap params, const QRectF& overlayFrame, OnData onData,
                                 std::function<void()> onFailure, QWidget* host)
{
    if (!begin(true, overlayFrame, host))
        return false;
    send(params, guarded([this, onData = std::move(onData), onFailure = std::move(onFailure)](
                             const QVariant& result, const std::optional<ClientError>& error) {
        if (error || result.typeId() != QMetaType::QVariantMap) {
            if (!fail(error))
                return;
            if (onFailure)
                onFailure();
            return;
        }
        std::weak_ptr<bool> alive = m_alive;
        m_busy = false;
        onData(result.toMap());
        // The reply may have sent the next request (its overlay stays) or closed the page.
        if (!alive.expired() && !m_busy)
            end();
    }));
    return true;
}
