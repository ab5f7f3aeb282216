#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What tapping the write screen's link cell does with the user's newest measurement on the
// phone: refuse with a message, unlink, or link its server id. The first two refusals guard
// unlinking too.
struct MeasurementLink {
    enum class Action { Refuse, Unlink, Link };

    Action action = Action::Refuse;
    QString message;        // for a refusal
    QString measurementId;  // "0" unless linking

    // `newest` is the measurement ("bodyfat", "serverID"), nothing when the user has none.
    static MeasurementLink decide(const std::optional<QVariantMap>& newest, bool userIsBaby, bool linked);
};
