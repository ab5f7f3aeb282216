#include "community/rules/Circle.h"
#include "community/rules/HealthExpert.h"
#include "community/rules/User.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/AnalysisChoiceButton.h"
#include "ui/ArticleTitleButton.h"
#include "ui/HeadPortraitView.h"
#include "ui/ImageLibrary.h"
#include "ui/RequestFailView.h"

#include "support/DownloadTestHelpers.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using DownloadTestHelpers::pngOf;
using DownloadTestHelpers::waitUntil;

struct SizeCase {
    int type;
    int head;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << "type " << c.type; }

class HeadPortraitSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(HeadPortraitSizeTest, ViewIsNinePointsLargerThanTheHead)
{
    HeadPortraitView view(QRectF(10, 20, 100, 100));
    view.setHeadPortraitType(GetParam().type);
    const int s = GetParam().head;
    EXPECT_EQ(view.geometry(), QRect(10, 20, s + 9, s + 9));
    EXPECT_EQ(view.headPortrait()->geometry(), QRect(0, 0, s, s));
    EXPECT_EQ(view.headPortrait()->cornerRadius(), s * 0.5);
    EXPECT_TRUE(view.headPortrait()->masksToBounds());
    const QPointF iconCentre = QRectF(view.categoryIcon()->geometry()).center();
    EXPECT_NEAR(iconCentre.x(), 0.85 * s, 0.5);
    EXPECT_NEAR(iconCentre.y(), 0.85 * s, 0.5);
    EXPECT_EQ(view.categoryIcon()->size(), QSize(18, 18));
}

INSTANTIATE_TEST_SUITE_P(Types, HeadPortraitSizeTest,
                         ::testing::Values(SizeCase{0, 40}, SizeCase{1, 55}, SizeCase{2, 65}, SizeCase{3, 75},
                                           SizeCase{7, 0}));

TEST(HeadPortraitViewTest, GenderDefaultStaysWithoutAnAvatar)
{
    HeadPortraitView view(QRectF(0, 0, 49, 49));
    view.setHeadPortraitType(0);
    User woman;
    woman.setGender(0);
    view.setUser(woman);
    TestUi::settle();
    EXPECT_EQ(view.headPortrait()->image(), ImageLibrary::imageNamed("common_headPortrait_female"));
    EXPECT_TRUE(view.categoryIcon()->image().isNull());
    ASSERT_TRUE(view.user().has_value());

    User man;
    man.setGender(2);
    view.setUser(man);
    EXPECT_EQ(view.headPortrait()->image(), ImageLibrary::imageNamed("common_headPortrait_male"));
}

TEST(HeadPortraitViewTest, DownloadsAvatarAndCategoryIcon)
{
    TestHttpServer server;
    server.on("GET", "/avatars/王 小明.png", ScriptedReply::raw(200, "image/png", pngOf(Qt::darkCyan, 80)));
    server.on("GET", "/icons/vip.png", ScriptedReply::raw(200, "image/png", pngOf(Qt::yellow, 36)));

    HeadPortraitView view(QRectF(0, 0, 64, 64));
    view.setHeadPortraitType(1);
    User user(QVariantMap{{"user_id", 7}, {"gender", 1}, {"avatar", server.url("/avatars/王 小明.png")},
                          {"category_ico", server.url("/icons/vip.png")}});
    view.setUser(user);
    EXPECT_EQ(view.headPortrait()->image(), ImageLibrary::imageNamed("common_headPortrait_male")) << "until it loads";

    ASSERT_TRUE(waitUntil([&] { return view.headPortrait()->image().pixelColor(1, 1) == QColor(Qt::darkCyan); }));
    ASSERT_TRUE(waitUntil([&] { return !view.categoryIcon()->image().isNull(); }));
    EXPECT_EQ(view.categoryIcon()->image().pixelColor(1, 1), QColor(Qt::yellow));
    bool askedForAvatar = false;
    for (const RecordedRequest& request : server.requests())
        askedForAvatar |= request.path == QStringLiteral("/avatars/王 小明.png");
    EXPECT_TRUE(askedForAvatar) << "the blank and the name travel escaped";
}

TEST(HeadPortraitViewTest, UnreachableAvatarKeepsThePlaceholder)
{
    TestHttpServer server;  // nothing scripted: 404
    HeadPortraitView view(QRectF(0, 0, 74, 74));
    view.setHeadPortraitType(2);
    HealthExpert expert;
    expert.setAvatar(server.url("/gone.png"));
    view.setHealthExpert(expert);
    ASSERT_TRUE(server.waitForRequests(1));
    TestUi::settle();
    EXPECT_EQ(view.headPortrait()->image(), ImageLibrary::imageNamed("zazAzozuv_common_headPortrait_default_40.png"));

    Circle circle;
    view.setCircle(circle);
    TestUi::settle();
    EXPECT_EQ(view.headPortrait()->image(), ImageLibrary::imageNamed("common_load_Default.png"));
}

