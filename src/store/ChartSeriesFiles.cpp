#include "store/ChartSeriesFiles.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/QuenvarUserDefault.h"

#include <QRegularExpression>

ChartSeriesFiles::ChartSeriesFiles(const QString& folder) : m_folder(folder) {}

ChartSeriesFiles ChartSeriesFiles::forCurrentUser()
{
    const QVariant id = QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("id"));
    const QString name = id.isValid() && !NullMarker::is(id) ? NumberText::describe(id) : QString();
    // The id names a folder: only a plain name is accepted.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plainName.match(name).hasMatch())
        return ChartSeriesFiles(QString());
    return ChartSeriesFiles(PropertyListFolder::documents().path() + u'/' + name);
}

QString ChartSeriesFiles::fileName(Indicator indicator, Period period)
{
    static const char* const indicators[] = {"Weight", "BMI", "Fat"};
    static const char* const periods[] = {"Week", "Month", "Season", "Year"};
    return QLatin1String(indicators[int(indicator)]) + QStringLiteral("DataDownload")
           + QLatin1String(periods[int(period)]);
}

QVariantList ChartSeriesFiles::read(const QString& name) const
{
    if (!isUsable())
        return QVariantList();
    return m_folder.readArray(name);
}

bool ChartSeriesFiles::save(const QString& name, const std::optional<QVariantList>& series) const
{
    if (!isUsable())
        return false;
    if (!series)
        return m_folder.save(name, std::nullopt);
    QVariantList points = *series;
    if (points.size() > 1) {
        const QString last = points.at(points.size() - 1).toMap().value(QStringLiteral("date")).toString();
        const QString before = points.at(points.size() - 2).toMap().value(QStringLiteral("date")).toString();
        if (last >= before)
            points.removeLast();
    }
    return m_folder.save(name, QVariant(points));
}
