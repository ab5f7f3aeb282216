#include "diary/rules/DiaryFileSalvage.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>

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
        const qsizetype start = bytes.indexOf(open, from);
        if (start < 0)
            break;
        const qsizetype end = bytes.indexOf(close, start);
        if (end < 0)
            break;
        // An entry is a flat dictionary: one that holds another was garbled.
        const QByteArray entry = bytes.mid(start, end + close.size() - start);
        from = end + close.size();
        if (entry.indexOf(open, open.size()) >= 0)
            continue;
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
    QFile file(QDir(folder).filePath(copies.first()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace DiaryFileSalvage
