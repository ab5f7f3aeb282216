#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class RequestGuard;

// The signed-in user joining ("1") or leaving ("0") a circle from a circle's page.
class CircleJoinExitRequest
{
public:
    // The request's fields: the flag, the owner's server id and role, and the circle.
    static QVariantMap parameters(int flag, const QString& clubId);

    // Sent through the page's one-request guard: nothing goes out while another request of the
    // page is out, nor offline (then the network text shows). `extra` fields go with the request;
    // `succeeded` runs once the server agreed and the page still exists.
    static bool send(RequestGuard& guard, int flag, const QString& clubId, const QVariantMap& extra,
                     std::function<void()> succeeded);
    // Leaving, sent the same way. Once the server agreed the circle goes from the phone's table
    // and its lists of the user's circles, even when the page is gone by then.
    static bool leave(RequestGuard& guard, const QString& clubId, std::function<void()> succeeded);
};
