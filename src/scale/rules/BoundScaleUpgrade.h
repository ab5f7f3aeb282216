#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A seen scale against the bound list: the bound entry's model wins over the advertised one,
// and an entry whose model the server did not know is marked for an update ("actual_scale_type"
// "-3") and sent to the server.
class BoundScaleUpgrade
{
public:
    struct Result
    {
        int modelCode = -499;
        bool isBound = false;
        QVariantList workingCopy;
        bool listChanged = false;
        // The entry to send to the server, with its position in the list.
        std::optional<QVariantMap> updateRequest;
        int updateIndex = -1;
    };

    static Result apply(const QVariantList& boundScales, const QString& address, int modelCode);
};
