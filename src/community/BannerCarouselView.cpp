#include "community/BannerCarouselView.h"

#include "community/TappableView.h"
#include "community/rules/BannerCarousel.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PageControl.h"
#include "ui/ImageLibrary.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

const ImageDownloader::Options kBannerOptions = ImageDownloader::RetryFailed | ImageDownloader::RefreshCached;

QImage bannerPlaceholder()
{
    return ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_image_default.png"));
}

ImageView* bannerPicture(QWidget* parent, int x, const QUrl& url)
{
    auto* picture = new ImageView(parent);
    picture->setGeometry(x, 0, BannerCarousel::pageWidth, BannerCarousel::height);
    picture->setContentMode(ImageView::ContentMode::ScaleToFill);
    picture->setImageWithURL(url, bannerPlaceholder(), kBannerOptions);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->show();
    return picture;
}

} // namespace

BannerCarouselView::BannerCarouselView(const QVariantList& banners, QWidget* parent)
    : QWidget(parent), m_banners(banners)
{
    setObjectName(QStringLiteral("bannerCarousel"));
    setGeometry(0, 0, BannerCarousel::pageWidth, BannerCarousel::height);

    m_pageControl = new PageControl(this);
    m_pageControl->setObjectName(QStringLiteral("advertisementPageController"));
    m_pageControl->setGeometry(110, 80, 100, 20);
    m_pageControl->setPageIndicatorTintColor(QColor(128, 128, 128));
    m_pageControl->setCurrentPageIndicatorTintColor(Qt::white);
    m_pageControl->setNumberOfPages(m_banners.size());
    m_pageControl->setUserInteractionEnabled(false);
    m_pageControl->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_strip = new ScrollView(this);
    m_strip->setObjectName(QStringLiteral("advertisementScrollView"));
    m_strip->setGeometry(0, 0, BannerCarousel::pageWidth, BannerCarousel::height);
    m_strip->setShowsHorizontalScrollIndicator(false);
    m_strip->setShowsVerticalScrollIndicator(false);
    m_strip->setPagingEnabled(true);
    m_strip->setScrollDelegate(this);
    addCopies();
    keepBannersAround();

    // Above the pictures, so it does not move with them.
    m_pageControl->raise();

    m_timer.setInterval(BannerCarousel::intervalMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &BannerCarouselView::timerFired);
    m_timer.start();
}

void BannerCarouselView::keepBannersAround()
{
    // However many banners the server lists, only the one on show and two either side are built.
    constexpr int kAround = 2;
    const int page = int(std::floor(m_strip->contentOffset().x() / BannerCarousel::pageWidth)) - 1;
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (std::abs(it.key() - page) > kAround) {
            delete it.value().data();
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    for (int k = std::max(0, page - kAround); k <= std::min(int(m_banners.size()) - 1, page + kAround); ++k)
        if (!m_tiles.contains(k))
            m_tiles.insert(k, addBanner(k));
}

TappableView* BannerCarouselView::addBanner(int index)
{
    const QVariantMap banner = m_banners.at(index).toMap();
    auto* tile = new TappableView(m_strip->contentView());
    tile->setObjectName(QStringLiteral("banner_%1").arg(index));
    tile->setGeometry(BannerCarousel::offsetOfBanner(index), 0, BannerCarousel::pageWidth, BannerCarousel::height);
    bannerPicture(tile, 0, QUrl(ServerValueReader::textFrom(banner, "file_url")));
    connect(tile, &TappableView::tapped, this, [this, index](const QPointF& at) { tapBanner(index, at); });
    tile->show();
    return tile;
}

void BannerCarouselView::addCopies()
{
    const int n = m_banners.size();
    const QVariantMap last = n > 0 ? m_banners.last().toMap() : QVariantMap();
    const QVariantMap first = n > 0 ? m_banners.first().toMap() : QVariantMap();
    // The left copy's address is escaped; the others are used as sent.
    bannerPicture(m_strip->contentView(), 0,
                  QUrl::fromEncoded(QUrl::toPercentEncoding(ServerValueReader::textFrom(last, "file_url"), ":/?&=#%")))
        ->setObjectName(QStringLiteral("leftCopy"));
    bannerPicture(m_strip->contentView(), BannerCarousel::offsetOfBanner(n), QUrl(ServerValueReader::textFrom(first, "file_url")))
        ->setObjectName(QStringLiteral("rightCopy"));
    m_strip->setContentSize(QSize(BannerCarousel::contentWidth(n), BannerCarousel::height));
    m_strip->setContentOffset(QPointF(BannerCarousel::offsetOfBanner(0), 0));
}

void BannerCarouselView::tapBanner(int index, const QPointF& position)
{
    Q_UNUSED(index)
    // The banner on show is the one the dots name.
    const int shown = m_pageControl->currentPage();
    if (shown < 0 || shown >= m_banners.size())
        return;
    const QString link = ServerValueReader::textFrom(m_banners.at(shown).toMap(), "link_url");
    if (BannerCarousel::opensLink(position.y(), link))
        emit linkChosen(link);
}

void BannerCarouselView::autoPage()
{
    const int next = BannerCarousel::nextBanner(m_pageControl->currentPage(), m_banners.size());
    m_pageControl->setCurrentPage(next);
    m_strip->setContentOffset(QPointF(BannerCarousel::offsetOfBanner(next), 0));
}

void BannerCarouselView::timerFired()
{
    if (m_strip->isDragging() || m_strip->isDecelerating()) {
        m_stepHeld = true;
        return;
    }
    autoPage();
}

void BannerCarouselView::runStepHeldByDrag()
{
    if (!m_stepHeld)
        return;
    m_stepHeld = false;
    autoPage();
}

void BannerCarouselView::scrollViewDidScroll(ScrollView* scrollView)
{
    keepBannersAround();
    m_pageControl->setCurrentPage(
        BannerCarousel::dotAt(scrollView->contentOffset().x(), scrollView->width(), m_banners.size()));
}

void BannerCarouselView::scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate)
{
    if (!willDecelerate)
        scrollViewDidEndDecelerating(scrollView);
}

void BannerCarouselView::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    if (const std::optional<int> target =
            BannerCarousel::wrapOffset(scrollView->contentOffset().x(), scrollView->width(), m_banners.size()))
        scrollView->setContentOffset(QPointF(*target, 0));
    scrollViewDidScroll(scrollView);
    runStepHeldByDrag();
}
