#include "diet/rules/ManualRecordWriteBack.h"

#include "platform/foundation/ChangeNotice.h"
#include "store/QuenvarUserDefault.h"

#include <QVariantList>

namespace {

bool sameManualRecord(const QVariant& stored, const QVariantMap& record)
{
    const QString id = record.value(QStringLiteral("id")).toString();
    return !id.isEmpty() && stored.toMap().value(QStringLiteral("id")).toString() == id;
}

} // namespace

QString ManualRecordWriteBack::fileName(Kind kind)
{
    return kind == Kind::Food ? QStringLiteral("dietAndSportsManuallyAddFoodRecord")
                              : QStringLiteral("dietAndSportsManuallyAddSportRecord");
}

QString ManualRecordWriteBack::entriesKey(Kind kind)
{
    return kind == Kind::Food ? QStringLiteral("food") : QStringLiteral("sport");
}

int ManualRecordWriteBack::indexOf(Kind kind, int row, const QVariantMap& record)
{
    const QVariantList list = QuenvarUserDefault::getArrayFromLoc(fileName(kind));
    if (row >= 0 && row < list.size() && sameManualRecord(list.at(row), record))
        return row;
    for (int index = 0; index < list.size(); ++index) {
        if (sameManualRecord(list.at(index), record))
            return index;
    }
    return -1;
}

bool ManualRecordWriteBack::replace(Kind kind, int row, const QVariantMap& record)
{
    const int index = indexOf(kind, row, record);
    if (index < 0)
        return false;
    QVariantList list = QuenvarUserDefault::getArrayFromLoc(fileName(kind));
    list[index] = record;
    if (!QuenvarUserDefault::saveArrayToLoc(fileName(kind), list))
        return false;
    changes().post();
    return true;
}

ChangeNotice& ManualRecordWriteBack::changes()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

QVariantMap ManualRecordWriteBack::withEntries(Kind kind, const QVariantMap& record, const QVariantMap& entries)
{
    QVariantMap written = record;
    written.insert(entriesKey(kind), entries);
    return written;
}
