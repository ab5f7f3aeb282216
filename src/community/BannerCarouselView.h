#pragma once

#include "platform/kit/ScrollView.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QWidget>

class PageControl;
class TappableView;

// The banners at the top of the community home: a paged strip that turns to the next banner
// every four seconds and wraps around both ways, with dots. A tap on the upper part of a banner
// with a web link hands the link to the system.
class BannerCarouselView : public QWidget, private ScrollViewDelegate
{
    Q_OBJECT
public:
    // `banners` are the home data's "ad_url" entries ("file_url", "link_url").
    BannerCarouselView(const QVariantList& banners, QWidget* parent = nullptr);

    ScrollView* strip() const { return m_strip; }
    PageControl* pageControl() const { return m_pageControl; }
    int bannerCount() const { return m_banners.size(); }
    const QTimer& timer() const { return m_timer; }
    // The timer's step: jumps to the next banner.
    void autoPage();

signals:
    // A banner link to open (already known to be a web address).
    void linkChosen(const QString& link);

private:
    // Builds the banners beside the one on show and lets those further away go.
    void keepBannersAround();
    TappableView* addBanner(int index);
    void addCopies();
    void tapBanner(int index, const QPointF& position);
    void timerFired();
    void runStepHeldByDrag();

    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

    QVariantList m_banners;
    QHash<int, QPointer<TappableView>> m_tiles;
    ScrollView* m_strip;
    PageControl* m_pageControl;
    QTimer m_timer;
    // A step that fell due while a finger moved the strip runs once it rests.
    bool m_stepHeld = false;
};
