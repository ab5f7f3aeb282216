// The layout check every screenshot runs: each fault a user would see is found and named, and
// what is sound on a phone screen (a row scrolled half out, a label wider than its short text, a
// picture behind a text) is not.
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Window.h"
#include "ui/AppFont.h"
#include "ui/ImageLibrary.h"

#include "support/LayoutCheck.h"

#include <QLabel>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

QLabel* labelOn(QWidget* parent, const QString& name, const QString& text, const QRect& frame, int pixels = 16)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(AppFont::font(pixels));
    label->setGeometry(frame);
    return label;
}

QImage solid(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkCyan);
    return image;
}

TEST(LayoutCheckTest, NamesEachFaultAUserWouldSee)
{
    struct Case {
        const char* what;
        std::function<void(QWidget* screen)> build;
        QString fault;  // a part of the one fault expected; empty: none
    };
    const QList<Case> cases{
        {"a sound screen", [](QWidget* s) { labelOn(s, "title", "体重", QRect(10, 10, 100, 30)); }, QString()},
        {"a short text in a label wider than the screen",
         [](QWidget* s) { labelOn(s, "line", "的用户", QRect(35, 10, 320, 30)); }, QString()},
        {"a percentage too wide for its 80 points",
         [](QWidget* s) {
             labelOn(s, "rankingLabel", "50.0%", QRect(150, 10, 80, 50), 40)->setAlignment(Qt::AlignCenter);
         },
         "QLabel \"rankingLabel\" showing \"50.0%\" its text"},
        {"a text too tall for its label",
         [](QWidget* s) { labelOn(s, "tall", "体重", QRect(10, 10, 100, 10), 30); }, "\"tall\" showing \"体重\" its text"},
        {"wrapped lines past the label's bottom",
         [](QWidget* s) {
             QLabel* l = labelOn(s, "answer", QString(60, QChar(0x7B54)), QRect(10, 10, 300, 40), 14);
             l->setWordWrap(true);
             l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
         },
         "\"answer\""},
        {"a button title wider than the button",
         [](QWidget* s) {
             auto* b = new Button(s);
             b->setObjectName("forgetBtn");
             b->setTitle("忘记密码？忘记密码？");
             b->setTitleFont(AppFont::font(15));
             b->setGeometry(200, 10, 100, 30);
         },
         "Button \"forgetBtn\""},
        {"a picture cut by its parent's edge",
         [](QWidget* s) {
             auto* card = new QWidget(s);
             card->setObjectName("card");
             card->setGeometry(10, 10, 100, 100);
             auto* icon = new ImageView(solid(QSize(40, 40)), card);
             icon->setObjectName("icon");
             icon->setGeometry(80, 10, 40, 40);
         },
         "ImageView \"icon\" (in QWidget \"card\") is cut off by QWidget \"card\""},
        {"a text cut by the screen's edge",
         [](QWidget* s) { labelOn(s, "edge", "目标日期：2027-12-14", QRect(250, 10, 200, 30)); },
         "\"edge\" showing \"目标日期：2027-12-14\" is cut off by"},
        {"the generic placeholder picture",
         [](QWidget* s) {
             auto* v = new ImageView(ImageLibrary::placeholder(), s);
             v->setObjectName("headImage");
             v->setGeometry(10, 10, 60, 60);
         },
         "ImageView \"headImage\" shows the generic placeholder picture"},
        {"a text key in an alert's place",
         [](QWidget* s) { labelOn(s, "message", "DetectionViewController_doSaveData", QRect(0, 10, 320, 30), 12); },
         "shows the text key \"DetectionViewController_doSaveData\""},
        {"a radical standing for a character",
         [](QWidget* s) { labelOn(s, "hint", QString::fromUtf8("找不到主\u2F08"), QRect(10, 10, 200, 30)); },
         "shows the radical U+2F08"},
        {"two texts drawn over each other",
         [](QWidget* s) {
             labelOn(s, "down", "您的身体成分超过了", QRect(35, 10, 320, 30), 18);
             labelOn(s, "figure", "50%", QRect(150, 5, 80, 40), 30)->setAlignment(Qt::AlignCenter);
         },
         "QLabel \"down\" showing \"您的身体成分超过了\" is drawn over the text of QLabel \"figure\""},
        {"a small picture over part of a text",
         [](QWidget* s) {
             labelOn(s, "name", "脂肪率", QRect(10, 10, 60, 30), 14);
             auto* arrow = new ImageView(solid(QSize(7, 10)), s);
             arrow->setObjectName("arrow");
             arrow->setGeometry(42, 20, 7, 10);
         },
         "QLabel \"name\" showing \"脂肪率\" is partly covered by the picture of ImageView \"arrow\""},
        {"a text on its background picture",
         [](QWidget* s) {
             auto* back = new ImageView(solid(QSize(300, 60)), s);
             back->setGeometry(10, 10, 300, 60);
             labelOn(s, "onPicture", "宝宝模式", QRect(20, 20, 200, 30));
         },
         QString()},
        {"a row scrolled half out of its list",
         [](QWidget* s) {
             auto* list = new ScrollView(s);
             list->setGeometry(0, 0, 320, 200);
             list->contentView()->resize(320, 600);
             list->setContentSize(QSize(320, 600));
             labelOn(list->contentView(), "row", "称重提醒", QRect(10, 0, 200, 44));
             list->setContentOffset(QPointF(0, 20));
         },
         QString()},
    };
    for (const Case& c : cases) {
        QWidget screen;
        screen.resize(320, 200);
        c.build(&screen);
        const QStringList faults = TestUi::LayoutCheck(&screen).faults();
        if (c.fault.isEmpty()) {
            EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.join(QStringLiteral("\n")).toStdString();
            continue;
        }
        ASSERT_EQ(faults.size(), 1) << c.what << ": " << faults.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(faults.first().contains(c.fault)) << c.what << ": " << faults.first().toStdString();
    }
}

