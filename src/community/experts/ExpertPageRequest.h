#pragma once

#include "api/ClientError.h"

#include <QPointer>

#include <optional>
#include "ui/LoadAnimationView.h"

class QWidget;

// A page's one request at a time ("requestFromServerCount") with its loading overlay: 60 x 60 at
// x 130, its top 100 points above the page's centre, made on first need and added each time it
// starts. The page asks before sending and tells it of the reply.
class ExpertPageRequest
{
public:
    explicit ExpertPageRequest(QWidget* page) : m_page(page) {}

    bool isBusy() const { return m_busy; }
    // Whether a request can go out; offline says so with the alert.
    static bool reachableOrSaySo();
    // Marks the page busy, with the overlay when asked.
    void begin(bool withOverlay);
    // After a reply: a failure is shown (a session taken over signs out instead, and the answer
    // is false: the page is on its way out and changes nothing more); the page is free again.
    bool finish(const std::optional<ClientError>& error = std::nullopt);
    LoadAnimationView* overlay() const { return m_overlay; }

private:
    QPointer<QWidget> m_page;
    QPointer<LoadAnimationView> m_overlay;
    bool m_busy = false;
};
