#include "store/QuenvarDB.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UnreadableFile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/VariantNumber.h"
#include "store/DBSaveSteps.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"
#include "store/StoreTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString quotedIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// The steps a sign-out wipes: all but those that keep the upload identifiers of the measurements
// never uploaded, which it keeps.
QString wipedSaveSteps()
{
    return QStringLiteral("step IS NOT '%1'").arg(DBSaveSteps::uploadStep());
}

// Entries of Documents that outlive every account.
const QSet<QString>& keptDocumentEntries()
{
    static const QSet<QString> kept{StoreSchema::databaseFileName,
                                    QStringLiteral("moodDiaryDirectory"),
                                    QStringLiteral("isFirstLoginIn"),
                                    QStringLiteral("Default_HolidayDic"),
                                    QStringLiteral("holiday.png"),
                                    QStringLiteral("saveThirdPartyLoginInformation"),
                                    QStringLiteral("identifyingCode"),
                                    // upload identifiers of the measurements the wipe keeps
                                    QStringLiteral("MeasurementUploadIdentifiers")};
    return kept;
}

bool isKeptDocumentEntry(const QString& name)
{
    if (keptDocumentEntries().contains(name))
        return true;
    // A hot journal belongs to the kept database; removing it could corrupt the file.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (name == StoreSchema::databaseFileName + QLatin1String(suffix))
            return true;
    }
    // A damaged database set aside, with its logs, may hold measurements never uploaded.
    return name.startsWith(StoreSchema::databaseFileName) && UnreadableFile::isAsideName(name);
}

const QStringList& keptTextSettings()
{
    static const QStringList keys{QStringLiteral("DefaultShowEmail"),
                                  QStringLiteral("DefaultSession"),
                                  QStringLiteral("globalThemeColor"),
                                  QStringLiteral("weightingVoiceNormalTypeWeightIncrease"),
                                  QStringLiteral("weightingVoiceNormalTypeWeightDecrease"),
                                  QStringLiteral("weightingVoiceNormalTypeWeightUnchange"),
                                  QStringLiteral("weightingVoiceBabyType"),
                                  QStringLiteral("heatQuantityUnit")};
    return keys;
}

QVariant defaulted(const QVariant& value, const QString& whenEmpty)
{
    const QVariant v = QuenvarDB::nilFilter(value);
    return QuenvarDB::isDBNull(v) ? QVariant(whenEmpty) : v;
}

QDate readDay(const QString& day)
{
    return QuenvarDB::dayFromText(day);
}

struct DayParts {
    QString yearText;
    QString monthText;
    int year = 0;
    int month = 0;
    int day = 0;
};

DayParts splitDay(const QString& text)
{
    const QStringList parts = text.split(u'-');
    DayParts p;
    p.yearText = parts.value(0);
    p.monthText = parts.value(1);
    p.year = NumberText::intValue(p.yearText);
    p.month = NumberText::intValue(p.monthText);
    p.day = NumberText::intValue(text.mid(8));
    return p;
}

QString twoDigitMonth(int month)
{
    return month < 10 ? u'0' + QString::number(month) : QString::number(month);
}

// Buckets within a month: the first day of the bucket holding `day`, the first day of the next
// bucket, and whether that next start lies in the following month.
QString monthBucketKey(const QString& text, const QList<int>& bucketStarts)
{
    const DayParts p = splitDay(text);
    int index = 0;
    while (index + 1 < bucketStarts.size() && p.day >= bucketStarts[index + 1])
        ++index;
    const bool nextMonth = index + 1 == bucketStarts.size();
    const int start = bucketStarts[index];
    const int nextStart = nextMonth ? bucketStarts.first() : bucketStarts[index + 1];

    int year = p.year;
    int month = p.month + (nextMonth ? 1 : 0);
    if (month == 13) {
        month = 1;
        ++year;
    }
    return QStringLiteral("%1-%2-%3/%4-%5-%6")
        .arg(p.yearText, p.monthText, twoDigitMonth(start))
        .arg(year)
        .arg(twoDigitMonth(month), twoDigitMonth(nextStart));
}

