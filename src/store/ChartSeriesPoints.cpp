#include "store/ChartSeriesPoints.h"

#include "platform/foundation/NumberText.h"
#include "store/MeasurementDay.h"
#include "store/QuenvarDB.h"

#include <QLocale>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {
const QString kDate = QStringLiteral("date");
const QString kValue = QStringLiteral("value");
}

QVariantMap ChartSeriesPoints::point(const QString& date, const QVariant& value)
{
    return {{kValue, value}, {kDate, date}};
}

QVariantMap ChartSeriesPoints::filler(const QString& date)
{
    return point(date, QStringLiteral("0"));
}

QVariantMap ChartSeriesPoints::pointFromRecord(const QVariantMap& record, ChartSeriesFiles::Indicator indicator)
{
    static const char* const keys[] = {"weight", "bmi", "bodyfat"};
    return point(dateOf(record), QuenvarDB::valueToString0(record.value(QLatin1String(keys[int(indicator)]))));
}

namespace {

// The point's own date text, read in place: a series is walked point by point on every weighing.
// A point holds two values, looked over without a string comparison in the map's order.
const QString* dateTextIn(const QVariant& pointOrRecord)
{
    if (pointOrRecord.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const auto& map = *static_cast<const QVariantMap*>(pointOrRecord.constData());
    auto date = map.constEnd();
    if (map.size() <= 2) {
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const QString& key = it.key();
            const auto* units = reinterpret_cast<const char16_t*>(key.constData());
            if (key.size() == 4 && std::char_traits<char16_t>::compare(units, u"date", 4) == 0) {
                date = it;
                break;
            }
        }
    } else {
        date = map.constFind(kDate);
    }
    if (date != map.constEnd() && date->typeId() == QMetaType::QString)
        return static_cast<const QString*>(date->constData());
    return nullptr;
}

} // namespace

QString ChartSeriesPoints::dateOf(const QVariant& pointOrRecord)
{
    if (const QString* date = dateTextIn(pointOrRecord))
        return *date;
    return NumberText::describe(QuenvarDB::valueToString(pointOrRecord.toMap().value(kDate)));
}

QDate ChartSeriesPoints::dayOf(const QVariant& pointOrRecord)
{
    if (const QString* date = dateTextIn(pointOrRecord))
        return QuenvarDB::dayFromText(*date);
    return QuenvarDB::dayFromText(dateOf(pointOrRecord));
}

namespace {

// The walk of fillToToday; `newest` is set to the day of the result's first point.
QVariantList walkToToday(const QVariantList& series, const QDate& today, QDate& newest)
{
    // Each point's day, read once: the walk looks at most points several times.
    std::vector<QDate> days(size_t(series.size()));
    for (qsizetype i = 0; i < series.size(); ++i)
        days[size_t(i)] = ChartSeriesPoints::dayOf(series.at(i));
    auto dayAt = [&days](qsizetype i) { return days[size_t(i)]; };

    qsizetype next = series.size() - 1;  // walks from the oldest point towards the newest
    // A day no measurement can have would start a fill of centuries.
    auto canStart = [](const QDate& day) { return day.isValid() && !MeasurementDay::isTooEarly(day); };
    while (next >= 0 && !canStart(dayAt(next)))
        --next;
    if (next < 0)
        return QVariantList();

    QDate cursor = dayAt(next);
    QVariantList oldestFirst{series.at(next--)};
    auto takeNewerOfTheSameDay = [&] {
        while (next >= 0 && dayAt(next) == cursor)
            oldestFirst.last() = series.at(next--);
    };
    takeNewerOfTheSameDay();

    const qint64 dayCount = std::max<qint64>(0, cursor.daysTo(today));
    oldestFirst.reserve(series.size() + dayCount);
    for (qint64 step = 0; step < dayCount; ++step) {
        cursor = cursor.addDays(1);
        // Points the walk has passed (out of order) or cannot place are dropped.
        while (next >= 0) {
            const QDate day = dayAt(next);
            if (day.isValid() && day >= cursor)
                break;
            --next;
        }
        if (next >= 0 && dayAt(next) == cursor)
            oldestFirst.append(series.at(next--));
        else
            oldestFirst.append(ChartSeriesPoints::filler(QLocale::c().toString(cursor, QStringLiteral("yyyy-MM-dd"))));
        takeNewerOfTheSameDay();
    }
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    newest = cursor;
    return oldestFirst;
}

// The series fillToToday made lately, known by their data (kept here, so that no other list
// takes its place): one point a day without a gap, newest first. A weighing puts a point in
// front of one and fills it again; only that point needs its date read then.
class FilledSeries
{
public:
    void remember(const QVariantList& series, const QDate& newest)
    {
        if (series.isEmpty())
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_known[m_next] = Known{series, newest};
        m_next = (m_next + 1) % kKept;
    }

