#pragma once

#include "api/ClientCompletionBlock.h"
#include "ui/LoadAnimationView.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QuenvarClientForZazAzozuv;

// One server request at a time for a people screen: while one is out the screen's other
// requests do nothing; without network nothing is sent ("请保持网络畅通！"); the loading view
// shows while it waits; a failure goes the standard way (the server's own text, the network
// text, or the forced sign-out, after which the guard stays closed because the screen is
// leaving). The completion runs only on success and only while the host lives; a reply that
// finds its host gone still ends the wait.
class PageRequestGuard
{
public:
    using Endpoint = std::function<void(QuenvarClientForZazAzozuv*, QVariantMap&, ClientCompletionBlock)>;

    // `host` shows the loading view at `frame` (its own coordinates); without a frame at x 130,
    // 100 points above the host's vertical centre, 60 x 60.
    explicit PageRequestGuard(QWidget* host, const QRectF& frame = QRectF()) : m_host(host), m_frame(frame) {}

    bool isBusy() const { return m_count > 0; }
    // Sends unless busy or offline; false when nothing was sent.
    bool send(const Endpoint& endpoint, QVariantMap parameters, std::function<void(const QVariant& data)> onSuccess);
    void setHost(QWidget* host) { m_host = host; }

private:
    void end();

    QPointer<QWidget> m_host;
    QRectF m_frame;
    int m_count = 0;
    QPointer<LoadAnimationView> m_loadAnimationView;
    // Alive as long as the guard; completions test it before touching the screen.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