// Years, months and days from `from` to `to`, as a Gregorian calendar difference.
struct CalendarDifference {
    int years = 0;
    int months = 0;
    int days = 0;
};

CalendarDifference calendarDifference(const QDate& from, const QDate& to)
{
    if (to < from) {
        CalendarDifference back = calendarDifference(to, from);
        return {-back.years, -back.months, -back.days};
    }
    int months = (to.year() - from.year()) * 12 + (to.month() - from.month());
    if (from.addMonths(months) > to)
        --months;
    CalendarDifference d;
    d.years = months / 12;
    d.months = months % 12;
    d.days = int(from.addMonths(months).daysTo(to));
    return d;
}

} // namespace

QuenvarDB::QuenvarDB() : m_db(QuenvarDBManager::defaultDBManager()->dataBase()) {}

void QuenvarDB::createDataBase()
{
    QSet<QString> present;
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("select name from sqlite_master where type in ('table', 'index')"));
    while (rs.next())
        present.insert(rs.stringForColumn(QStringLiteral("name")));
    rs.close();

    QStringList missing;
    for (const StoreSchema::Table& table : StoreSchema::tables()) {
        if (!present.contains(table.name))
            missing.append(StoreSchema::createStatement(table));
    }
    // A database stored before the index existed gains it here; its tables stay as they are.
    for (const StoreSchema::Index& index : StoreSchema::indexes()) {
        if (!present.contains(index.name))
            missing.append(StoreSchema::createStatement(index));
    }
    if (missing.isEmpty())
        return;
    const StoreTransaction batch(m_db);
    for (const QString& sql : missing)
        m_db->executeUpdate(sql);
}

void QuenvarDB::clearAllDataFromDB(const QStringList& alsoKeptSettings)
{
    // 1. Tables. Measurements never uploaded stay, detached from the local user ids that the
    // next account will reuse; saving their person again re-attaches them (DBUser).
    QStringList tables;
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("select name from sqlite_master where type ='table' "));
    while (rs.next())
        tables.append(rs.stringForColumn(QStringLiteral("name")));
    rs.close();
    QStringList wipe;
    for (const QString& table : tables) {
        if (table == QLatin1String("Data")) {
            wipe << QStringLiteral("DELETE FROM Data WHERE serverID IS NOT '0'")
                 << QStringLiteral("UPDATE Data SET userid = '0' WHERE userid IS NOT '0'");
        } else if (table == QLatin1String("SaveStep")) {
            // Their upload identifiers stay with them.
            wipe << QStringLiteral("DELETE FROM SaveStep WHERE ") + wipedSaveSteps();
        } else {
            wipe << QStringLiteral("delete from ") + quotedIdentifier(table);
        }
    }
    wipe << QStringLiteral("DELETE FROM sqlite_sequence");
    // Most launches of the sign-in screen find nothing to wipe: then nothing is written.
    if (hasRowsToWipe(tables)) {
        const StoreTransaction batch(m_db);
        for (const QString& sql : std::as_const(wipe))
            m_db->executeUpdate(sql);
    }

    // 2. Files directly inside Documents. Readers keeping property lists read them again.
    QuenvarUserDefault::filesChanged();
    QDir documents(AppHome::documentsPath());
    const QFileInfoList entries =
        documents.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (isKeptDocumentEntry(entry.fileName()))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }

    // 3. Settings kept across accounts, read before anything is removed.
    UserDefaults& defaults = UserDefaults::standard();
    QList<QPair<QString, QString>> texts;
    for (const QString& key : keptTextSettings()) {
        const QVariant value = defaults.objectForKey(key);
        if (value.typeId() == QMetaType::QString)
            texts.append({key, value.toString()});
        else if (VariantNumber::is(value))
            texts.append({key, NumberText::describe(value)});
    }
    const bool receivePush = defaults.boolForKey(QStringLiteral("DoReceivePush"));
    const QVariant startIndex = defaults.objectForKey(QStringLiteral("startViewControllerIndex"));

    // 4. Every other key goes; 5. the kept ones come back; 6. start-up compares the version with
    // the running one before it shows the welcome pages. Written once, and not at all when the
    // settings already are just that.
    QSet<QString> keep{QStringLiteral("DoReceivePush"), QStringLiteral("CFBundleShortVersionString")};
    for (const QString& key : alsoKeptSettings)
        keep.insert(key);
    for (const auto& text : std::as_const(texts))
        keep.insert(text.first);
    if (startIndex.isValid())
        keep.insert(QStringLiteral("startViewControllerIndex"));
    for (const QString& key : defaults.allKeys()) {
        if (!keep.contains(key))
            defaults.removeObjectForKey(key);
    }
    for (const auto& [key, text] : texts)
        defaults.setObject(text, key);
    defaults.setBool(receivePush, QStringLiteral("DoReceivePush"));
    if (startIndex.isValid())
        defaults.setObject(startIndex, QStringLiteral("startViewControllerIndex"));
    defaults.setObject(runningAppVersion(), QStringLiteral("CFBundleShortVersionString"));
    defaults.synchronize();
}

