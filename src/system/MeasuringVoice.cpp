#include "system/MeasuringVoice.h"

#include "platform/foundation/UserDefaults.h"

#include <QFile>

const QList<MeasuringVoice::Clip>& MeasuringVoice::clips()
{
    static const QList<Clip> table = [] {
        const char* const names[] = {"百感交集", "动人心弦", "激昂滂湃", "闷闷不乐", "喜笑颜开",
                                     "心旷神怡", "兴高采烈", "自鸣得意"};
        QList<Clip> list;
        for (int i = 0; i < 8; ++i)
            list.append({QString::fromUtf8(names[i]), QStringLiteral("weightingVoice_%1").arg(i)});
        list.append({QStringLiteral("无"), QStringLiteral("none")});
        return list;
    }();
    return table;
}

QString MeasuringVoice::key(Setting setting)
{
    switch (setting) {
    case Setting::WeightIncrease:
        return QStringLiteral("weightingVoiceNormalTypeWeightIncrease");
    case Setting::WeightDecrease:
        return QStringLiteral("weightingVoiceNormalTypeWeightDecrease");
    case Setting::WeightUnchange:
        return QStringLiteral("weightingVoiceNormalTypeWeightUnchange");
    case Setting::Baby:
        return QStringLiteral("weightingVoiceBabyType");
    }
    return QString();
}

int MeasuringVoice::unsetRow(Setting setting)
{
    return setting == Setting::Baby ? 4 : 0;
}

int MeasuringVoice::rowForStoredValue(const QString& value, Setting setting)
{
    const QList<Clip>& table = clips();
    for (int row = 0; row < table.size(); ++row)
        if (table.at(row).storedValue == value)
            return row;
    return unsetRow(setting);
}

QString MeasuringVoice::storedValueForRow(int row)
{
    return row >= 0 && row < clips().size() ? clips().at(row).storedValue : QString();
}

int MeasuringVoice::storedRow(Setting setting)
{
    return rowForStoredValue(UserDefaults::standard().stringForKey(key(setting)), setting);
}

void MeasuringVoice::store(Setting setting, int row)
{
    const QString value = storedValueForRow(row);
    if (value.isEmpty())
        return;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(value, key(setting));
    defaults.synchronize();
}

QString MeasuringVoice::soundPathForRow(int row)
{
    if (row < 0 || row >= silenceRow)
        return QString();
    const QString path = QStringLiteral(":/sounds/") + storedValueForRow(row) + QStringLiteral(".wav");
    return QFile::exists(path) ? path : QString();
}

QString MeasuringVoice::soundPathFor(Setting setting)
{
    return soundPathForRow(storedRow(setting));
}

MeasuringVoice::Setting MeasuringVoice::settingFor(bool baby, double weight, double lastWeight)
{
    if (baby)
        return Setting::Baby;
    if (weight > lastWeight)
        return Setting::WeightIncrease;
    if (weight < lastWeight)
        return Setting::WeightDecrease;
    return Setting::WeightUnchange;
}
