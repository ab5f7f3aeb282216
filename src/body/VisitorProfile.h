#pragma once

#include <QString>
#include <QVariantMap>

// The guest's profile that puts the app in visitor mode while it is stored. It carries no
// "serverID" and no "id": that is how saving tells a visitor's measurement apart.
class VisitorProfile
{
public:
    static constexpr int noSex = 2;

    // The message of the first missing value (birthday, height, sex), empty when all are there.
    static QString refusal(const QString& birthday, const QString& height, int sex);
    // Waist and hip are optional: 0 is stored as "0".
    static QVariantMap make(const QString& birthday, const QString& height, int sex, int waist, int hip);
};
