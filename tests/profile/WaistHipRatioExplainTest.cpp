#include "ProfileScreenFixture.h"

#include "measure/ManualEntryViewController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/ScrollView.h"
#include "profile/WaistHipRatioExplainViewController.h"

#include "support/QtPrinters.h"

#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>

namespace {

class WaistHipRatioExplainTest : public ProfileScreenFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(WaistHipRatioExplainTest, EveryParagraphShowsWholeAndTheUserScrollsToTheLastPicture)
{
    openWindow(GetParam());
    auto* page = new WaistHipRatioExplainViewController;
    push(page);

    ScrollView* scroll = page->scrollView();
    EXPECT_EQ(scroll->geometry(), QRect(0, 0, 320, GetParam() == 568 ? 504 : 416));
    EXPECT_EQ(page->title(), QString());

    // Every text fits its frame with this font, and nothing lies over what comes next.
    QList<QWidget*> items;
    QStringList texts;
    for (QLabel* label : scroll->contentView()->findChildren<QLabel*>()) {
        const QSize needed = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                               : label->sizeHint();
        const QString shown = QTextDocumentFragment::fromHtml(label->text()).toPlainText().trimmed();
        EXPECT_LE(needed.height(), label->height()) << "cut at the bottom: " << shown.left(12).toStdString();
        EXPECT_LE(needed.width(), label->width()) << shown.toStdString();
        EXPECT_EQ(label->width(), 280);
        items << label;
        texts << shown;
    }
    EXPECT_EQ(items.size(), 8) << "four headings and four paragraphs";
    EXPECT_TRUE(texts.contains(QStringLiteral("为何要测量腰围和臀围？")));
    const auto pictures = scroll->contentView()->findChildren<ImageView*>();
    EXPECT_EQ(pictures.size(), 3);
    for (ImageView* picture : pictures)
        items << picture;
    std::sort(items.begin(), items.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    for (int i = 1; i < items.size(); ++i) {
        if (items[i]->y() != items[i - 1]->y()) {
            EXPECT_GE(items[i]->y(), items[i - 1]->geometry().bottom() + 1) << "item " << i << " overlaps the one above";
        }
    }
    auto* hip = TestUi::find<ImageView>(page, "hipPicture");
    ASSERT_TRUE(hip);
    EXPECT_EQ(items.last(), hip) << "the hip picture comes last";
    EXPECT_EQ(scroll->contentSize(), QSize(320, hip->geometry().bottom() + 1 + 16)) << "16 points below it";
    EXPECT_GE(scroll->contentSize().height(), WaistHipRatioExplainViewController::contentHeight);
    TestUi::saveScreenshot(window.get(), QStringLiteral("profile_waist_hip_explain_%1").arg(GetParam()));

    // The user drags page after page until the last picture is in view.
    for (int i = 0; i < 6 && scroll->contentOffset().y() < scroll->maximumContentOffset().y(); ++i) {
        TestUi::drag(scroll, QPoint(160, 380), QPoint(160, 40), 10, 16);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scroll->isDecelerating(); }, 5000));
    }
    EXPECT_EQ(scroll->contentOffset().y(), scroll->maximumContentOffset().y());
    EXPECT_TRUE(scroll->rect().contains(QRect(hip->mapTo(scroll, QPoint()), hip->size())));
    TestUi::saveScreenshot(window.get(), QStringLiteral("profile_waist_hip_explain_end_%1").arg(GetParam()));

    page->back();
    TestUi::settle();
    EXPECT_EQ(navigation->topViewController(), below.data());
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, WaistHipRatioExplainTest, ::testing::Values(568, 480));

} // namespace
