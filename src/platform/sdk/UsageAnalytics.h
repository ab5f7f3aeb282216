#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// Stands in for the usage-analytics client: it is started once with the app's key, told when
// pages begin and end and when the user does something counted (an event with attributes).
// Nothing is sent anywhere; the latest page events and events are kept for inspection.
class UsageAnalytics
{
public:
    struct PageEvent {
        enum class Kind { Begin, End };
        Kind kind;
        QString page;
        bool operator==(const PageEvent& o) const { return kind == o.kind && page == o.page; }
    };

    static void startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId);
    static bool isStarted();
    static QString appKey();

    static void beginLogPageView(const QString& page);
    static void endLogPageView(const QString& page);

    // Oldest first; only the most recent events are kept, so a long session does not grow it.
    static QList<PageEvent> recentPageEvents();
    static void clearRecentPageEvents();
    static constexpr int keptEvents = 256;

    struct Event {
        QString id;
        QVariantMap attributes;
        bool operator==(const Event& o) const { return id == o.id && attributes == o.attributes; }
    };
    // Counts one occurrence of the event, with its attributes (texts).
    static void event(const QString& eventId, const QVariantMap& attributes = {});
    // Oldest first, as many as the page events.
    static QList<Event> recentEvents();

    // Forgets everything it was told, as on a fresh install (test fixtures start from here).
    static void reset();
};
