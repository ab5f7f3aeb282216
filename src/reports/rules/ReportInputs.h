#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The three inputs every screen opens a report with: the measured values, whose measurement it
// is, and its health score. Slots hold decimal texts.
struct ReportInputs
{
    enum ValueSlot {
        Weight = 0, BMI, BodyFat, Muscle, VisceralFat, BasalMetabolicRate, Water, Bone, BodyAge,
        SubcutaneousFat, ScaleType, Resistance, SecondResistance, BodyShape, FatFreeWeight,
        Protein, Sinew,
        ValueCount
    };
    enum UserSlot {
        Name = 0, Avatar, Sex, Birthday, Height, ReservedFirst, ReservedSecond, Waistline, Hip,
        ServerId,
        UserInfoCount
    };

    QStringList measuredData;  // singleMeasurementDataFromDiary
    QStringList userInfo;      // singleMeasurementUserInfoFromDiary
    QString score;             // singleMeasurementScoreFromDiary

    QString value(ValueSlot slot) const { return measuredData.value(slot); }
    QString user(UserSlot slot) const { return userInfo.value(slot); }
    bool isMale() const;
    int sex() const;

    // The form both pages read: values through their leading number, weight "%.2f", every
    // other slot "%.1f" (a scale type of 2 becomes "2.0", "1450kcal" becomes "1450.0"). The
    // user fields and the score pass unchanged.
    ReportInputs normalised() const;

    // Element 0 as "%.2f", every other as "%.1f" of its leading number; no number reads as 0.
    static QStringList arrayToStringArray(const QStringList& texts);

    // The value array of a stored measurement: the store keeps the basal metabolic rate in tens
    // of kcal and the bone mass in tenths of kg; the report works in kcal and kg.
    static QStringList valuesFromMeasurement(const QVariantMap& measurement);

    // The user fields of a person whose body values are those of the measurement; "-1" when the
    // person has no server id.
    static QStringList userInfoFromRecord(const QString& name, const QString& avatar,
                                          const QVariantMap& measurement, const QString& serverId);
};
