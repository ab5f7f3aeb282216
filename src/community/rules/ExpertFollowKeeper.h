#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Whom the account owner follows among the health experts, as the server last confirmed it,
// kept per expert ("user_id"). One follow request at a time: a tap while one is out is refused,
// and the state changes only when the server confirms, so an unsent or failed request leaves
// the button as it was.
class ExpertFollowKeeper
{
public:
    struct Request
    {
        QString expertId;
        // "1" follow, "0" stop following.
        QString requestFlag;
        bool follows() const { return requestFlag == QLatin1String("1"); }
    };

    // What a reply said ("relation_status" 1 follows); a request under way is not disturbed.
    void remember(const QString& expertId, int relationStatus);
    bool isFollowing(const QString& expertId) const;
    bool knows(const QString& expertId) const { return m_following.contains(expertId); }

    bool isBusy() const { return m_pending.has_value(); }
    // The request that turns the expert's state over, or none while another one is out.
    std::optional<Request> begin(const QString& expertId);
    // The server took the pending request: the expert's new state, which is kept.
    std::optional<Request> confirm();
    // The pending request was not sent or failed: nothing changes.
    void fail();
    std::optional<Request> pending() const { return m_pending; }

private:
    QHash<QString, bool> m_following;
    std::optional<Request> m_pending;
};
