#pragma once

#include "api/ClientCompletionBlock.h"
#include "ui/LoadAnimationView.h"

#include <QPointer>
#include <QRectF>
#include <QVariantMap>

#include <functional>

class QWidget;

// A plan page's one request at a time: the guard, the loading overlay (made once and kept) and
// the common failure path. A reply that sends the next request leaves that one's guard and
// overlay up.
class PlanServerRequest
{
public:
    using Send = std::function<void(QVariantMap& params, ClientCompletionBlock block)>;
    using OnData = std::function<void(const QVariantMap& data)>;

    explicit PlanServerRequest(QWidget* page) : m_page(page) {}

    bool inFlight() const { return m_inFlight; }
    LoadAnimationView* overlay() const { return m_overlay; }

    // False, after the offline alert, when it cannot be sent; false too while one runs. The
    // overlay goes onto `host` (the page when null). `onFailure` runs after a failure that did not
    // sign the user out.
    bool send(const Send& send, QVariantMap params, const QRectF& overlayFrame, OnData onData,
              std::function<void()> onFailure = nullptr, QWidget* host = nullptr);
    // The same without asking first whether the network is there.
    bool sendUnchecked(const Send& send, QVariantMap params, const QRectF& overlayFrame, OnData onData,
                       std::function<void()> onFailure = nullptr, QWidget* host = nullptr);

private:
    void end();

    QWidget* m_page;
    bool m_inFlight = false;
    QPointer<LoadAnimationView> m_overlay;
};
