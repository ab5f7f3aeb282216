#pragma once

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The tick state of the stored-readings chooser, kept in two places that change together: each
// reading entry's "selected_flag" (what its row shows) and the ticked rows in the order ticked
// (what assigning uses).
class SavedDataChoice
{
public:
    SavedDataChoice(QVariantList& entries, QList<int>& selectedRows);

    // Opening: nothing ticked, or the only reading when `onlyOne`.
    void open(bool onlyOne);
    // A tap on a reading row; true when the row is ticked afterwards.
    bool tick(int row);
    // The select-all button; returns its new selected state.
    bool chooseAll(bool buttonSelected);

    // Saves every ticked reading for one person, highest row first, and takes out of the list
    // the readings whose save succeeded. False when nothing was ticked.
    bool assign(const std::function<bool(const QVariantMap& entry)>& save);

    // The ticked rows, highest first.
    QList<int> sortSelectedIndexPath() const;

    static bool isTicked(const QVariantMap& entry);

private:
    void setFlag(int row, bool ticked);

    QVariantList& m_entries;
    QList<int>& m_selected;
};
