#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What the sport form holds, as its screen reads it from its controls.
struct SportFormEntries
{
    QString name;
    QString pictureUrl;  // the saved or last uploaded picture's address; empty: none
    int categoryId = 0;
    QString categoryName;
    QString heat;  // kilocalories of 60 kg in 60 minutes, as typed
    QString description;
    bool descriptionEdited = false;
    bool showName = false;
};

// The sport form's entries kept under "sport" in the manual record, filled back from there and
// sent to the library. A hint is never taken for the user's text.
class SportSubmissionEntries
{
public:
    // The name always comes from the record, the rest from the saved entries.
    static SportFormEntries filled(const QVariantMap& record);
    static QVariantMap saved(const SportFormEntries& entries);
    static std::optional<QString> uploadRefusal(const SportFormEntries& entries);
    // The heat goes as typed ("0012"); `sportId` is sent while its value is not 0.
    static QVariantMap uploadParameters(const SportFormEntries& entries, const QVariantMap& record,
                                        const QString& sportId, const QString& sessionKey);
    static QVariantMap submittedRecord(const QVariantMap& record);
};
