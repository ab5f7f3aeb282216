#pragma once

#include "store/PropertyListFolder.h"

#include <QString>
#include <QVariantList>

#include <optional>

class QDate;

// The twelve chart-series files of one household member, in Documents/<local user id>/. A series
// is a list of {"date": "yyyy-MM-dd", "value": text} points, newest first.
class ChartSeriesFiles
{
public:
    enum class Indicator { Weight, BMI, Fat };
    static constexpr Indicator indicators[] = {Indicator::Weight, Indicator::BMI, Indicator::Fat};
    enum class Period { Week, Month, Season, Year };

    // The folder of the current user; without a usable current user id the files are unreachable:
    // reads give nothing and saves fail.
    static ChartSeriesFiles forCurrentUser();
    // The folder of the household member a current-user record names.
    static ChartSeriesFiles forAccount(const QVariantMap& currentUser);
    // The folder of the household member with this local id.
    static ChartSeriesFiles forUser(const QString& localId);
    explicit ChartSeriesFiles(const QString& folder);

    static QString fileName(Indicator indicator, Period period);
    QString filePath(Indicator indicator, Period period) const { return m_folder.filePath(fileName(indicator, period)); }
    bool isUsable() const { return !m_folder.path().isEmpty(); }
    const QString& folder() const { return m_folder.path(); }

    // Empty for a missing, unreadable or empty file.
    QVariantList read(const QString& name) const;
    QVariantList read(Indicator indicator, Period period) const { return read(fileName(indicator, period)); }
    // Writes the series (nullopt deletes the file). A last point not older than the one before it
    // is dropped first.
    bool save(const QString& name, const std::optional<QVariantList>& series) const;
    bool save(Indicator indicator, Period period, const std::optional<QVariantList>& series) const
    {
        return save(fileName(indicator, period), series);
    }

    // Reads what a start's chart check reads of the week series, so that the check finds it
    // parsed: the weight series, and when that ends before `today` (the check then fills all
    // three up to today) the BMI and body-fat ones too. For a thread with nothing else to do.
    void readWeekAhead(const QDate& today) const;

    // Saves the points in front of the stored series, as save(points + stored) would, without
    // copying the stored points; returns the series as kept now.
    QVariantList putInFront(Indicator indicator, Period period, const QVariantList& points) const;

private:
    PropertyListFolder m_folder;
};
