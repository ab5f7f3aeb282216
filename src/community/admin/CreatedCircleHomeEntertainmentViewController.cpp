#include "community/admin/CreatedCircleHomeEntertainmentViewController.h"

#include "community/admin/CreatedCircleEntertainmentCompareViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "ui/AppFont.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailView.h"
#include "ui/ThemeColor.h"

CreatedCircleHomeEntertainmentViewController::CreatedCircleHomeEntertainmentViewController(const Circle& circle,
                                                                                           QWidget* parent)
    : QuenvarBaseViewController(parent), m_circle(circle)
{
    setObjectName(QStringLiteral("CreatedCircleHomeEntertainmentViewController"));
}

void CreatedCircleHomeEntertainmentViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);

    m_compareButton = new Button(this);
    m_compareButton->setObjectName(QStringLiteral("compareButton"));
    m_compareButton->setGeometry(20, 20, 80, 80);
    m_compareButton->setTitle(QStringLiteral("比一比"));
    m_compareButton->setTitleColor(Qt::white);
    m_compareButton->setFont(AppFont::font(16));
    m_compareButton->setBackgroundColor(ThemeColor::gloablTextColor());
    m_compareButton->setCornerRadius(8);
    connect(m_compareButton, &Button::clicked, this, [this] { compare(); });
    m_requestFailView = new RequestFailView(QRectF(), this);
    connect(m_requestFailView, &LoadFailureView::reloadRequested, this,
            &CreatedCircleHomeEntertainmentViewController::circleReadAgainAsked);
    m_requestFailView->setGeometry(rect());
    showPlayable();
}

void CreatedCircleHomeEntertainmentViewController::resizeEvent(QResizeEvent* event)
{
    QuenvarBaseViewController::resizeEvent(event);
    if (m_requestFailView)
        m_requestFailView->setGeometry(rect());
}

void CreatedCircleHomeEntertainmentViewController::setPlayable(bool playable)
{
    m_playable = playable;
    showPlayable();
}

void CreatedCircleHomeEntertainmentViewController::showPlayable()
{
    if (!m_compareButton)
        return;
    m_compareButton->setVisible(m_playable);
    m_requestFailView->showFailure(m_circleRefusal);
    m_requestFailView->setVisible(!m_playable);
    m_requestFailView->raise();
}

void CreatedCircleHomeEntertainmentViewController::compare()
{
    NavigationController* navigation = navigationController();
    if (!navigation || !m_playable)
        return;
    navigation->pushViewController(new CreatedCircleEntertainmentCompareViewController(m_circle), true);
}
