#include "diet/rules/DiaryDay.h"

#include "diet/rules/DiaryKinds.h"
#include "diet/rules/LibraryContext.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

namespace {

QString wholeText(const QVariant& value)
{
    return NumberText::integer(NumberText::intValue(value));
}

} // namespace

namespace DiaryDay {

QVariantMap fromReply(const QVariantMap& reply)
{
    QVariantList foods;
    const QVariantList received = reply.value(QStringLiteral("foods")).toList();
    for (int kind = 0; kind < DiaryKinds::count; ++kind)
        foods.append(QVariant(received.value(kind).toList()));
    QVariantMap day;
    for (const char* key : {"basic_calorie", "total_intake_calorie", "total_consume_calorie", "datas_length",
                            "food_sport_record_id"})
        day.insert(QLatin1String(key), wholeText(reply.value(QLatin1String(key))));
    day.insert(QStringLiteral("weight"),
               NumberText::oneDecimal(NumberText::floatValue(reply.value(QStringLiteral("weight")))));
    day.insert(QStringLiteral("current_date"), reply.value(QStringLiteral("current_date")).toString());
    day.insert(QStringLiteral("foods"), foods);
    return day;
}

QString date(const QVariantMap& day)
{
    return day.value(QStringLiteral("current_date")).toString();
}

int basic(const QVariantMap& day)
{
    return NumberText::intValue(day.value(QStringLiteral("basic_calorie")));
}

int intake(const QVariantMap& day)
{
    return NumberText::intValue(day.value(QStringLiteral("total_intake_calorie")));
}

int consume(const QVariantMap& day)
{
    return NumberText::intValue(day.value(QStringLiteral("total_consume_calorie")));
}

qint64 remaining(const QVariantMap& day)
{
    return qint64(basic(day)) - intake(day) + consume(day);
}

QVariantList records(const QVariantMap& day, int kind)
{
    return day.value(QStringLiteral("foods")).toList().value(kind).toList();
}

int kindTotal(const QVariantMap& day, int kind)
{
    qint64 sum = 0;
    for (const QVariant& record : records(day, kind))
        sum += calorie(record.toMap());
    return int(sum);
}

int calorie(const QVariantMap& record)
{
    return NumberText::intValue(record.value(QStringLiteral("calorie")));
}

bool isQuickRecord(const QVariantMap& record, int kind)
{
    return NumberText::intValue(record.value(DiaryKinds::itemIdKey(kind))) == 0;
}

QString amountSuffix(const QVariantMap& record, int kind)
{
    if (isQuickRecord(record, kind))
        return QString();
    if (DiaryKinds::isSport(kind))
        return QStringLiteral("(%1min)").arg(NumberText::intValue(record.value(QStringLiteral("duration_value"))));
    const QString demo = record.value(QStringLiteral("demo")).toString();
    if (!demo.isEmpty())
        return QStringLiteral("(%1)").arg(demo);
    return QStringLiteral("(%1g)").arg(NumberText::intValue(record.value(QStringLiteral("intake_value"))));
}

void rememberForLibrary(const QVariant& recordId, const QVariant& weight)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(wholeText(recordId), QStringLiteral("dietAndSportsCurrentRecordId"));
    defaults.synchronize();
    // Double precision: a single-precision 62.26 would be kept as 62.259998.
    LibraryContext::keepCurrentDayWeight(NumberText::doubleValue(weight));
}

void rememberForLibrary(const QVariantMap& day)
{
    rememberForLibrary(day.value(QStringLiteral("food_sport_record_id")), day.value(QStringLiteral("weight")));
}

} // namespace DiaryDay
