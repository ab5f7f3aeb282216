#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class User;
class ViewController;

// What every community screen shares: count texts, how long ago, the names the user gave his
// relations, and opening a tapped account or a shared measurement.
class ZazAzozuvTool
{
public:
    // Opens the page of a tapped account on the screen's stack, by its role: an ordinary user's
    // profile page after the server's detail of him (the own account opens the profile form), a
    // health expert's page at once, a circle's details after the server's detail of it. One
    // user or circle opening at a time in the whole app.
    static void checkUserInfoWithUser(const User& user, ViewController* controller, const QString& clubId);
    static bool isOpeningUser();
    // Opens the report of a measurement shared in a post by `author`; one at a time.
    static void toMeasurementWithId(const QString& measurementId, ViewController* controller, const User& author);
    static bool isOpeningMeasurement();

    static QString countStringWithCount(int count, const QString& placeholder);
    // Rounded minutes, hours and days ("2分钟前" for 100 seconds).
    static QString getTimeWithCreatedAt(const QString& stamp);
    static QString getRemarksPath();
    static QString getRemarkWithUserId(const QVariant& userId, const QString& name);
    static void updateRemarkWithUserId(const QVariant& userId, const QString& remark);
    // Rewrites the remarks from the relation-list reply, with the account owner's own name.
    static void saveRemarksWithUserList(const QVariantMap& relations);
};
