#include "community/experts/ExpertPageRequest.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"

bool ExpertPageRequest::reachableOrSaySo()
{
    if (QuenvarClientForZazAzozuv::isReachable())
        return true;
    CommonHelp::alertWithMessage(RequestFailure::offlineText());
    return false;
}

void ExpertPageRequest::begin(bool withOverlay)
{
    m_busy = true;
    if (!withOverlay || !m_page)
        return;
    if (!m_overlay) {
        m_overlay = new LoadAnimationView(QRectF(130, m_page->height() / 2.0 - 100, 60, 60), m_page);
        m_overlay->setObjectName(QStringLiteral("loadAnimationView"));
    }
    m_overlay->setParent(m_page);
    m_overlay->raise();
    m_overlay->show();
    m_overlay->startAnimating();
}

bool ExpertPageRequest::finish(const std::optional<ClientError>& error)
{
    if (error && RequestFailure::handle(m_page, error))
        return false;
    m_busy = false;
    if (m_overlay)
        m_overlay->stopAnimating();
    return true;
}
