#include "api/MeasurementUploadAnswer.h"

#include "api/ServerMeasurementList.h"
#include "platform/foundation/NumberText.h"
#include "store/ServerMeasurementForm.h"

#include <QHash>
#include <QVariantMap>

namespace {

QVariant dataIdOf(const QVariant& answer)
{
    return answer.toMap().value(QStringLiteral("data_id"));
}

QVariant timeOf(const QVariant& answer)
{
    return answer.toMap().value(QStringLiteral("local_updated_at"));
}

} // namespace

MeasurementUploadAnswer::MeasurementUploadAnswer(const QVariantList& sent, const QVariant& result)
    : m_sent(sent), m_answered(ServerMeasurementList::of(result))
{
    // An answer longer than the list sent says nothing more; a shorter one left entries out.
    const int paired = int(std::min(m_sent.size(), m_answered.size()));
    m_broken = paired < m_sent.size();
    // One server id names one measurement: given to two entries, it names neither for sure.
    QHash<qint64, int> idUses;
    for (int i = 0; i < paired; ++i) {
        const QVariant id = dataIdOf(m_answered.at(i));
        if (ServerMeasurementForm::isServerId(id))
            ++idUses[NumberText::integerValue(id)];
    }
    for (int i = 0; i < paired; ++i) {
        const QVariant id = dataIdOf(m_answered.at(i));
        if (ServerMeasurementForm::isNotStored(id))
            continue;
        if (ServerMeasurementForm::isServerId(id) && idUses.value(NumberText::integerValue(id)) == 1
            && ServerMeasurementForm::isMoment(timeOf(m_answered.at(i))))
            m_stored.append(i);
        else
            m_broken = true;
    }
}

QVariantList MeasurementUploadAnswer::storedEntries() const
{
    QVariantList entries;
    for (int i : m_stored)
        entries.append(m_sent.at(i));
    return entries;
}

QVariantList MeasurementUploadAnswer::storedAnswers() const
{
    QVariantList answers;
    for (int i : m_stored)
        answers.append(m_answered.at(i));
    return answers;
}

QVariantList MeasurementUploadAnswer::rowUpdates() const
{
    QVariantList updates;
    for (int i : m_stored) {
        updates.append(QVariantMap{{QStringLiteral("serverID"), dataIdOf(m_answered.at(i))},
                                   {QStringLiteral("id"), m_sent.at(i).toMap().value(QStringLiteral("id"))},
                                   {QStringLiteral("date"), timeOf(m_answered.at(i))}});
    }
    return updates;
}
