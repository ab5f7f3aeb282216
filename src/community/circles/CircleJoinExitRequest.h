#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class LoadAnimationView;
class ViewController;

// The signed-in user joining ("1") or leaving ("0") a circle from a circle's page, one request
// at a time, with the page's spinner; failures take the community's failure road.
class CircleJoinExitRequest
{
public:
    // The request's fields: the flag, the owner's server id and role, and the circle.
    static QVariantMap parameters(int flag, const QString& clubId);

    bool isRunning() const { return m_running; }
    // Nothing is sent while one runs, nor offline (then the network text shows). `extra` fields
    // go with the request; `succeeded` runs once the server agreed and the page still exists.
    void send(ViewController* page, int flag, const QString& clubId, const QVariantMap& extra,
              std::function<void()> succeeded);

private:
    bool m_running = false;
    QPointer<LoadAnimationView> m_loadAnimationView;
};