TEST(LayoutCheckTest, AWidgetUnderTheNavigationBarIsNamed)
{
    auto* screen = new ViewController;
    NavigationController stack(screen);
    stack.resize(320, 568);
    stack.show();
    // Put where the bar lies: the frame a slide-in left behind.
    screen->setGeometry(0, 0, 320, 568);
    screen->setObjectName("forgetPasswordScreen");
    labelOn(screen, "phoneRow", "手机号", QRect(20, 30, 200, 30))->show();
    const QStringList faults = TestUi::LayoutCheck(&stack).faults();
    ASSERT_EQ(faults.size(), 1) << faults.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(faults.first().contains(QStringLiteral("\"phoneRow\" showing \"手机号\" (in ViewController \"forgetPasswordScreen\")")))
        << faults.first().toStdString();
    EXPECT_TRUE(faults.first().contains(QStringLiteral("lies under the navigation bar"))) << faults.first().toStdString();

    screen->setGeometry(0, 64, 320, 504);
    EXPECT_TRUE(TestUi::LayoutCheck(&stack).faults().isEmpty());
}

// A window made before a test picks the small screen is shown at the small screen's height, and
// a picture of the small screen taken in a taller window fails.
TEST(LayoutCheckTest, ASmallScreenPictureNeedsAWindowOfThatHeight)
{
    Window window;
    ScreenProfile::setHeight(480);
    EXPECT_NONFATAL_FAILURE(TestUi::expectSoundLayout(&window, QStringLiteral("made_early_480")),
                            "the window is 568 high while the screen under test is 480");
    window.show();
    EXPECT_EQ(window.height(), 480);
    TestUi::expectSoundLayout(&window, QStringLiteral("shown_480"));

    ScreenProfile::setHeight(568);
    window.hide();
    window.show();
    EXPECT_EQ(window.height(), 568);
    EXPECT_NONFATAL_FAILURE(TestUi::expectSoundLayout(&window, QStringLiteral("named_wrong_480")),
                            "a picture of the small screen taken at 568");
}

} // namespace
