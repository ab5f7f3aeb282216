#include "platform/foundation/JsonFile.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/UnreadableFile.h"

namespace JsonFile {

Result readMap(const QString& path, qint64 largest, const std::function<void()>& beforeSetAside)
{
    Result result;
    const FileReading::Result file = FileReading::read(path, largest);
    switch (file.outcome) {
    case FileReading::Outcome::Absent:
        return result;
    case FileReading::Outcome::UnreadableNow:
        result.state = State::UnreadableNow;
        result.error = file.error;
        return result;
    case FileReading::Outcome::Read: {
        const QVariant value = Json::parse(file.bytes);
        if (value.typeId() == QMetaType::QVariantMap) {
            result.state = State::Read;
            result.map = value.toMap();
            return result;
        }
        break;
    }
    case FileReading::Outcome::NotTheApps:
        break;
    }
    if (beforeSetAside)
        beforeSetAside();
    result.aside = UnreadableFile::moveAside(path);
    if (result.aside.isEmpty()) {
        // Still at its path: a write would lose it before anyone looked at it.
        result.state = State::UnreadableNow;
        result.error = QStringLiteral("damaged, and it cannot be set aside");
        return result;
    }
    result.state = State::SetAside;
    return result;
}

} // namespace JsonFile
