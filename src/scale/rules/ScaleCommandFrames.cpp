#include "scale/rules/ScaleCommandFrames.h"

#include "platform/foundation/NumberText.h"
#include "scale/rules/ScaleHex.h"

#include <algorithm>

namespace {
constexpr int kFamily01 = 0x01;
constexpr int kFamily11 = 0x11;
constexpr int kFamily12 = 0x12;
constexpr int kFamily15 = 0x15;
} // namespace

ScaleCommandFrames::ScaleCommandFrames(int scaleTypet, const QDate& today) : m_scaleTypet(scaleTypet), m_today(today)
{
}

bool ScaleCommandFrames::isReadableUserInfo(const std::optional<QStringList>& info)
{
    return info && info->size() >= 7;
}

QString ScaleCommandFrames::frameText(const QList<int>& bytes)
{
    QString text;
    int sum = 0;
    for (int b : bytes) {
        text += ScaleHex::toHex(b & 0xFF, false);
        sum += b & 0xFF;
    }
    return text + ScaleHex::toHex(sum & 0xFF, false);
}

QString ScaleCommandFrames::frameText(std::initializer_list<int> bytes)
{
    return frameText(QList<int>(bytes));
}

int ScaleCommandFrames::familyByte() const
{
    switch (m_scaleTypet) {
    case 2:
        return kFamily11;
    case 4:
        return kFamily12;
    default:
        return kFamily01;
    }
}

int ScaleCommandFrames::modeFamilyByte() const
{
    return m_scaleTypet == 4 ? kFamily12 : kFamily11;
}

ScaleCommand ScaleCommandFrames::userFrame(int command, const QStringList& info, bool convertInches) const
{
    int height = NumberText::intValue(info.at(4));
    if (convertInches && NumberText::intValue(info.at(5)) != 1)
        height = int(height * 2.54);
    height = std::clamp(height, 60, 220);

    // This calendar year minus the birth year, as the app counts ages.
    const int birthYear = NumberText::intValue(info.at(3).section(QLatin1Char('-'), 0, 0));
    const int age = std::clamp(m_today.year() - birthYear, 6, 80);

    const int family = m_scaleTypet == 2 ? kFamily11 : kFamily01;
    return {frameText({command, 0x08, family, height, age, NumberText::intValue(info.at(2)),
                       NumberText::intValue(info.at(6))})};
}

ScaleCommand ScaleCommandFrames::userInfo(const QStringList& info) const
{
    return userFrame(0x11, info, true);
}

ScaleCommand ScaleCommandFrames::userInfoForSavedData(const QStringList& info) const
{
    if (m_scaleTypet == 4)
        return {QStringLiteral("130512012B")};
    return userFrame(0x13, info, false);
}

ScaleCommand ScaleCommandFrames::over() const
{
    return {frameText({0x1F, 0x05, familyByte(), 0x10})};
}

ScaleCommand ScaleCommandFrames::overForSavedData() const
{
    return {frameText({0x1F, 0x05, familyByte(), 0x14})};
}

std::optional<ScaleCommand> ScaleCommandFrames::normalMode() const
{
    if (m_scaleTypet != 2 && m_scaleTypet != 4)
        return std::nullopt;
    return ScaleCommand{frameText({0x15, 0x07, familyByte(), 0x01, 0x00, 0x00})};
}

std::optional<ScaleCommand> ScaleCommandFrames::babyStep1() const
{
    if (m_scaleTypet != 2 && m_scaleTypet != 4)
        return std::nullopt;
    return ScaleCommand{frameText({0x15, 0x07, familyByte(), 0x02, 0x00, 0x00})};
}

std::optional<ScaleCommand> ScaleCommandFrames::babyStep2Frame(int family, float adultWeight)
{
    // Tenths of a kilogram in single precision, as the scale expects them.
    const float tenths = adultWeight * 10.0f;
    if (!(adultWeight > 0.0f) || tenths >= 65536.0f)
        return std::nullopt;
    const int w = int(tenths);
    return ScaleCommand{frameText({0x15, 0x07, family, 0x03, (w >> 8) & 0xFF, w & 0xFF})};
}

std::optional<ScaleCommand> ScaleCommandFrames::babyStep2(float adultWeight) const
{
    return babyStep2Frame(modeFamilyByte(), adultWeight);
}

ScaleCommand ScaleCommandFrames::overForBaby() const
{
    return {frameText({0x15, 0x07, modeFamilyByte(), 0x04, 0x00, 0x00})};
}

ScaleCommand ScaleCommandFrames::overNew()
{
    return {QStringLiteral("1f05151049")};
}

ScaleCommand ScaleCommandFrames::overForSavedDataNew()
{
    return {frameText({0x1F, 0x05, kFamily15, 0x14})};
}

ScaleCommand ScaleCommandFrames::controlNew()
{
    return {QStringLiteral("130915011000000042")};
}

ScaleCommand ScaleCommandFrames::dateForSavedDataNew(const QDateTime& date, const QDateTime& baseDate)
{
    const qint64 milliseconds = baseDate.msecsTo(date);
    const quint32 seconds = quint32(qint32(milliseconds / 1000));  // whole seconds, toward zero
    return {frameText({0x20, 0x08, kFamily15, int(seconds & 0xFF), int((seconds >> 8) & 0xFF),
                       int((seconds >> 16) & 0xFF), int((seconds >> 24) & 0xFF)}),
            true};
}

ScaleCommand ScaleCommandFrames::userInfoForSavedDataNew()
{
    return {QStringLiteral("2204153b"), true};
}

ScaleCommand ScaleCommandFrames::normalModeNew()
{
    return {frameText({0x15, 0x07, kFamily15, 0x01, 0x00, 0x00})};
}

ScaleCommand ScaleCommandFrames::babyStep1New()
{
    return {frameText({0x15, 0x07, kFamily15, 0x02, 0x00, 0x00})};
}

std::optional<ScaleCommand> ScaleCommandFrames::babyStep2New(float adultWeight)
{
    return babyStep2Frame(kFamily15, adultWeight);
}

ScaleCommand ScaleCommandFrames::overForBabyNew()
{
    return {frameText({0x15, 0x07, kFamily15, 0x04, 0x00, 0x00})};
}
