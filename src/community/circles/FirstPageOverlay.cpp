#include "community/circles/FirstPageOverlay.h"

#include "ui/LoadAnimationView.h"

void FirstPageOverlay::start()
{
    if (!m_loadAnimationView || !m_backView) {
        m_loadAnimationView = LoadAnimationView::createLoadAnimationViewOnBackView();
        m_backView = m_loadAnimationView->parentWidget();
    } else if (!m_loadAnimationView->parentWidget()) {
        LoadAnimationView::createLoadAnimationViewOnView(m_backView, m_loadAnimationView);
    }
    m_loadAnimationView->startAnimatingOnBackView();
}

void FirstPageOverlay::stop()
{
    if (m_loadAnimationView)
        m_loadAnimationView->stopAnimatingOnBackView();
}
