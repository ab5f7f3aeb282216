#include "community/experts/PartnerApplicationPage.h"

#include "community/TappableView.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Transition.h"
#include "ui/PageBackground.h"

PartnerApplicationPage::PartnerApplicationPage(PartnerApplication::Kind kind, QWidget* parent)
    : QuenvarBaseViewController(parent), m_kind(kind)
{
}

void PartnerApplicationPage::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
}

void PartnerApplicationPage::addScrollView(const QSize& contentSize)
{
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("applicationScrollView"));
    m_scrollView->setGeometry(rect());
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setContentSize(contentSize);
    // Below every control: a tap on the page itself.
    auto* tapArea = new TappableView(m_scrollView->contentView());
    tapArea->setObjectName(QStringLiteral("pageTapArea"));
    tapArea->setGeometry(0, 0, contentSize.width(), qMax(contentSize.height(), height()));
    connect(tapArea, &TappableView::tapped, this, [this] { endEdit(); });
    tapArea->show();
    m_scrollView->show();
}

void PartnerApplicationPage::endEdit()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    scrollTo(0);
}

void PartnerApplicationPage::scrollTo(int y)
{
    if (!m_scrollView)
        return;
    // The keyboard covers the lower part of the page: the content reaches far enough to be
    // scrolled clear of it.
    const QSize content = m_scrollView->contentSize();
    if (y + m_scrollView->height() > content.height())
        m_scrollView->setContentSize(QSize(content.width(), y + m_scrollView->height()));
    m_scrollView->setContentOffset(QPointF(0, y), Transition::duration(250) > 0);
}

void PartnerApplicationPage::send(const PartnerApplication::Fields& fields, PartnerApplicationSender::Accepted accepted)
{
    m_sender.send(m_kind, fields, std::move(accepted));
}
