#pragma once

#include "store/SqliteDatabase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The main database's schema and wipe, and the value and date helpers every table class and
// the chart cache use. Day texts are "yyyy-MM-dd", date-time texts "yyyy-MM-dd HH:mm:ss", both in
// local time; their text order is their time order. "Nothing" is an invalid QVariant or a null
// QString; the null marker is NullMarker::value().
class QuenvarDB
{
public:
    QuenvarDB();

    // Creates each of the five tables that is missing; a present table is left as it is.
    void createDataBase();
    // The data half of the sign-out wipe: tables, Documents entries and settings. The caller may
    // name more settings that stay as they are.
    void clearAllDataFromDB(const QStringList& alsoKeptSettings = {});

    static QString sqlForCreateTable() { return QString(); }
    // The running app's short version, stored under "CFBundleShortVersionString" by the wipe.
    static QString runningAppVersion();

    // Values.
    static QVariant nilFilter(const QVariant& value);
    static bool isDBNull(const QVariant& value);
    static QVariant valueToString(const QVariant& value);
    // A stored cell as text: null and missing cells read as "".
    static QString valueToText(const QVariant& value);
    static QVariant valueToString0(const QVariant& value);
    static QVariant valueToString1(const QVariant& value);
    static QVariant valueToString2(const QVariant& value);
    static QVariant getString(const QVariant& value);

    // Dates. Day counts and steps are calendar days, right across daylight-saving changes.
    static QString GetDate();
    static QString GetDateOnlyDay();
    static QDate dayFromText(QStringView day);  // invalid unless exactly "yyyy-MM-dd"
    static QDateTime dateFromString(const QString& day);
    static QDateTime valueToDate(const QVariant& value);
    static QString dateToValue(const QDateTime& moment);
    static int ageByTime(const QString& birthday);
    static qint64 numberOfDaysForChart(const QString& startDay, const QString& endDay);
    static QString theNextDayForChart(const QVariant& day);
    static QString theNextDayForChart_month(const QString& day);
    static QString theNextDayForChart_season(const QString& day);
    static QString theNextDayForChart_year(const QString& day);
    static int numberOfDaysFromTodayByTime(const QString& day);
    static int monthByTime(const QString& startDay, const QString& endDay);

private:
    bool hasRowsToWipe(const QStringList& tables);

    std::shared_ptr<SqliteDatabase> m_db;
};
