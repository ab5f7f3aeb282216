#include "account/IdentifyingCodeTool.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>

namespace {

const QString kPhone = QStringLiteral("identifyingCodePhone");
const QString kCount = QStringLiteral("identifyingCodeCount");
const QString kExpirationDate = QStringLiteral("identifyingCodeExpirationDate");

qint64 now()
{
    return Clock::now().toSecsSinceEpoch();
}

QString newExpirationDate()
{
    return NumberText::format("%lld", static_cast<long long>(now() + IdentifyingCodeTool::windowSeconds));
}

int indexOfPhone(const QVariantList& records, const QString& phone)
{
    for (int i = 0; i < records.size(); ++i) {
        const QVariant stored = records.at(i).toMap().value(kPhone);
        if (stored.typeId() == QMetaType::QString && stored.toString() == phone)
            return i;
    }
    return -1;
}

} // namespace

QString IdentifyingCodeTool::getIdentifyingCodeInformationPath()
{
    return AppHome::documentFilePath(QStringLiteral("identifyingCode"));
}

void IdentifyingCodeTool::saveIdentifyingCodeInformation(const QVariantList& records)
{
    QDir().mkpath(AppHome::documentsPath());
    PropertyList::write(getIdentifyingCodeInformationPath(), records);
}

std::optional<QVariantList> IdentifyingCodeTool::getIdentifyingCodeInformation()
{
    const QVariant stored = PropertyList::readOrMoveAside(getIdentifyingCodeInformationPath(), QMetaType::QVariantList);
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return stored.toList();
}

bool IdentifyingCodeTool::verifyCanSendWithPhone(const QString& phone)
{
    const QVariantList records = getIdentifyingCodeInformation().value_or(QVariantList());
    const int index = indexOfPhone(records, phone);
    if (index < 0)
        return true;
    const QVariantMap record = records.at(index).toMap();
    const bool windowOpen = now() < NumberText::integerValue(record.value(kExpirationDate));
    return !(windowOpen && NumberText::intValue(record.value(kCount)) >= codesPerWindow);
}

void IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(const QString& phone)
{
    FileReading::Found found = FileReading::Found::Absent;
    const QVariant stored =
        PropertyList::readOrMoveAside(getIdentifyingCodeInformationPath(), QMetaType::QVariantList, &found);
    // What the other phones' counts are is not known now: nothing is written over them.
    if (found == FileReading::Found::UnreadableNow)
        return;
    QVariantList records = stored.toList();
    const int index = indexOfPhone(records, phone);
    if (index < 0) {
        records.append(QVariantMap{{kPhone, phone}, {kCount, QStringLiteral("1")}, {kExpirationDate, newExpirationDate()}});
    } else {
        QVariantMap record = records.at(index).toMap();
        const int count = NumberText::intValue(record.value(kCount));
        if (count < codesPerWindow) {
            record.insert(kCount, NumberText::format("%d", count + 1));
        } else {
            record.insert(kCount, QStringLiteral("1"));
            record.insert(kExpirationDate, newExpirationDate());
        }
        records.replace(index, record);
    }
    saveIdentifyingCodeInformation(records);
}
