#include "ui/Localizable.h"

#include "support/QtPrinters.h"
#include "support/SourceTree.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The text keys a source file hands to the texts table: literals given to Localizable::text, to
// the file's own helpers that return it, and every literal shaped like a screen's own key
// ("DetectionViewController_doSaveData"), wherever it stands (tables of keys included).
QSet<QString> textKeysUsedIn(const QString& source)
{
    QStringList helpers{QStringLiteral("Localizable::text"), QStringLiteral("AccountTexts::text"),
                        QStringLiteral("AccountTexts::secondsText")};
    static const QRegularExpression helper(QStringLiteral(
        R"((\w+)\s*(?:\(\s*const\s+(?:char\s*\*|QString\s*&|QLatin1String)\s*\w+\s*\)\s*(?:const\s*)?|=\s*\[\]\s*\(\s*const\s+char\s*\*\s*\w+\s*\)\s*)\{\s*return\s+(?:Localizable|AccountTexts)::text\()"));
    for (auto it = helper.globalMatch(source); it.hasNext();)
        helpers << it.next().captured(1);

    QSet<QString> keys;
    const QString wrapped = QStringLiteral(R"re(\s*\(\s*(?:(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8)\s*\(\s*)?"([^"\\]+)")re");
    for (const QString& name : std::as_const(helpers)) {
        const QString prefix = name.contains(u':') ? QRegularExpression::escape(name)
                                                   : QStringLiteral(R"((?<![\w:.>]))") + name;
        const QRegularExpression call(prefix + wrapped);
        for (auto it = call.globalMatch(source); it.hasNext();)
            keys << it.next().captured(1);
    }
    static const QRegularExpression screenKey(QStringLiteral(
        R"re("([A-Z][A-Za-z0-9]*(?:ViewController|View|Controller|Cell|Alert|Tool|Help|Helper|Manager)_[A-Za-z0-9_]+)")re"));
    for (auto it = screenKey.globalMatch(source); it.hasNext();)
        keys << it.next().captured(1);
    return keys;
}

TEST(TextKeysTest, TheScanFindsKeysHowEverTheCodeAsksForThem)
{
    const QString source = QStringLiteral(R"(
        QString text(const char* key)
        {
            return Localizable::text(QString::fromLatin1(key));
        }
        auto word = [](const char* k) { return Localizable::text(QLatin1String(k)); };
        void f() {
            text("warm_alert");
            word("cancel");
            Localizable::text(QStringLiteral("ok"));
            AccountTexts::secondsText("Register_seconds", 60);
            label->text();
            other.text("not_a_key");
            const char* headers[] = {"DetectionViewController_standandWeight"};
            QStringLiteral("Default_HaveAllMeasurement");
        }
    )");
    EXPECT_EQ(textKeysUsedIn(source),
              (QSet<QString>{"warm_alert", "cancel", "ok", "Register_seconds", "DetectionViewController_standandWeight"}));
}

TEST(TextKeysTest, EveryTextKeyTheCodeUsesHasAText)
{
    // A table may give a key an empty text on purpose; only a key it lacks is reported.
    const QString kNoText = QStringLiteral("\u0001no text");
    const QStringList files = SourceTree::appSources();
    ASSERT_GT(files.size(), 100) << "the source tree is at " << SourceTree::root().toStdString();
    int found = 0;
    QStringList missing;
    for (const QString& file : files) {
        const QSet<QString> keys = textKeysUsedIn(SourceTree::read(file));
        found += int(keys.size());
        for (const QString& key : keys)
            if (Localizable::text(key, kNoText) == kNoText)
                missing << file + QStringLiteral(": ") + key;
    }
    EXPECT_GT(found, 300) << "the scan still sees the keys";
    missing.sort();
    EXPECT_EQ(missing, QStringList()) << "these keys would show as raw text";
}

} // namespace