// Colours as a picture shows them after scaling: each channel within a small margin.
bool looksLike(const QColor& seen, const QColor& expected, int margin = 40)
{
    return qAbs(seen.red() - expected.red()) <= margin && qAbs(seen.green() - expected.green()) <= margin
           && qAbs(seen.blue() - expected.blue()) <= margin;
}

// The bounding box of the dark (text) pixels inside `area` of the picture.
QRect inkBox(const QImage& picture, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 70)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(HeadPortraitViewTest, DrawsARoundHeadWithTheCategoryIconOnItsRim)
{
    QWidget panel;
    panel.resize(320, 100);
    panel.setStyleSheet("background: white");
    // Types 0 and 1 show the default heads; 2 and 3 a square photo, which must come out round.
    QImage photo(120, 120, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QList<HeadPortraitView*> views;
    int x = 10;
    for (int type = 0; type < 4; ++type) {
        auto* view = new HeadPortraitView(QRectF(x, 5, 0, 0), &panel);
        view->setHeadPortraitType(type);
        User user;
        user.setGender(type % 2);
        view->setUser(user);
        if (type >= 2)
            view->headPortrait()->setImage(photo);
        view->categoryIcon()->setImage(ImageLibrary::imageNamed("individuation_violet.png"));
        views << view;
        x += HeadPortraitView::headSizeForType(type) + 20;
    }
    panel.show();
    TestUi::settle();
    const QImage shot = panel.grab().toImage();
    TestUi::saveScreenshot(&panel, "head_portrait_view");

    const QImage icon = ImageLibrary::imageNamed("individuation_violet.png").scaled(18, 18);
    for (HeadPortraitView* view : views) {
        SCOPED_TRACE(view->headPortraitType());
        const int s = HeadPortraitView::headSizeForType(view->headPortraitType());
        const QImage head = view->headPortrait()->image().scaled(s, s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const auto seenAt = [&](qreal fx, qreal fy) {
            return shot.pixelColor(view->pos() + QPoint(qRound(fx * s), qRound(fy * s)));
        };
        EXPECT_TRUE(looksLike(seenAt(0.5, 0.3), head.pixelColor(s / 2, qRound(0.3 * s)))) << "the face";
        EXPECT_TRUE(looksLike(seenAt(0.07, 0.07), Qt::white)) << "a round head: its square's corner is the panel";
        EXPECT_TRUE(looksLike(seenAt(0.93, 0.07), Qt::white));
        const QPoint iconDisc = view->pos() + view->categoryIcon()->geometry().topLeft() + QPoint(4, 9);
        EXPECT_TRUE(looksLike(shot.pixelColor(iconDisc), icon.pixelColor(4, 9))) << "the icon lies over the head";
        EXPECT_TRUE(view->categoryIcon()->geometry().contains(QPoint(qRound(0.85 * s), qRound(0.85 * s))));
    }
}

class ReloadRecorder : public RequestFailViewDelegate
{
public:
    void requestAgain() override { ++requests; }
    int requests = 0;
};

struct PanelCase {
    int screen;
    int height;
    int labelTop;
    int pictureTop;
    int buttonTop;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.screen << " high"; }

class RequestFailViewTest : public ::testing::TestWithParam<PanelCase>
{
};

TEST_P(RequestFailViewTest, CoversThePageWhateverFrameItIsGiven)
{
    ScreenProfile::setHeight(GetParam().screen);
    RequestFailView view(QRectF(50, 50, 10, 10));
    EXPECT_EQ(view.geometry(), QRect(0, 0, 320, GetParam().height));
    auto* label = TestUi::find<QLabel>(&view, "requestFailMessage");
    auto* picture = TestUi::find<ImageView>(&view, "requestFailImage");
    auto* reload = TestUi::find<Button>(&view, "requestFailReload");
    ASSERT_TRUE(label && picture && reload);
    EXPECT_EQ(label->geometry(), QRect(0, GetParam().labelTop, 320, 90));
    EXPECT_EQ(label->text(), "咦？网络出错了，请检查网络连接");
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(picture->geometry().top(), GetParam().pictureTop);
    EXPECT_NEAR(picture->geometry().left(), 122.5, 0.5);
    EXPECT_EQ(picture->size(), QSize(75, 76));
    EXPECT_EQ(reload->geometry().top(), GetParam().buttonTop);
    EXPECT_EQ(reload->size(), QSize(133, 38));
    EXPECT_EQ(reload->title(), "重新加载");
    EXPECT_EQ(reload->titleColor(), QColor(77, 77, 77));
    EXPECT_EQ(reload->borderColor(), QColor(223, 223, 223));
    ScreenProfile::setHeight(568);
}

INSTANTIATE_TEST_SUITE_P(Screens, RequestFailViewTest,
                         ::testing::Values(PanelCase{480, 416, 163, 87, 253}, PanelCase{568, 504, 207, 131, 297}));

TEST(RequestFailViewTest, ReloadAsksTheDelegateIfThereIsOne)
{
    RequestFailView view;
    view.setStyleSheet("RequestFailView { background: rgb(250, 250, 250) }");
    view.setAttribute(Qt::WA_StyledBackground);
    view.show();
    auto* reload = TestUi::find<Button>(&view, "requestFailReload");
    TestUi::tap(reload);  // no delegate: nothing
    ReloadRecorder recorder;
    view.setRequestFailViewDelegate(&recorder);
    TestUi::tap(reload);
    EXPECT_EQ(recorder.requests, 1);
    TestUi::saveScreenshot(&view, "request_fail_view");
}

TEST(ChoiceButtonTest, PictureAboveTitleAndNoHighlight)
{
    AnalysisChoiceButton button;
    button.resize(80, 50);
    EXPECT_EQ(button.imageRectForContentRect(QRectF(0, 0, 80, 50)), QRectF(0, 9, 80, 30));
    EXPECT_EQ(button.titleRectForContentRect(QRectF(0, 0, 80, 50)), QRectF(0, 28, 80, 20));
    EXPECT_EQ(button.titleFont().pixelSize(), 13);
    EXPECT_EQ(button.titleColor(), QColor(Qt::black));
    button.setHighlighted(true);
    EXPECT_FALSE(button.isHighlighted());
}

TEST(ChoiceButtonTest, ArticleButtonTitleBesideThePicture)
{
    ArticleTitleButton button(QRectF(10, 10, 300, 60));
    EXPECT_EQ(button.articleImage()->geometry(), QRect(0, 0, 51, 60));
    const QRectF title = button.titleRectForContentRect(QRectF(0, 0, 300, 60));
    EXPECT_DOUBLE_EQ(title.left(), 56);
    EXPECT_DOUBLE_EQ(title.width(), 244);
    EXPECT_EQ(button.titleNumberOfLines(), 0);
    EXPECT_EQ(button.borderWidth(), 1.0);
    button.setHighlighted(true);
    EXPECT_FALSE(button.isHighlighted());
}

TEST(ChoiceButtonTest, TabsShowTheirPictureOverTheTitleAndArticlesTheTitleBesideThePicture)
{
    QWidget panel;
    panel.resize(320, 130);
    panel.setStyleSheet("background: white");
    const QStringList titles = {"体重", "体脂率", "BMI", "肌肉"};
    const QStringList pictures = {"individuation_skyBlue.png", "individuation_charmingRed.png",
                                  "individuation_emeraldGreen.png", "individuation_violet.png"};
    for (int i = 0; i < 4; ++i) {
        auto* tab = new AnalysisChoiceButton(&panel);
        tab->setGeometry(i * 80, 0, 80, 50);
        tab->setTitle(titles.at(i));
        tab->setImage(ImageLibrary::imageNamed(pictures.at(i)));
    }
    auto* article = new ArticleTitleButton(QRectF(10, 60, 300, 60), &panel);
    article->setTitle(QStringLiteral("科学减重：每天称一次，记录身体的变化，坚持二十一天养成好习惯"));
    article->articleImage()->setImage(ImageLibrary::imageNamed("common_load_Default.png"));
    panel.show();
    TestUi::settle();
    const QImage shot = panel.grab().toImage();
    TestUi::saveScreenshot(&panel, "choice_buttons");

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(titles.at(i).toStdString());
        // The picture, fitted into the 30-point-high band from y 9, centred in the tab.
        const QImage picture = ImageLibrary::imageNamed(pictures.at(i)).scaled(30, 30);
        EXPECT_TRUE(looksLike(shot.pixelColor(i * 80 + 25 + 5, 24), picture.pixelColor(5, 15)));
        // The title's black strokes: under the picture's middle, centred in the tab.
        const QRect title = inkBox(shot, QRect(i * 80, 0, 80, 50));
        ASSERT_FALSE(title.isEmpty());
        EXPECT_GT(title.top(), 28);
        EXPECT_LE(title.bottom(), 48);
        EXPECT_NEAR(title.center().x(), i * 80 + 40, 3);
    }

    // The article's title wraps into two lines right of its picture and inside its frame.
    const QRect text = inkBox(shot, QRect(11, 61, 298, 58));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.left(), 10 + 56);
    EXPECT_LT(text.right(), 310);
    EXPECT_GT(text.height(), 20) << "two lines";
    EXPECT_FALSE(looksLike(shot.pixelColor(35, 90), Qt::white, 10)) << "the article picture";
    EXPECT_TRUE(looksLike(shot.pixelColor(10, 90), QColor(223, 223, 223), 20)) << "the frame";
}

} // namespace
