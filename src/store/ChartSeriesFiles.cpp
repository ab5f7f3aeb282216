#include "store/ChartSeriesFiles.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/QuenvarUserDefault.h"

#include <QDate>

#include <array>

ChartSeriesFiles::ChartSeriesFiles(const QString& folder) : m_folder(folder) {}

ChartSeriesFiles ChartSeriesFiles::forCurrentUser()
{
    return forAccount(QuenvarUserDefault::GetCurrentUserInfo());
}

ChartSeriesFiles ChartSeriesFiles::forAccount(const QVariantMap& currentUser)
{
    const QVariant id = currentUser.value(QStringLiteral("id"));
    return forUser(id.isValid() && !NullMarker::is(id) ? NumberText::describe(id) : QString());
}

ChartSeriesFiles ChartSeriesFiles::forUser(const QString& localId)
{
    // The id names a folder: only a plain name is accepted.
    if (!PropertyListFolder::isPlainName(localId))
        return ChartSeriesFiles(QString());
    return ChartSeriesFiles(PropertyListFolder::documents().path() + u'/' + localId);
}

QString ChartSeriesFiles::fileName(Indicator indicator, Period period)
{
    static const auto names = [] {
        static const char* const indicators[] = {"Weight", "BMI", "Fat"};
        static const char* const periods[] = {"Week", "Month", "Season", "Year"};
        std::array<std::array<QString, 4>, 3> made;
        for (int i = 0; i < 3; ++i) {
            for (int p = 0; p < 4; ++p)
                made[size_t(i)][size_t(p)] = QLatin1String(indicators[i]) + QStringLiteral("DataDownload") + QLatin1String(periods[p]);
        }
        return made;
    }();
    return names[size_t(indicator)][size_t(period)];
}

QVariantList ChartSeriesFiles::read(const QString& name) const
{
    if (!isUsable())
        return QVariantList();
    return m_folder.readArray(name);
}

namespace {

QString dateText(const QVariant& point)
{
    return point.toMap().value(QStringLiteral("date")).toString();
}

} // namespace

void ChartSeriesFiles::readWeekAhead(const QDate& today) const
{
    const QVariantList weights = read(Indicator::Weight, Period::Week);
    if (weights.isEmpty() || dateText(weights.constFirst()) >= today.toString(Qt::ISODate))
        return;
    read(Indicator::BMI, Period::Week);
    read(Indicator::Fat, Period::Week);
}

bool ChartSeriesFiles::save(const QString& name, const std::optional<QVariantList>& series) const
{
    if (!isUsable())
        return false;
    if (!series)
        return m_folder.save(name, std::nullopt);
    QVariantList points = *series;
    if (points.size() > 1 && dateText(points.at(points.size() - 1)) >= dateText(points.at(points.size() - 2)))
        points.removeLast();
    return m_folder.save(name, QVariant(points));
}

QVariantList ChartSeriesFiles::putInFront(Indicator indicator, Period period, const QVariantList& points) const
{
    const QString name = fileName(indicator, period);
    if (!isUsable())
        return QVariantList();
    {
        const QVariantList stored = read(name);
        // The last two points of the whole series: save() would drop the last of them.
        const qsizetype size = points.size() + stored.size();
        auto at = [&](qsizetype i) -> const QVariant& {
            return i < points.size() ? points.at(i) : stored.at(i - points.size());
        };
        if (size > 1 && dateText(at(size - 1)) >= dateText(at(size - 2))) {
            QVariantList series = points + stored;
            save(name, series);
            series.removeLast();  // as save() dropped it
            return series;
        }
    }
    return m_folder.putInFrontOfArray(name, points);
}
