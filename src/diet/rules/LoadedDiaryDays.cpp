#include "diet/rules/LoadedDiaryDays.h"

#include "diet/rules/DiaryDay.h"
#include "diet/rules/DiaryKinds.h"
#include "platform/foundation/NumberText.h"

LoadedDiaryDays::LoadedDiaryDays(const QVariantList& days, const QString& firstRecordDate)
    : m_days(days), m_firstRecordDate(firstRecordDate)
{
}

QVariantMap LoadedDiaryDays::shown() const
{
    return m_days.value(m_index).toMap();
}

QString LoadedDiaryDays::shownDate() const
{
    return DiaryDay::date(shown());
}

LoadedDiaryDays::StepResult LoadedDiaryDays::back()
{
    if (fetching() || atFirstDay())
        return {};
    ++m_index;
    if (m_index < m_days.size())
        return {Step::Shown, {}, {}};
    return {Step::Fetch, DiaryDay::date(m_days.value(m_index - 1).toMap()), QStringLiteral("0")};
}

LoadedDiaryDays::StepResult LoadedDiaryDays::forward(const QString& today)
{
    if (fetching())
        return {};
    if (m_index > 0) {
        --m_index;
        return {Step::Shown, {}, {}};
    }
    const QString newest = DiaryDay::date(m_days.value(0).toMap());
    if (newest == today)
        return {};
    m_index = -1;
    return {Step::Fetch, newest, QStringLiteral("1")};
}

void LoadedDiaryDays::fetched(const QVariantMap& day)
{
    if (m_index < 0) {
        m_days.prepend(day);
        m_index = 0;
    } else if (m_index >= m_days.size()) {
        m_days.append(day);
        m_index = m_days.size() - 1;
    }
}

void LoadedDiaryDays::fetchFailed()
{
    if (m_index < 0)
        m_index = 0;
    else if (m_index >= m_days.size())
        m_index = m_days.size() - 1;
}

void LoadedDiaryDays::replaceWith(const QVariantMap& day)
{
    m_days = {day};
    m_index = 0;
}

void LoadedDiaryDays::changeRecords(int dayIndex, int kind, const std::function<void(QVariantList&)>& change)
{
    if (dayIndex < 0 || dayIndex >= m_days.size() || kind < 0 || kind >= DiaryKinds::count)
        return;
    QVariantMap day = m_days.at(dayIndex).toMap();
    QVariantList foods = day.value(QStringLiteral("foods")).toList();
    while (foods.size() < DiaryKinds::count)
        foods.append(QVariant(QVariantList()));
    QVariantList records = foods.at(kind).toList();
    const int before = [&records] {
        qint64 sum = 0;
        for (const QVariant& r : records)
            sum += DiaryDay::calorie(r.toMap());
        return int(sum);
    }();
    change(records);
    qint64 after = 0;
    for (const QVariant& r : records)
        after += DiaryDay::calorie(r.toMap());
    const QString totalKey = DiaryKinds::totalKey(kind);
    const qint64 total = qint64(NumberText::intValue(day.value(totalKey))) + after - before;
    day.insert(totalKey, NumberText::integer(total));
    foods[kind] = QVariant(records);
    day.insert(QStringLiteral("foods"), foods);
    m_days[dayIndex] = day;
}

void LoadedDiaryDays::append(int kind, const QVariantList& records)
{
    changeRecords(m_index, kind, [&records](QVariantList& list) { list.append(records); });
}

void LoadedDiaryDays::replace(int kind, int row, const QVariantMap& record)
{
    changeRecords(m_index, kind, [row, &record](QVariantList& list) {
        if (row >= 0 && row < list.size())
            list[row] = record;
    });
}

void LoadedDiaryDays::remove(int kind, int row)
{
    changeRecords(m_index, kind, [row](QVariantList& list) {
        if (row >= 0 && row < list.size())
            list.removeAt(row);
    });
}

int LoadedDiaryDays::dayIndexOf(const QString& date) const
{
    for (int i = 0; i < m_days.size(); ++i)
        if (DiaryDay::date(m_days.at(i).toMap()) == date)
            return i;
    return -1;
}

int LoadedDiaryDays::rowOf(const QVariantList& records, int dataId)
{
    for (int row = 0; row < records.size(); ++row)
        if (NumberText::intValue(records.at(row).toMap().value(QStringLiteral("data_id"))) == dataId)
            return row;
    return -1;
}

bool LoadedDiaryDays::replaceRecord(const QString& date, int kind, int dataId, const QVariantMap& record)
{
    const int day = dayIndexOf(date);
    if (day < 0 || rowOf(DiaryDay::records(m_days.at(day).toMap(), kind), dataId) < 0)
        return false;
    changeRecords(day, kind, [dataId, &record](QVariantList& list) { list[rowOf(list, dataId)] = record; });
    return true;
}

bool LoadedDiaryDays::removeRecord(const QString& date, int kind, int dataId)
{
    const int day = dayIndexOf(date);
    if (day < 0 || rowOf(DiaryDay::records(m_days.at(day).toMap(), kind), dataId) < 0)
        return false;
    changeRecords(day, kind, [dataId](QVariantList& list) { list.removeAt(rowOf(list, dataId)); });
    return true;
}

void LoadedDiaryDays::setCollected(bool sport, int itemId, bool collected)
{
    const QString idKey = sport ? QStringLiteral("sport_id") : QStringLiteral("food_id");
    const int firstKind = sport ? DiaryKinds::firstSport : 0;
    const int endKind = sport ? DiaryKinds::count : DiaryKinds::firstSport;
    for (QVariant& dayValue : m_days) {
        QVariantMap day = dayValue.toMap();
        QVariantList foods = day.value(QStringLiteral("foods")).toList();
        for (int kind = firstKind; kind < endKind && kind < foods.size(); ++kind) {
            QVariantList records = foods.at(kind).toList();
            for (QVariant& recordValue : records) {
                QVariantMap record = recordValue.toMap();
                if (NumberText::intValue(record.value(idKey)) == itemId) {
                    record.insert(QStringLiteral("collect_flag"), collected ? QStringLiteral("1") : QStringLiteral("0"));
                    recordValue = record;
                }
            }
            foods[kind] = QVariant(records);
        }
        day.insert(QStringLiteral("foods"), foods);
        dayValue = day;
    }
}
