#include "diary/rules/DiaryFileSalvage.h"

#include "platform/foundation/FileReading.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>

namespace DiaryFileSalvage {

QVariantList entriesIn(const QByteArray& bytes)
{
    static const QByteArray open = "<dict>";
    static const QByteArray close = "</dict>";
    static const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    static const QByteArray tail = "\n</plist>\n";
    QVariantList entries;
    qsizetype from = 0;
    while (true) {
        qsizetype start = bytes.indexOf(open, from);
        if (start < 0)
            break;
        const qsizetype end = bytes.indexOf(close, start);
        if (end < 0)
            break;
        // An entry is a flat dictionary: an opening before this end after the first is that of
        // the entry the end belongs to, and the one before it lost its own end.
        start = bytes.lastIndexOf(open, end);
        const QByteArray entry = bytes.mid(start, end + close.size() - start);
        from = end + close.size();
        const QVariant value = PropertyList::fromData(head + entry + tail);
        if (value.typeId() == QMetaType::QVariantMap && !value.toMap().isEmpty())
            entries.append(value);
    }
    return entries;
}

QByteArray newestSetAsideCopy(const QString& folder, const QString& name)
{
    const QStringList copies =
        QDir(folder).entryList({name + QStringLiteral(".unreadable*")}, QDir::Files, QDir::Time);
    if (copies.isEmpty())
        return QByteArray();
    return FileReading::read(QDir(folder).filePath(copies.first())).bytes;
}

} // namespace DiaryFileSalvage
