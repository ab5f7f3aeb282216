#pragma once

#include <QString>
#include <QVariantMap>

// How a submission form writes its record back into the diary's manual-record list: the food
// list ("dietAndSportsManuallyAddFoodRecord") or the sport list
// ("dietAndSportsManuallyAddSportRecord"), property-list arrays in Documents rewritten whole.
// The record is found by its "id": the row the list opened the form with is only tried first,
// since the list may have changed meanwhile. A record no longer in the list is not written
// anywhere else.
class ChangeNotice;

class ManualRecordWriteBack
{
public:
    enum class Kind { Food, Sport };

    // Posted after every record written back, for the list that shows the records.
    static ChangeNotice& changes();

    static QString fileName(Kind kind);
    // The key under which a form keeps its entries in the record: "food" or "sport".
    static QString entriesKey(Kind kind);

    // The record with the form's entries under the kind's key.
    static QVariantMap withEntries(Kind kind, const QVariantMap& record, const QVariantMap& entries);

    // The index of the record with `record`'s "id" in the stored list, trying `row` first; -1
    // when it is not there.
    static int indexOf(Kind kind, int row, const QVariantMap& record);

    // Replaces the stored record with `record`; false when it is not in the list or the file
    // could not be written.
    static bool replace(Kind kind, int row, const QVariantMap& record);
};