    void forget(const QVariantList& series)
    {
        if (series.isEmpty())
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Known& known : m_known) {
            if (known.series.constData() == series.constData())
                known = Known();
        }
    }

    // The newest day of the series when the fill made it; invalid for another series.
    QDate newestOf(const QVariantList& series)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Known& known : m_known) {
            if (!series.isEmpty() && known.series.constData() == series.constData()
                && known.series.size() == series.size())
                return known.newest;
        }
        return QDate();
    }

private:
    struct Known {
        QVariantList series;
        QDate newest;
    };
    static constexpr int kKept = 16;  // a few weighings' worth of the three week series

    std::mutex m_mutex;
    Known m_known[kKept];
    int m_next = 0;
};

FilledSeries& filledSeries()
{
    static FilledSeries filled;
    return filled;
}

} // namespace

QVariantList ChartSeriesPoints::putInFront(const QVariantList& front, const QVariantList& series)
{
    QVariantList joined = front + series;
    // The days after a filled series' newest, one by one, newest first, make a filled series too.
    QDate day = filledSeries().newestOf(series);
    if (!day.isValid() || front.isEmpty())
        return joined;
    for (auto point = front.crbegin(); point != front.crend(); ++point) {
        day = day.addDays(1);
        if (dayOf(*point) != day)
            return joined;
    }
    filledSeries().remember(joined, day);
    return joined;
}

QVariantList ChartSeriesPoints::fillToToday(const QVariantList& series, const QDate& today)
{
    return fillToToday(QVariantList(), series, today);
}

QVariantList ChartSeriesPoints::fillToToday(const QVariantList& front, const QVariantList& series, const QDate& today)
{
    QDate newest;
    QVariantList filled;
    const QDate filledUpTo = filledSeries().newestOf(series);
    if (filledUpTo.isValid() && filledUpTo <= today) {
        // A filled series whose newest day is not past today is walked through day by day as it
        // is: the walk from its newest point on is the walk of the points in front of it.
        QVariantList newer = front;
        newer.append(series.first());
        filled = walkToToday(newer, today, newest);
        // The walk ends with the newest point again, or the one that took its day.
        filled.reserve(filled.size() + series.size() - 1);
        filled.append(series.constBegin() + 1, series.constEnd());
    } else {
        filled = walkToToday(front + series, today, newest);
    }
    filledSeries().remember(filled, newest);
    return filled;
}

std::optional<ChartSeriesPoints::PointsInFront> ChartSeriesPoints::pointsInFront(const QVariantList& front,
                                                                                 const QVariantList& series,
                                                                                 const QDate& today)
{
    const QDate filledUpTo = filledSeries().newestOf(series);
    if (!filledUpTo.isValid() || filledUpTo > today)
        return std::nullopt;
    // As fillToToday() walks it: the walk ends with the series' newest point, or with the one
    // that took its day.
    QVariantList newer = front;
    newer.append(series.first());
    PointsInFront inFront;
    inFront.points = walkToToday(newer, today, inFront.newest);
    const QVariant& kept = series.constFirst();
    if (inFront.points.isEmpty()
        || std::memcmp(static_cast<const void*>(&inFront.points.constLast()), static_cast<const void*>(&kept),
                       sizeof(QVariant))
               != 0)
        return std::nullopt;
    inFront.points.removeLast();
    return inFront;
}

void ChartSeriesPoints::forgetFilled(const QVariantList& series)
{
    filledSeries().forget(series);
}

void ChartSeriesPoints::rememberFilled(const QVariantList& series, const QDate& newest)
{
    filledSeries().remember(series, newest);
}
