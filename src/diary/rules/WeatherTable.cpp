#include "diary/rules/WeatherTable.h"

#include <QHash>
#include <QStringList>

namespace {
QHash<QString, int> buildWeatherTable()
{
    const QList<QPair<int, QStringList>> rows{
        {1, {"晴", "晴转多云"}},
        {2, {"多云", "多云转阴", "多云转晴"}},
        {3, {"阴", "阴转小雨"}},
        {4, {"小雨", "小雨转多云", "小雨转阴", "中雨", "阵雨", "小雨转中雨", "中雨转小雨", "冻雨"}},
        {5, {"大雨", "暴雨", "大暴雨", "特大暴雨", "中雨转大雨", "大雨转中雨", "大雨转暴雨", "暴雨转大雨", "暴雨转大暴雨",
             "大暴雨转特大暴雨"}},
        {6, {"雷阵雨", "雷阵雨伴有冰雹", "雷雨"}},
        {8, {"阵雪", "小雪", "中雪", "大雪", "暴雪", "小雪转中雪", "中雪转大雪", "大雪转暴雪", "中雪转小雪", "大雪转中雪",
             "暴雪转大雪"}},
    };
    QHash<QString, int> table;
    for (const auto& [weather, texts] : rows) {
        for (const QString& text : texts)
            table.insert(text, weather);
    }
    return table;
}
} // namespace

namespace WeatherTable {

std::optional<int> weatherTypeForText(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    static const QHash<QString, int> table = buildWeatherTable();
    return table.value(text, 1);
}

} // namespace WeatherTable
