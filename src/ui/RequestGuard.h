#pragma once

#include "api/ClientCompletionBlock.h"
#include "api/ClientError.h"
#include "ui/LoadAnimationView.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// One server request at a time on a page, with the page's loading overlay while it waits. A
// request begins only while no other is out, so a second tap sends nothing; its reply frees the
// page and stops the overlay, shows a failure the common way (a session taken over signs out
// instead, and the page, on its way out, stays held), and touches nothing once the guard or the
// view it waits on is gone.
class RequestGuard
{
public:
    using Send = std::function<void(QVariantMap& params, ClientCompletionBlock block)>;
    using OnData = std::function<void(const QVariantMap& data)>;

    // The overlay goes on `page` at `overlayFrame` (the page's coordinates); without a frame it is
    // 60 x 60 at x 130, its top 100 points above the page's centre.
    explicit RequestGuard(QWidget* page, const QRectF& overlayFrame = QRectF());

    bool isBusy() const { return m_busy; }
    LoadAnimationView* overlay() const { return m_overlay; }
    // From the next request on the overlay shows on this view, and its replies wait on it (a
    // panel over the page).
    void setPage(QWidget* page) { m_page = page; }

    // Whether a request can go out; offline says so with the alert (the given text, else the
    // common one).
    static bool reachableOrSaySo(const QString& offlineText = QString());

    // Holds the page for one request, with the overlay unless told not to: at `frame` when one is
    // given, on `host` (a view over the page) when one is given. False, changing nothing, while
    // another request is out.
    bool begin(bool withOverlay = true, const QRectF& frame = QRectF(), QWidget* host = nullptr);
    // The same after the network check, which says so when offline.
    bool beginIfReachable(bool withOverlay = true, const QString& offlineText = QString(), const QRectF& frame = QRectF(),
                          QWidget* host = nullptr);
    // Frees the page and stops the overlay.
    void end();
    // After a reply: a failure is shown (unless `showFailure` is false) and the page is free
    // again. A session taken over signs out instead: the page stays held and the answer is false,
    // as the page is on its way out and changes nothing more.
    bool finish(const std::optional<ClientError>& error = std::nullopt, bool showFailure = true);
    // The same for a reply that failed, with an error or as a reply that is not what was asked
    // for (shown as the network's failure).
    bool fail(const std::optional<ClientError>& error, bool showFailure = true);

    // The reply of the request begun last, run only while the guard lives and the page it began
    // on is there; a page gone (a panel the user closed) frees the guard for the next request.
    ClientCompletionBlock guarded(ClientCompletionBlock reply);

    // Begins and sends in one: false, after the offline alert, when it cannot go out, and false
    // while another is out. A reply that is no map is a failure; after a failure that did not sign
    // out, `onFailure` runs. `onData` runs with the page already free, so it may send the next
    // request, whose overlay then stays up.
    bool send(const Send& send, QVariantMap params, const QRectF& overlayFrame, OnData onData,
              std::function<void()> onFailure = nullptr, QWidget* host = nullptr);
    // The same without asking first whether the network is there.
    bool sendUnchecked(const Send& send, QVariantMap params, const QRectF& overlayFrame, OnData onData,
                       std::function<void()> onFailure = nullptr, QWidget* host = nullptr);
    // Begins and sends to one endpoint of a client, whose reply may be any value (nothing
    // included): the overlay at the guard's frame, `onData` after the page is free.
    template <class Client>
    bool send(void (Client::*endpoint)(QVariantMap&, ClientCompletionBlock), QVariantMap params,
              std::function<void(const QVariant& data)> onData)
    {
        return sendForAnyReply(
            [endpoint](QVariantMap& p, ClientCompletionBlock block) { (Client::sharedClient()->*endpoint)(p, std::move(block)); },
            std::move(params), std::move(onData));
    }
    bool sendForAnyReply(const Send& send, QVariantMap params, std::function<void(const QVariant& data)> onData);

private:
    void showOverlay(QWidget* host, const QRectF& frame);

    QPointer<QWidget> m_page;
    QRectF m_overlayFrame;
    bool m_busy = false;
    QPointer<LoadAnimationView> m_overlay;
    // The view the overlay was made on: it is made anew on another rather than moved.
    QPointer<QWidget> m_overlayHost;
    // Alive as long as the guard; replies test it before touching the page.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