bool QuenvarDB::hasRowsToWipe(const QStringList& tables)
{
    for (const QString& table : tables) {
        const QString rows = table == QLatin1String("Data")
                                 ? QStringLiteral("SELECT 1 FROM Data WHERE serverID IS NOT '0' OR userid IS NOT '0'")
                             : table == QLatin1String("SaveStep")
                                 ? QStringLiteral("SELECT 1 FROM SaveStep WHERE ") + wipedSaveSteps()
                                 : QStringLiteral("SELECT 1 FROM ") + quotedIdentifier(table);
        SqliteResultSet rs = m_db->executeQuery(rows + QStringLiteral(" LIMIT 1"));
        // A table that cannot be read is wiped anyway.
        if (rs.next() || rs.columnCount() == 0)
            return true;
    }
    return false;
}

QString QuenvarDB::runningAppVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("3.1.1") : version;
}

QVariant QuenvarDB::nilFilter(const QVariant& value)
{
    return value.isValid() ? value : NullMarker::value();
}

bool QuenvarDB::isDBNull(const QVariant& value)
{
    return NullMarker::is(value);
}

QVariant QuenvarDB::valueToString(const QVariant& value) { return defaulted(value, QStringLiteral("")); }
QString QuenvarDB::valueToText(const QVariant& value) { return NumberText::describe(valueToString(value)); }
QVariant QuenvarDB::valueToString0(const QVariant& value) { return defaulted(value, QStringLiteral("0")); }
QVariant QuenvarDB::valueToString1(const QVariant& value) { return defaulted(value, QStringLiteral("1")); }
QVariant QuenvarDB::valueToString2(const QVariant& value) { return defaulted(value, QStringLiteral("2")); }

QVariant QuenvarDB::getString(const QVariant& value)
{
    return value.isValid() ? value : QVariant(QStringLiteral(""));
}

