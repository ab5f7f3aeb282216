#pragma once

#include "api/ClientCompletionBlock.h"
#include "api/ClientError.h"

#include <QPointer>
#include <QRectF>
#include <QVariant>

#include <functional>
#include <optional>

class LoadAnimationView;
class QWidget;

// The one request a library screen keeps out at a time: the busy mark, the loading overlay made
// once and reused, the offline alert before sending and the shared failure path after.
class LibraryRequest
{
public:
    explicit LibraryRequest(const QRectF& overlayFrame = QRectF(130, 150, 60, 60));
    ~LibraryRequest();

    bool isBusy() const { return m_busy; }
    // False, with the offline alert, when the network is not reachable. Otherwise the screen is
    // busy and the overlay runs on `host`.
    bool begin(QWidget* host, const QRectF& overlayFrame = QRectF());
    // Idle again, overlay stopped.
    void end();

    // The completion of this request of `page`: nothing once the page is gone; a failure runs the
    // failure path and ends the request (unless it signed the user out); a success goes to
    // `success`, which ends the request itself when it suits it.
    ClientCompletionBlock completion(QWidget* page, std::function<void(const QVariant& data)> success);

    // The reachability test alone, with its alert.
    static bool reachable();
    // The failure path: the server's text (or the network text), or the forced sign-out, after
    // which the screen is left as it is (true).
    static bool fail(QWidget* page, const std::optional<ClientError>& error);

private:
    QRectF m_frame;
    bool m_busy = false;
    QPointer<LoadAnimationView> m_overlay;
};
