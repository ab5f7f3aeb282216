#include "ProfileFieldRules.h"

#include "ApiRequest.h"
#include "ValueForms.h"

#include <QDate>

#include <functional>

namespace {

bool isBirthday(const QString& text)
{
    if (!ValueForms::isDay(text))
        return false;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    const QDate today = QDate::currentDate();
    return day <= today && day >= QDate(today.year() - 80, 1, 1);
}

bool isWaistOrHip(const QString& text)
{
    return text == QLatin1String("0") || ValueForms::isWholeIn(text, 30, 180);
}

bool isGoalWeight(const QString& text)
{
    return text.isEmpty() || ValueForms::isDecimalIn(text, 0, 150);
}

bool isGoalDay(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("0") || ValueForms::isDay(text);
}

} // namespace

QString ProfileFieldRules::misfit(const ApiRequest& request)
{
    using Rule = std::function<bool(const QString&)>;
    static const QList<QPair<QString, Rule>> rules = {
        {QStringLiteral("gender"), [](const QString& v) { return v == QLatin1String("0") || v == QLatin1String("1"); }},
        {QStringLiteral("birthday"), isBirthday},
        {QStringLiteral("height"), [](const QString& v) { return ValueForms::isDecimalIn(v, 30, 220); }},
        {QStringLiteral("waistline"), isWaistOrHip},
        {QStringLiteral("hip"), isWaistOrHip},
        {QStringLiteral("weight_goal"), isGoalWeight},
        {QStringLiteral("weight_goal_date"), isGoalDay},
        {QStringLiteral("current_goal_weight"),
         [](const QString& v) { return v.isEmpty() || ValueForms::isDecimalIn(v, 0, ValueForms::heaviestWeight); }},
        {QStringLiteral("account_name"), ValueForms::line()},
        {QStringLiteral("nick_name"), ValueForms::line()},
        {QStringLiteral("sign"), [](const QString& v) { return ValueForms::isLineOfText(v, signLimit); }},
        {QStringLiteral("category_type"), [](const QString& v) { return v == QLatin1String("0") || v == QLatin1String("1"); }},
    };
    for (const auto& [field, fits] : rules) {
        if (request.has(field) && !fits(request.value(field)))
            return field;
    }
    // The waist-hip pickers refuse a pair unless 0.5 <= waist / hip <= 1.5.
    const qint64 waist = request.value(QStringLiteral("waistline")).toLongLong();
    const qint64 hip = request.value(QStringLiteral("hip")).toLongLong();
    if (waist > 0 && hip > 0 && (2 * waist < hip || 2 * waist > 3 * hip))
        return QStringLiteral("waistline");
    return QString();
}
