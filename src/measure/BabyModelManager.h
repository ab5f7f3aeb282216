#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// Each baby's clothes, trousers and shoes weights ("babyClothesWeight", "babyTrousersWeight",
// "babyShoesWeight", "%.1f" texts in kg), one property-list file per baby named by its server
// id in Documents/babySavedClothesShoesWeight. Every read goes to the file.
class BabyModelManager
{
public:
    // Creates the folder first; a failure is ignored.
    QString getCurrentBabyClothesAndShoesWeightDirectory() const;

    // The file of a baby: its server id, or for a baby the server does not know yet (id 0 or
    // none) its local id, so that two such babies never share one file.
    static QString fileKeyForBaby(const QVariantMap& baby);

    // Nothing when the file is missing or unreadable, or the id is no server id.
    std::optional<QVariantMap> getBabyClothesAndShoesWeightWithCurrentBabyServerID(const QString& serverId) const;
    // Replaces the baby's file atomically; a failure is ignored.
    void savedBabyClothesAndShoesWeightWithWeightDictionary(const QVariantMap& weights, const QString& serverId) const;

private:
    // The id names a file: only a plain server id (digits) or a local key may.
    static bool isFileName(const QString& serverId);
};
