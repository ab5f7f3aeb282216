#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// One raw material of a dish as the entry page adds it: a name and a weight in grams, kept as
// typed, with the unit "g".
class RawMaterialEntry
{
public:
    // The page's message for fields that cannot be added, checked in order: no name, no weight,
    // a weight whose leading whole number is 0 ("0", "00").
    static std::optional<QString> refusal(const QString& name, const QString& weight);
    static QVariantMap record(const QString& name, const QString& weight);
};
