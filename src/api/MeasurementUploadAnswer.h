#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

// An upload's answer read against the entries sent, position by position. An entry the server
// stored has its id and time in their forms (ServerMeasurementForm), an id no other entry of the
// answer has; "data_id" 0 says the server kept no row for it, and it goes again later. Any other
// answer for an entry, or none, is broken: the entry's row stays as it was and the answer counts
// as a failure.
class MeasurementUploadAnswer
{
public:
    // `sent`: the entries in their request form (each with the local row's "id"); `result`: the
    // reply's data.
    MeasurementUploadAnswer(const QVariantList& sent, const QVariant& result);

    // The positions of the entries the server stored, in order.
    const QList<int>& stored() const { return m_stored; }
    bool isBroken() const { return m_broken; }
    const QVariantList& sent() const { return m_sent; }
    // The answer's "measurement" objects, in order, as the server sent them.
    const QVariantList& answered() const { return m_answered; }

    // The stored entries, and their answers, at the same positions.
    QVariantList storedEntries() const;
    QVariantList storedAnswers() const;
    // DBData::DoUpdateData's entries for the stored rows.
    QVariantList rowUpdates() const;

private:
    QVariantList m_sent;
    QVariantList m_answered;
    QList<int> m_stored;
    bool m_broken = false;
};