QString QuenvarDB::GetDate()
{
    const QDateTime now = Clock::now().toLocalTime();
    const QDate day = now.date();
    const QTime time = now.time();
    if (!day.isValid() || day.year() < 1000 || day.year() > 9999 || !time.isValid())
        return QLocale::c().toString(now, kDateTimeFormat);
    // Written by hand: every save dates its record, and the pattern is parsed at each call.
    char16_t text[19];
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, day.year(), 4);
    text[4] = u'-';
    put(5, day.month(), 2);
    text[7] = u'-';
    put(8, day.day(), 2);
    text[10] = u' ';
    put(11, time.hour(), 2);
    text[13] = u':';
    put(14, time.minute(), 2);
    text[16] = u':';
    put(17, time.second(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

QString QuenvarDB::GetDateOnlyDay()
{
    return QLocale::c().toString(Clock::today(), kDayFormat);
}

QDate QuenvarDB::dayFromText(QStringView day)
{
    // Strictly "yyyy-MM-dd"; read by hand because the chart rebuild reads tens of thousands.
    if (day.size() != 10 || day.at(4) != u'-' || day.at(7) != u'-')
        return QDate();
    int fields[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (int i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            const QChar c = day.at(i);
            if (c < u'0' || c > u'9')
                return QDate();
            fields[f] = fields[f] * 10 + (c.unicode() - u'0');
        }
    }
    // The day number is worked out here: QDate's own checks and conversion cost more than the
    // reading above, and the chart fill reads every stored day on each weighing.
    const int year = fields[0];
    const int month = fields[1];
    const int dayOfMonth = fields[2];
    static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || dayOfMonth < 1)
        return QDate();
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (dayOfMonth > monthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return QDate();
    // Days from the start of the Julian period, counting years from March.
    const qint64 a = (14 - month) / 12;
    const qint64 y = year + 4800 - a;
    const qint64 m = month + 12 * a - 3;
    return QDate::fromJulianDay(dayOfMonth + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

QDateTime QuenvarDB::dateFromString(const QString& day)
{
    const QDate date = readDay(day);
    return date.isValid() ? date.startOfDay() : QDateTime();
}

QDateTime QuenvarDB::valueToDate(const QVariant& value)
{
    if (!value.isValid() || isDBNull(value))
        return QDateTime();
    if (value.typeId() == QMetaType::QString)
        return dateFromString(value.toString());
    if (VariantNumber::is(value) && value.typeId() != QMetaType::Bool)
        return QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble() * 1000.0));
    return QDateTime();
}

QString QuenvarDB::dateToValue(const QDateTime& moment)
{
    if (!moment.isValid())
        return QStringLiteral("");
    return NumberText::noDecimals(double(moment.toMSecsSinceEpoch()) / 1000.0);
}

int QuenvarDB::ageByTime(const QString& birthday)
{
    return Clock::today().year() - NumberText::intValue(birthday.section(u'-', 0, 0));
}

qint64 QuenvarDB::numberOfDaysForChart(const QString& startDay, const QString& endDay)
{
    // A missing start takes the end (0 days); a day that cannot be read counts nothing.
    const QDate start = readDay(startDay.isNull() ? endDay : startDay);
    const QDate end = readDay(endDay);
    if (!start.isValid() || !end.isValid())
        return 0;
    return qMax<qint64>(0, start.daysTo(end));
}

QString QuenvarDB::theNextDayForChart(const QVariant& day)
{
    const QDateTime moment = valueToDate(day);
    if (!moment.isValid())
        return QString();
    return QLocale::c().toString(moment.toLocalTime().date().addDays(1), kDayFormat);
}

QString QuenvarDB::theNextDayForChart_month(const QString& day)
{
    return monthBucketKey(day, {1, 6, 11, 16, 21, 26});
}

QString QuenvarDB::theNextDayForChart_season(const QString& day)
{
    return monthBucketKey(day, {1, 16});
}

QString QuenvarDB::theNextDayForChart_year(const QString& day)
{
    const DayParts p = splitDay(day);
    int start = 1;
    int next = 1;
    int nextYear = p.year;
    if (p.month >= 11) {
        start = 11;
        next = 1;
        ++nextYear;
    } else if (p.month >= 1) {
        start = p.month % 2 == 1 ? p.month : p.month - 1;
        next = start + 2;
    }
    return QStringLiteral("%1-%2-01/%3-%4-01")
        .arg(p.yearText, twoDigitMonth(start))
        .arg(nextYear)
        .arg(twoDigitMonth(next));
}

int QuenvarDB::numberOfDaysFromTodayByTime(const QString& day)
{
    const QDate from = readDay(day);
    if (!from.isValid())
        return 0;
    return calendarDifference(from, Clock::today()).days;
}

int QuenvarDB::monthByTime(const QString& startDay, const QString& endDay)
{
    const QDate start = readDay(startDay);
    const QDate end = readDay(endDay);
    if (!start.isValid() || !end.isValid())
        return 0;
    return calendarDifference(start, end).months;
}
