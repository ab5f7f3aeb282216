#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

#include <optional>

struct DevServerContext;

// A user's circles and followed experts as every reply lists them (the community home, the
// relation list): a circle with its code, type and member count, an expert with his rating.
class CommunityEntries
{
public:
    explicit CommunityEntries(const DevServerContext& context) : m_context(context) {}

    // The circles the user is a member of, and the column boards, by id. Given a viewer, only
    // those the viewer may see: a circle that is not public shows itself to its members only.
    QJsonArray memberCircles(qint64 userId, std::optional<qint64> viewerId = std::nullopt);
    QJsonArray columnBoards();
    // The experts the user follows, by id.
    QJsonArray followedExperts(qint64 userId);
    // The account that made and manages a circle; 0 for the server's own circles.
    qint64 makerOf(qint64 clubId) const;

private:
    QJsonObject circle(const QVariantMap& row);

    const DevServerContext& m_context;
};
