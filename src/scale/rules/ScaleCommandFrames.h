#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One command for the scale: hexadecimal text, and whether it goes to the stored-readings
// command characteristic instead of the main one.
struct ScaleCommand
{
    QString text;
    bool storedChannel = false;
};

// The command frames: [command][length][family][payload][checksum], the checksum the low byte
// of the sum of the earlier bytes. The family comes from the scale type of the last reply.
//
// The user-information array holds, from slot 2: sex, birthday "yyyy-MM-dd", height, height
// unit ("1" cm, else inches) and unit value.
class ScaleCommandFrames
{
public:
    ScaleCommandFrames(int scaleTypet, const QDate& today);

    // An array the user commands can read (slots up to 6).
    static bool isReadableUserInfo(const std::optional<QStringList>& info);

    ScaleCommand userInfo(const QStringList& info) const;
    ScaleCommand userInfoForSavedData(const QStringList& info) const;
    ScaleCommand over() const;
    ScaleCommand overForSavedData() const;
    // Nothing for scales without the modes.
    std::optional<ScaleCommand> normalMode() const;
    std::optional<ScaleCommand> babyStep1() const;
    // Nothing for a weight of 0 or less, or one too heavy for two bytes of tenths.
    std::optional<ScaleCommand> babyStep2(float adultWeight) const;
    ScaleCommand overForBaby() const;

    // The 0x15 family.
    static ScaleCommand overNew();
    static ScaleCommand overForSavedDataNew();
    static ScaleCommand controlNew();
    static ScaleCommand dateForSavedDataNew(const QDateTime& date, const QDateTime& baseDate);
    static ScaleCommand userInfoForSavedDataNew();
    static ScaleCommand normalModeNew();
    static ScaleCommand babyStep1New();
    static std::optional<ScaleCommand> babyStep2New(float adultWeight);
    static ScaleCommand overForBabyNew();

    // Seals the frame with its checksum and writes it as text.
    static QString frameText(std::initializer_list<int> bytesBeforeChecksum);
    static QString frameText(const QList<int>& bytesBeforeChecksum);

private:
    int familyByte() const;
    int modeFamilyByte() const;
    ScaleCommand userFrame(int command, const QStringList& info, bool convertInches) const;
    static std::optional<ScaleCommand> babyStep2Frame(int family, float adultWeight);

    int m_scaleTypet;
    QDate m_today;
};
