#include "community/rules/CompareRankRecord.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

QString CompareRankRecord::fileName()
{
    return QStringLiteral("zazazozuv_rank_record");
}

QString CompareRankRecord::key(Ranking ranking, const QString& clubId, const QString& userId)
{
    const char* middle = "_measure_";
    switch (ranking) {
    case Ranking::HealthMale: middle = "_score_male_"; break;
    case Ranking::HealthFemale: middle = "_score_female_"; break;
    case Ranking::Measure: middle = "_measure_"; break;
    case Ranking::Shake: middle = "_shake_"; break;
    }
    return clubId + QLatin1String(middle) + userId;
}

CompareRankRecord::Ranking CompareRankRecord::healthOf(int gender)
{
    return gender != 0 ? Ranking::HealthMale : Ranking::HealthFemale;
}

CompareRankRecord::CompareRankRecord(const QString& clubId, const QString& userId) : m_clubId(clubId), m_userId(userId)
{
}

void CompareRankRecord::load()
{
    FileReading::Found found = FileReading::Found::Absent;
    const QVariant stored =
        PropertyList::readOrMoveAside(AppHome::documentFilePath(fileName()), QMetaType::QVariantMap, &found);
    m_unreadable = found == FileReading::Found::UnreadableNow;
    m_record = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
}

int CompareRankRecord::lastPlace(Ranking ranking) const
{
    return m_record.value(key(ranking, m_clubId, m_userId)).toInt();
}

void CompareRankRecord::setPlace(Ranking ranking, std::optional<int> place)
{
    if (place)
        m_record.insert(key(ranking, m_clubId, m_userId), qint64(*place));
}

bool CompareRankRecord::save() const
{
    if (m_unreadable)
        return false;
    return PropertyList::write(AppHome::documentFilePath(fileName()), m_record);
}
