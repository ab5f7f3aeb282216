#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// What the food and dish form holds, as its screen reads it from its controls.
struct FoodFormEntries
{
    QString name;
    QString pictureUrl;  // the saved or last uploaded picture's address; empty: none
    QString foodType = QStringLiteral("0");  // "0" single food, "1" dish
    int categoryId = 0;
    QString categoryName;
    QString heatGrade;  // "0" to "2"; empty: none chosen
    QString heat;       // the heat field as typed
    QVariantList nutrients;
    QString description;
    bool descriptionEdited = false;  // false: the view shows its hint, not the user's text
    QVariantList rawMaterials;
    QString method;
    bool methodEdited = false;
    bool showName = false;

    bool isDish() const { return foodType == QLatin1String("1"); }
};

// The food form's entries on their three ways: kept under "food" in the manual record, filled
// back from there, and sent to the library. A hint is never taken for the user's text.
class FoodSubmissionEntries
{
public:
    // The entries the form starts from: the record's name unless a saved one is there, and
    // whatever the saved entries under "food" hold. A saved grade outside 0-2 is dropped; a
    // dish's missing method counts as an emptied view, an empty saved one keeps the hint.
    static FoodFormEntries filled(const QVariantMap& record);

    // The dictionary kept under "food"; only keys with something to keep.
    static QVariantMap saved(const FoodFormEntries& entries);

    // The first check the entries fail, as its alert text.
    static std::optional<QString> uploadRefusal(const FoodFormEntries& entries);

    // The submission's parameters without the picture's key; `foodId` is the rejected
    // submission's id on a new attempt, else empty.
    static QVariantMap uploadParameters(const FoodFormEntries& entries, const QVariantMap& record,
                                        const QString& foodId, const QString& sessionKey);

    // "food" for a single food, "menu" for a dish: the picture token's upload type.
    static QString uploadType(const FoodFormEntries& entries);

    // The record as the list keeps it after a successful submission, before the entries go in.
    static QVariantMap submittedRecord(const QVariantMap& record, const FoodFormEntries& entries);

    static constexpr int heatLimit = 10000;
};
