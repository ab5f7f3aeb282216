#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The permission entries between two accounts as switch rows: one row per entry that names its
// flag, with the row's text and state ("1" open, "0" closed, "2" mandatory: open and locked).
// Entries without a "flag" have no key to be sent under and get no row.
class PurviewRows
{
public:
    static const QString open;       // "1"
    static const QString closed;     // "0"
    static const QString mandatory;  // "2"

    // The five permissions in their fixed order.
    static const QStringList& flagOrder();
    // What the add panel opens to a new relation: everything but the measurements.
    static QVariantMap panelValues();

    PurviewRows() = default;
    // A mandatory entry ("select_flag" 1) reads "<name>(必选)"; any other takes its "value".
    static PurviewRows fromEntries(const QVariantList& entries);
    // The add page's rows: as above, then the rows in positions 2 to 4 open.
    static PurviewRows forAddPage(const QVariantList& entries);
    // The five default rows of the permission page before the server's list arrives.
    static PurviewRows pageDefaults();

    int count() const { return int(m_states.size()); }
    const QStringList& texts() const { return m_texts; }
    const QStringList& states() const { return m_states; }
    const QStringList& flags() const { return m_flags; }
    QString state(int row) const { return m_states.value(row); }

    // The permission page's tap: open and closed swap, a mandatory row stays.
    void toggle(int row);
    // The add page's tap: for a family member (kind 1) positions 0 and 1 are locked, for a
    // friend (kind 2) position 0; other rows swap.
    void toggleOnAddPage(int row, int kind);

    // Each row under its own entry's flag, "1" or "0" (a mandatory row is sent open).
    QVariantMap parameters() const;
    // The add page's request values: the panel's values for flags without a row, each row's
    // own value under its own flag.
    QVariantMap addPageParameters() const;

    static QString imageName(const QString& state);

private:
    QStringList m_texts;
    QStringList m_states;
    QStringList m_flags;
};
