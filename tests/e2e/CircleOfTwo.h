#pragma once

#include <QString>
#include <QUrlQuery>
#include <QVariantMap>

class CreatedCircleHomePostsListViewController;
class CreatedCircleHomeViewController;
class DevServerProcess;
class NavigationController;

// The circle roads' two people, both registered in the app: the maker, who makes and changes
// his circles beside the app (from another phone of his, with the session the app was given),
// and the member the server puts into each of them. What the member does is done in the app.
class CircleOfTwo
{
public:
    struct Account {
        QString id;
        QString session;
    };
    struct Home {
        CreatedCircleHomeViewController* home = nullptr;
        CreatedCircleHomePostsListViewController* feed = nullptr;
    };

    CircleOfTwo(DevServerProcess& server, QString dataFolder);

    // The account signed in on the phone shown, as its app keeps it.
    static Account signedIn();

    // What another phone signed in as `who` sends, beside the app: the server's reply.
    QVariantMap sends(const Account& who, const QString& path, QUrlQuery form) const;
    QVariantMap makerSends(const QString& path, const QUrlQuery& form) const { return sends(maker, path, form); }
    // One change to the server's data, as its keeper makes it while the server runs; false, with
    // the failure added, when it was not made.
    bool serverExecutes(const QString& sql, const QVariantList& values) const;

    // The maker makes a public circle and the member is put in it; its id, or empty with the
    // failure added.
    QString makePublicCircle(const QString& name, const QString& description = QStringLiteral("早上六点，公园见")) const;
    // The member's app opens the circle's home on `stack`; once its feed's first page is in and
    // its settings are offered, the home and its feed, else nulls with the failure added.
    static Home openHome(NavigationController* stack, const QString& clubId);

    Account maker;
    Account member;

private:
    DevServerProcess& m_server;
    QString m_dataFolder;
};
