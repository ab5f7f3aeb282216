#include "platform/sdk/UsageAnalytics.h"

namespace {
struct State {
    bool started = false;
    QString appKey;
    int reportPolicy = 0;
    QString channelId;
    QList<UsageAnalytics::PageEvent> events;
};
State& state()
{
    static State s;
    return s;
}
void record(UsageAnalytics::PageEvent::Kind kind, const QString& page)
{
    auto& events = state().events;
    events.append({kind, page});
    if (events.size() > UsageAnalytics::keptEvents)
        events.removeFirst();
}
} // namespace

void UsageAnalytics::startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId)
{
    state().started = true;
    state().appKey = appKey;
    state().reportPolicy = reportPolicy;
    state().channelId = channelId;
}

bool UsageAnalytics::isStarted() { return state().started; }
QString UsageAnalytics::appKey() { return state().appKey; }

void UsageAnalytics::beginLogPageView(const QString& page) { record(PageEvent::Kind::Begin, page); }
void UsageAnalytics::endLogPageView(const QString& page) { record(PageEvent::Kind::End, page); }

QList<UsageAnalytics::PageEvent> UsageAnalytics::recentPageEvents() { return state().events; }
void UsageAnalytics::clearRecentPageEvents() { state().events.clear(); }
void UsageAnalytics::reset() { state() = State(); }
