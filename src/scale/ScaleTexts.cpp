#include "scale/ScaleTexts.h"

#include <QCoreApplication>
#include <cstring>

QString ScaleTexts::text(const char* key)
{
    const QString translated = qtTrId(key);
    if (translated != QLatin1String(key))
        return translated;
    struct Row { const char* key; const char* text; };
    static const Row rows[] = {
        {"warm_alert", "温馨提示"},
        {"ok", "确定"},
        {"BLEAPI_noUserinfo", "没有用户信息，请先完善个人资料"},
        {"BLEAPI_lowPower", "体重秤电量不足，请及时更换电池"},
    };
    for (const Row& row : rows) {
        if (std::strcmp(row.key, key) == 0)
            return QString::fromUtf8(row.text);
    }
    return translated;
}
