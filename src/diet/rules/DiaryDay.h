#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// One diary day as the diary pages keep it, built from a reply of the day endpoint: whole
// kilocalories as decimal texts, the weight to one decimal, the date as sent and always eight
// record lists (breakfast ... anaerobic exercise).
namespace DiaryDay {

QVariantMap fromReply(const QVariantMap& reply);

QString date(const QVariantMap& day);
int basic(const QVariantMap& day);
int intake(const QVariantMap& day);
int consume(const QVariantMap& day);
// basic - intake + consume: what may still be eaten (negative: eaten too much).
qint64 remaining(const QVariantMap& day);
QVariantList records(const QVariantMap& day, int kind);
// The sum of a kind's whole kilocalories.
int kindTotal(const QVariantMap& day, int kind);
// The whole kilocalories of a record's "calorie" text ("120.7" counts 120).
int calorie(const QVariantMap& record);
// A record typed in by hand: its library id reads 0.
bool isQuickRecord(const QVariantMap& record, int kind);
// What a library record says of its amount after its name: "(150g)", "(1碗)", "(30min)";
// nothing for a quick record.
QString amountSuffix(const QVariantMap& record, int kind);

// Tells the library pages which day they add to and the weight sport calories scale with.
// The weight is always written "%f", also for a day shown again from memory.
void rememberForLibrary(const QVariant& recordId, const QVariant& weight);
void rememberForLibrary(const QVariantMap& day);

} // namespace DiaryDay
