// A property-list folder serves what its files hold, also right after its own saves.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"
#include "store/PropertyListFolder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

TEST(PropertyListFolderTest, AReadAfterASaveGivesWhatTheFileHolds)
{
    struct Case {
        const char* what;
        QVariant content;
    };
    const QVariantMap point{{"date", "2024-03-01"}, {"value", "61.5"}};
    const std::vector<Case> cases{
        {"texts", QVariantList{point, point}},
        {"numbers", QVariantMap{{"count", 3}, {"rate", 0.1}, {"flag", true}}},
        {"a list of texts", QVariantMap{{"row", QStringList{"1", "2"}}}},
        {"a date", QVariantMap{{"at", QDateTime(QDate(2024, 3, 1), QTime(7, 30))}}},
        {"a text with a carriage return", QVariantMap{{"note", QString("a\r\nb")}}},
        {"a text with a tab", QVariantMap{{"note", QString("a\tb")}}},
        {"flags among texts", QVariantMap{{"on", true}, {"name", "小明"}}},
        {"a lone surrogate", QVariantMap{{"note", QString(QChar(0xD800))}}},
    };
    const PropertyListFolder folder = PropertyListFolder::documents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder.save("case", c.content));
        const QVariant onDisk = PropertyList::read(folder.filePath("case"));
        if (onDisk.typeId() == QMetaType::QVariantMap)
            EXPECT_EQ(folder.readDictionary("case"), onDisk.toMap());
        else
            EXPECT_EQ(folder.readArray("case"), onDisk.toList());
    }
}

// A save makes its folder when the file is new, also when the folder was removed after an
// earlier save (a user's history folder is removed whole).
TEST(PropertyListFolderTest, ASaveMakesTheFolderItsNewFileNeeds)
{
    const QString path = AppHome::documentFilePath(QStringLiteral("nested/folder"));
    const PropertyListFolder folder(path);
    const QVariantMap content{{"value", "61.5"}};
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const std::vector<Case> cases{
        {"a folder never made", [] {}},
        {"the file saved again", [] {}},
        {"the folder removed since", [&] { ASSERT_TRUE(QDir(AppHome::documentFilePath("nested")).removeRecursively()); }},
    };
    for (const Case& c : cases) {
        c.before();
        EXPECT_TRUE(folder.save("file", content)) << c.what;
        EXPECT_EQ(PropertyList::read(folder.filePath("file")), QVariant(content)) << c.what;
    }
}

TEST(PropertyListFolderTest, AFileReplacedBehindTheFoldersBackIsReadAgain)
{
    const PropertyListFolder folder = PropertyListFolder::documents();
    ASSERT_TRUE(folder.save("series", QVariantList{QVariantMap{{"value", "1"}}}));
    ASSERT_EQ(folder.readArray("series").size(), 1);
    ASSERT_TRUE(PropertyList::write(folder.filePath("series"), QVariantList{QVariantMap{{"value", "2"}}, QVariantMap()}));
    EXPECT_EQ(folder.readArray("series").size(), 2);
    QFile::remove(folder.filePath("series"));
    EXPECT_TRUE(folder.readArray("series").isEmpty());
    // A missing file that appears.
    ASSERT_TRUE(PropertyList::write(folder.filePath("series"), QVariantList{QVariantMap{{"value", "3"}}}));
    EXPECT_EQ(folder.readArray("series"), (QVariantList{QVariantMap{{"value", "3"}}}));
}

TEST(PropertyListFolderTest, DocumentsFollowANewHome)
{
    const QString home = AppHome::path();
    const PropertyListFolder before = PropertyListFolder::documents();
    ASSERT_TRUE(before.save("user", QVariantMap{{"id", "1"}}));
    QTemporaryDir otherHome;
    AppHome::setPath(otherHome.path());
    const PropertyListFolder after = PropertyListFolder::documents();
    EXPECT_EQ(after.path(), AppHome::documentsPath());
    EXPECT_NE(after.path(), before.path());
    EXPECT_TRUE(after.readDictionary("user").isEmpty());
    AppHome::setPath(home);
}

} // namespace
