// The user agreement page.
#include "AccountScreenFixture.h"

#include "account/TelvoriaProtocolViewController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"

#include "support/Finger.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTextEdit>

namespace {

class TelvoriaProtocolTest : public AccountScreenTest
{
};

TEST_F(TelvoriaProtocolTest, ReadOnlyTextThatScrollsWithoutIndicators)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        auto* page = new TelvoriaProtocolViewController;
        showInStack(page);
        QTextEdit* text = page->textView();
        EXPECT_EQ(page->title(), "Telvoria协议");
        EXPECT_EQ(text->geometry(), QRect(0, 0, 320, height == 568 ? 504 : 416));
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_EQ(text->textInteractionFlags(), Qt::NoTextInteraction) << "nothing can be selected";
        EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_GT(text->document()->size().height(), text->height()) << "the text is longer than the page";
    }
    ScreenProfile::setHeight(568);
}

TEST_F(TelvoriaProtocolTest, AFingerScrollsTheStatement)
{
    auto* page = new TelvoriaProtocolViewController;
    showInStack(page);
    QTextEdit* text = page->textView();
    QScrollBar* position = text->verticalScrollBar();
    Finger::dragOverTime(text, QPoint(160, 400), QPoint(160, 100), 6, 30, 200);
    EXPECT_TRUE(waitUntil([&] { return position->value() >= 280; })) << "it moved " << position->value();
    EXPECT_FALSE(text->textCursor().hasSelection());

    Finger::dragOverTime(text, QPoint(160, 100), QPoint(160, 300), 6, 30, 200);
    EXPECT_TRUE(waitUntil([&] { return position->value() <= position->minimum() + 100; })) << "and back";
}

TEST_F(TelvoriaProtocolTest, StatementFollowsTheAgreedStructure)
{
    const QString statement = TelvoriaProtocolViewController::protocolText();
    for (const char* heading : {"１、如何收集数据。我们所收集的信息分为两类", "２、个人信息的使用", "３、个人信息的共享和披露",
                                "４、用户权利", "５、信息安全", "６、免责", "7、 本隐私权声明的修改及解释"})
        EXPECT_TRUE(statement.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_EQ(statement.count("智能人体秤"), 3);
    EXPECT_EQ(statement.count("Quenvar"), 7);
    EXPECT_EQ(statement.count("Quenvar健康科技有限公司"), 2);
    EXPECT_EQ(statement.count("•"), 2);
}

TEST_F(TelvoriaProtocolTest, BackClosesThePresentedStack)
{
    auto* form = new QuenvarBaseViewController;
    showInStack(form);
    QPointer<QuenvarBaseUINavigationController> presented =
        new QuenvarBaseUINavigationController(new TelvoriaProtocolViewController);
    form->presentViewController(presented, false);
    TestUi::settle();
    ASSERT_EQ(form->presentedViewController(), presented.data());
    auto* page = static_cast<TelvoriaProtocolViewController*>(presented->topViewController());

    auto* back = qobject_cast<QAbstractButton*>(page->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_NE(back, nullptr);
    TestUi::tap(back);
    EXPECT_TRUE(waitUntil([&] { return presented.isNull(); }));
    EXPECT_EQ(window->topViewController(), navigation);
}

} // namespace
