#include "platform/sdk/UsageAnalytics.h"

namespace {
struct AnalyticsState {
    bool started = false;
    QString appKey;
    int reportPolicy = 0;
    QString channelId;
    QList<UsageAnalytics::PageEvent> events;
    QList<UsageAnalytics::Event> counted;
};
AnalyticsState& analyticsState()
{
    static AnalyticsState s;
    return s;
}
void record(UsageAnalytics::PageEvent::Kind kind, const QString& page)
{
    auto& events = analyticsState().events;
    events.append({kind, page});
    if (events.size() > UsageAnalytics::keptEvents)
        events.removeFirst();
}
} // namespace

void UsageAnalytics::startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId)
{
    analyticsState().started = true;
    analyticsState().appKey = appKey;
    analyticsState().reportPolicy = reportPolicy;
    analyticsState().channelId = channelId;
}

bool UsageAnalytics::isStarted() { return analyticsState().started; }
QString UsageAnalytics::appKey() { return analyticsState().appKey; }

void UsageAnalytics::beginLogPageView(const QString& page) { record(PageEvent::Kind::Begin, page); }
void UsageAnalytics::endLogPageView(const QString& page) { record(PageEvent::Kind::End, page); }

QList<UsageAnalytics::PageEvent> UsageAnalytics::recentPageEvents() { return analyticsState().events; }
void UsageAnalytics::clearRecentPageEvents() { analyticsState().events.clear(); }
void UsageAnalytics::event(const QString& eventId, const QVariantMap& attributes)
{
    auto& counted = analyticsState().counted;
    counted.append({eventId, attributes});
    if (counted.size() > keptEvents)
        counted.removeFirst();
}

QList<UsageAnalytics::Event> UsageAnalytics::recentEvents() { return analyticsState().counted; }

void UsageAnalytics::reset() { analyticsState() = AnalyticsState(); }
