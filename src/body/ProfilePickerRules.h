#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The value columns of the profile forms' pickers (birthday, height, waist and hip): their
// ranges, the rows they open on and the notices a chosen birthday earns. An overlay always opens
// on its default row, never on the value chosen before.
class ProfilePickerRules
{
public:
    // Which form and which person the height picker serves.
    enum class HeightMember { ManualEntryAdult, ManualEntryBaby, Visitor };

    // One column of whole-number values, ascending, one row per unit.
    struct ValueColumn
    {
        int first = 0;
        int last = 0;
        int defaultRow = 0;

        int rowCount() const { return last - first + 1; }
        QString textAt(int row) const;  // empty outside the column
        int valueAt(int row) const { return first + row; }
        QStringList texts() const;
    };

    static constexpr int waistPickerTag = 305;
    static constexpr int hipPickerTag = 306;
    static constexpr int rowHeight = 40;

    static ValueColumn heightColumn(HeightMember member);
    // The same column for the waist and for the hip picker.
    static ValueColumn waistHipColumn();
    // The manual-entry and visitor forms write the height unit in capitals; the profile,
    // registration and QQ forms write every unit as the waist and hip do.
    static QString heightUnit() { return QStringLiteral("CM"); }
    static QString waistHipUnit() { return QStringLiteral("cm"); }
    // Points: 80 for the height values, 50 for every other column.
    static int columnWidth(int pickerTag, int component);

    // The date picker: it opens on 1 January 1990 and offers 1 January of the year 80 years back
    // up to today.
    static QDate birthdayInitialDate() { return QDate(1990, 1, 1); }
    static QDate earliestBirthday(const QDate& today);
    static QDate latestBirthday(const QDate& today) { return today; }
    // A baby's birthday (profile form) opens at today and goes back no further than the day
    // after the same date three years ago; a day past the month's end rolls into the next month.
    static QDate babyEarliestBirthday(const QDate& today);

    // The notice shown once a birthday is confirmed; it blocks nothing. Ages are this year minus
    // the birth year.
    static std::optional<QString> birthdayAgeNotice(const QString& birthday, const QDate& today);
    // Which notice a confirmed birthday earns: ten or younger, eleven to seventeen, or none.
    enum class AgeBand { None, UnderTen, UnderEighteen };
    static AgeBand ageBand(const QString& birthday, const QDate& today);
    static QString ageNoticeTitle() { return QStringLiteral("温馨提示"); }
    static QString ageNoticeButton() { return QStringLiteral("确定"); }
};
