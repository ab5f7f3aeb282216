#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/PropertyList.h"

#include "support/QtPrinters.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QVariantMap nestedRecord()
{
    QVariantMap inner;
    inner.insert(QStringLiteral("mac"), QStringLiteral("AA:BB:CC:DD:EE:FF"));
    inner.insert(QStringLiteral("type"), qint64(17));
    QVariantMap record;
    record.insert(QStringLiteral("name"), QStringLiteral("小明"));
    record.insert(QStringLiteral("weight"), 62.5);
    record.insert(QStringLiteral("negative"), qint64(-3));
    record.insert(QStringLiteral("on"), true);
    record.insert(QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3));
    record.insert(QStringLiteral("when"), QDateTime::fromSecsSinceEpoch(1700000000));
    record.insert(QStringLiteral("scales"), QVariantList{inner, QStringLiteral("tail")});
    record.insert(QStringLiteral("empty"), QVariantMap());
    return record;
}

TEST(PropertyList, RoundTripsNestedDictionariesAndEveryType)
{
    const QString path = AppHome::documentFilePath(QStringLiteral("record.plist"));
    ASSERT_TRUE(PropertyList::write(path, nestedRecord()));
    EXPECT_EQ(PropertyList::read(path), QVariant(nestedRecord()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("<?xml")) << "written as an XML property list";
}

TEST(PropertyList, RefusesTheNullMarkerAnywhereAndKeepsTheOldFile)
{
    const QString path = AppHome::documentFilePath(QStringLiteral("kept.plist"));
    ASSERT_TRUE(PropertyList::write(path, nestedRecord()));

    QVariantMap poisoned = nestedRecord();
    poisoned.insert(QStringLiteral("scales"), QVariantList{QVariantMap{{QStringLiteral("x"), NullMarker::value()}}});
    const QVariant refused[] = {NullMarker::value(), QVariant(), QVariant(poisoned)};
    for (const QVariant& value : refused) {
        QString error;
        EXPECT_FALSE(PropertyList::write(path, value, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(PropertyList::read(path), QVariant(nestedRecord()));
}

TEST(PropertyList, ReadsNothingFromMissingOrCorruptFiles)
{
    QString error;
    EXPECT_FALSE(PropertyList::read(AppHome::documentFilePath(QStringLiteral("absent.plist")), &error).isValid());
    EXPECT_FALSE(error.isEmpty());

    const QString path = AppHome::documentFilePath(QStringLiteral("broken.plist"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><plist><dict><key>a</key>");
    file.close();
    EXPECT_FALSE(PropertyList::read(path).isValid());
    EXPECT_FALSE(PropertyList::fromData(QByteArray()).isValid());
}

} // namespace
