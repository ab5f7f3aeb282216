#include "ui/Localizable.h"
#include "ui/ThemeTable.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(LocalizableTest, ReadsTheTableFormat)
{
    const auto table = Localizable::parse(QStringLiteral(
        "/* block\n comment */\n"
        "\"a\" = \"一\";\n"
        "// line comment\n"
        "\"quote\" = \"say \\\"hi\\\"\\nbye\";\n"
        "\"broken\" = \"no end\n"
        "\"b\"=\"二\";"));
    EXPECT_EQ(table.value("a"), "一");
    EXPECT_EQ(table.value("quote"), "say \"hi\"\nbye");
    EXPECT_EQ(table.value("b"), "二") << "a broken line does not take the next one with it";
    EXPECT_FALSE(table.contains("broken"));
}

TEST(LocalizableTest, EscapesAnywhereInAText)
{
    const struct
    {
        const char* text;     // between the quotes, as written in the table
        const char* expected;
    } cases[] = {
        {"", ""},
        {"\\\"", "\""},
        {"\\\\", "\\"},
        {"a\\tb", "a\tb"},
        {"end\\n", "end\n"},
        {"\\\"mid\\\"dle\\\"", "\"mid\"dle\""},
        {"一\\\\二", "一\\二"},
    };
    for (const auto& c : cases) {
        const QString source = QStringLiteral("\"k\" = \"%1\";").arg(QString::fromUtf8(c.text));
        const auto table = Localizable::parse(source);
        EXPECT_EQ(table.value("k", "<missing>"), QString::fromUtf8(c.expected)) << source.toStdString();
    }
}

// Tables are read as lookups reach them: a key of the last table by name is found past all the
// others, from several threads at once, and a key of the first table after it.
TEST(LocalizableTest, KeysOfEveryTableAreFoundFromAnyThread)
{
    const struct {
        const char* key;
        const char* text;
    } cases[] = {{"CommonHelp_Company", "Telvoria智能人体秤"}, // System.strings, the last
                 {"ok", "确定"}};                                // Localizable.strings, the first
    std::vector<std::thread> threads;
    std::atomic<int> found{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (const auto& c : cases)
                if (Localizable::text(QLatin1String(c.key)) == QString::fromUtf8(c.text))
                    ++found;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(found, 8);
}

TEST(LocalizableTest, BundledTablesHaveTheSharedKeys)
{
    EXPECT_EQ(Localizable::text("warm_alert"), "温馨提示");
    EXPECT_EQ(Localizable::text("ok"), "确定");
    EXPECT_EQ(Localizable::text("no_such_key"), "no_such_key");
    EXPECT_EQ(Localizable::text("no_such_key", QString()), "");
    for (const auto& theme : ThemeTable::themes())
        EXPECT_NE(Localizable::text(theme.titleKey), theme.titleKey) << theme.titleKey.toStdString();
}

} // namespace
