#include "diet/library/LibraryRequest.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"

LibraryRequest::LibraryRequest(const QRectF& overlayFrame) : m_frame(overlayFrame) {}

LibraryRequest::~LibraryRequest()
{
    delete m_overlay;
}

bool LibraryRequest::reachable()
{
    if (QuenvarClientForDietAndSport::isReachable())
        return true;
    CommonHelp::alertWithMessage(RequestFailure::offlineText());
    return false;
}

bool LibraryRequest::begin(QWidget* host, const QRectF& overlayFrame)
{
    if (!reachable())
        return false;
    m_busy = true;
    // A request without a frame of its own shows the overlay where it last was.
    const QRectF frame = !overlayFrame.isNull() ? overlayFrame : m_overlay ? QRectF() : m_frame;
    m_overlay = LoadAnimationView::startOnPage(host, m_overlay, frame);
    return true;
}

void LibraryRequest::end()
{
    m_busy = false;
    if (m_overlay)
        m_overlay->stopAnimating();
}

ClientCompletionBlock LibraryRequest::completion(QWidget* page, std::function<void(const QVariant& data)> success)
{
    QPointer<QWidget> alive(page);
    // `this` lives in the page: it is there while the page is.
    return [alive, this, success = std::move(success)](const QVariant& data, const std::optional<ClientError>& error) {
        if (!alive)
            return;
        if (error) {
            if (!fail(alive, error))
                end();
            return;
        }
        success(data);
    };
}

bool LibraryRequest::fail(QWidget* page, const std::optional<ClientError>& error)
{
    return RequestFailure::handle(page, error);
}
