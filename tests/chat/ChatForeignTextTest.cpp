// A partner's messages are shown as the characters he typed: a picture tag naming a file on this
// machine, a link, an escaped entity, a long tagged text and right-to-left words each show as
// typed in their bubbles, and nothing they name is read.
#include "ChatFixture.h"

#include "platform/foundation/Clock.h"
#include "platform/sdk/ChatClientService.h"

#include "support/ForeignText.h"
#include "support/LayoutCheck.h"
#include "support/Ui.h"

#include <QTest>

namespace {

class ChatForeignTextTest : public ChatFixture
{
};

} // namespace

TEST_F(ChatForeignTextTest, APartnersMessagesShowTheirCharactersAndReadNoFile)
{
    ForeignText::WatchedPicture picture;
    const QList<ForeignText::Sample> samples = ForeignText::samples(picture.path(), 2000);
    QStringList texts;
    const QDateTime start = Clock::now().addSecs(-3600);
    for (int i = 0; i < samples.size(); ++i) {
        partnerSends(samples.at(i).text, start.addSecs(i * 10));
        texts.append(samples.at(i).text);
    }
    QTRY_COMPARE_WITH_TIMEOUT(ChatClient::sharedClient()->messageStore()->messageCount(QStringLiteral("bob"), false),
                              samples.size(), 10000);
    Clock::reset();
    open();
    settleRows();
    ASSERT_EQ(messageRows(), samples.size());

    const TestUi::OthersWrote cutShortMayBe(texts);
    QStringList shown;
    for (int row = 0; row < chat->dataSource().size(); ++row) {
        QWidget* cell = cellOfRow(row);
        ASSERT_TRUE(cell);
        window.grab();
        shown += ForeignText::shownTexts(cell);
        EXPECT_FALSE(picture.wasRead()) << "row " << row;
    }
    TestUi::saveScreenshot(&window, QStringLiteral("chat_foreign_text"));
    for (const ForeignText::Sample& sample : samples)
        EXPECT_TRUE(ForeignText::showsText(shown, sample.text)) << sample.name << "\n" << shown.join(u'\n').toStdString();
}
