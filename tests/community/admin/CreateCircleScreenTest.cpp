#include "CircleAdminFixture.h"

#include "community/admin/CreateMyCircleViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "platform/kit/Transition.h"
#include "store/DBCircle.h"
#include "ui/HeadImageCropper.h"

#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString kCreateEndpoint = QStringLiteral("healths/user_club_create.json");
const QString kTokenEndpoint = QStringLiteral("files/uptoken.json");

QVariantMap createdCircle()
{
    return {{"club_id", 8801}, {"club_name", "跑团"}, {"description", "一起跑"}, {"club_purview", 1}, {"avatar", ""}};
}

QImage photo(const QColor& colour)
{
    QImage image(640, 640, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class CreateCircleScreenTest : public CircleAdminFixture
{
protected:
    CreateMyCircleViewController* showPage()
    {
        auto* page = new CreateMyCircleViewController;
        pushOnOpener(page);
        return page;
    }

    void fillForm(CreateMyCircleViewController* page, const QString& name = QStringLiteral("跑团"),
                  const QString& slogan = QStringLiteral("一起跑"))
    {
        TestUi::type(page->nameField(), name);
        ASSERT_TRUE(TestUi::tap(page->explainTextView()));
        TestUi::type(page->explainTextView(), slogan);
    }

    // Chooses a picture through the sheet, the album and the cropper; the cropper is handed back
    // before it confirms.
    HeadImageCropper* pickPicture(const std::function<void()>& openSheet, int albumButton, const QColor& colour)
    {
        openSheet();
        EXPECT_TRUE(TestUi::answerAlert(albumButton));
        ImagePickerController* picker = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (picker = qobject_cast<ImagePickerController*>(window->topViewController())); }));
        if (!picker)
            return nullptr;
        picker->pick(photo(colour));
        HeadImageCropper* cropper = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (cropper = qobject_cast<HeadImageCropper*>(window->topViewController())); }));
        return cropper;
    }

    void confirm(HeadImageCropper* cropper)
    {
        ASSERT_NE(cropper, nullptr);
        cropper->confirm();
        ASSERT_TRUE(waitUntil([&] { return qobject_cast<HeadImageCropper*>(window->topViewController()) == nullptr; }));
        TestUi::settle();
    }

    void submit(CreateMyCircleViewController* page)
    {
        page->backScrollView()->setContentOffset(QPointF(0, page->backScrollView()->maximumContentOffset().y()));
        TestUi::settle();
        ASSERT_TRUE(TestUi::tap(page->createButton()));
    }
};

} // namespace

TEST_F(CreateCircleScreenTest, ChecksComeInOrderAndNothingIsSent)
{
    CreateMyCircleViewController* page = showPage();
    EXPECT_EQ(page->title(), "新建圈子");
    TestUi::saveScreenshot(window.get(), "create_circle");
    submit(page);
    EXPECT_EQ(TestUi::alertMessage(), "圈子名称不能为空！");
    TestUi::dismissAlerts();

    TestUi::type(page->nameField(), QStringLiteral("跑团"));
    submit(page);
    EXPECT_EQ(TestUi::alertMessage(), "圈子宣言不能为空！") << "the placeholder is no slogan";
    TestUi::dismissAlerts();

    ASSERT_TRUE(TestUi::tap(page->explainTextView()));
    EXPECT_TRUE(page->explainTextView()->text().isEmpty());
    submit(page);
    EXPECT_EQ(TestUi::alertMessage(), "圈子宣言不能为空！");
    TestUi::dismissAlerts();

    TestUi::type(page->explainTextView(), QStringLiteral("一起跑"));
    setReachable(false);
    submit(page);
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_EQ(page->requestFromServerCount(), 0);
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(CreateCircleScreenTest, PurviewFollowsTheSwitchAndTheLastModeTapped)
{
    struct Case
    {
        const char* name;
        std::function<void(CreateMyCircleViewController*)> act;
        QString purview;
    };
    const Case cases[] = {
        {"public, no mode tapped", [](CreateMyCircleViewController*) {}, "1"},
        {"by request", [](CreateMyCircleViewController* page) { TestUi::tap(page->applyJoinButton()); }, "2"},
        {"not public, whatever the mode",
         [](CreateMyCircleViewController* page) {
             TestUi::tap(page->applyJoinButton());
             TestUi::tap(page->openSwitch());
         },
         "4"},
        {"off and on again keeps the mode",
         [](CreateMyCircleViewController* page) {
             TestUi::tap(page->applyJoinButton());
             TestUi::tap(page->openSwitch());
             TestUi::tap(page->openSwitch());
             EXPECT_EQ(page->applyJoinButton()->backgroundColor().alpha(), 0) << "no button marked again";
         },
         "2"},
    };
    for (const Case& c : cases) {
        server = std::make_unique<TestHttpServer>();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
        window = std::make_unique<Window>();
        answer("POST", apiPath(kCreateEndpoint), createdCircle());
        CreateMyCircleViewController* page = showPage();
        fillForm(page);
        c.act(page);
        TestUi::settle();
        submit(page);
        ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 2; })) << c.name;
        const RecordedRequest sent = requestsTo(apiPath(kCreateEndpoint)).first();
        EXPECT_EQ(sent.field("club_purview"), c.purview) << c.name;
        EXPECT_FALSE(sent.isMultipart()) << c.name;
        EXPECT_FALSE(sent.hasField("avatar_have_flag")) << c.name;
        EXPECT_EQ(sent.field("back_images"), "") << c.name;
        EXPECT_TRUE(requestsTo(apiPath(kTokenEndpoint)).isEmpty()) << c.name;
    }
}

TEST_F(CreateCircleScreenTest, TheJoinModesEndBelowThePublicRowWhenTheSloganGrowsWhileTheySlideOut)
{
    const bool animated = Transition::animationsEnabled();
    Transition::setAnimationsEnabled(true);
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        useScreenHeight(height);
        CreateMyCircleViewController* page = showPage();
        // Typed at once: the slogan's row grows and the rows below it move while the modes slide out.
        fillForm(page, QStringLiteral("跑团"), QStringLiteral("晚上八点，操场见"));
        ASSERT_TRUE(waitUntil([] { return !Transition::isRunning(); }));
        TestUi::settle();
        const QWidget* modes = page->applyJoinButton()->parentWidget();
        const QWidget* publicRow = page->openSwitch()->parentWidget();
        EXPECT_EQ(modes->y(), publicRow->geometry().bottom() + 1);
        EXPECT_TRUE(TestUi::isTappable(page->applyJoinButton()));
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("create_circle_typed_while_sliding")
                                                           : QString("create_circle_typed_while_sliding_480"));
        navigation->popViewController(false);
        TestUi::settle();
    }
    Transition::setAnimationsEnabled(animated);
}

TEST_F(CreateCircleScreenTest, TheModeButtonTakesTheThemesTint)
{
    CreateMyCircleViewController* page = showPage();
    ASSERT_TRUE(TestUi::tap(page->freeJoinButton()));
    EXPECT_EQ(page->freeJoinButton()->backgroundColor().rgb(), QColor(155, 83, 156).rgb());
    EXPECT_EQ(page->applyJoinButton()->backgroundColor().alpha(), 0);
    ASSERT_TRUE(TestUi::tap(page->applyJoinButton()));
    EXPECT_EQ(page->freeJoinButton()->backgroundColor().alpha(), 0);
    EXPECT_EQ(page->joinMode(), CircleCreationRules::JoinMode::ByRequest);
}

TEST_F(CreateCircleScreenTest, SuccessStoresTheCircleOpensItsHomeAndEndsThePage)
{
    answer("POST", apiPath(kCreateEndpoint), createdCircle(), 300);
    CreateMyCircleViewController* page = showPage();
    fillForm(page);
    submit(page);
    page->createMyCircle();
    ASSERT_TRUE(waitUntil([&] { return topScreen() != page; }));
    EXPECT_EQ(requestsTo(apiPath(kCreateEndpoint)).size(), 1) << "two taps, one circle";
    const RecordedRequest sent = requestsTo(apiPath(kCreateEndpoint)).first();
    EXPECT_EQ(sent.field("user_id"), "1024");
    EXPECT_EQ(sent.field("club_name"), "跑团");
    EXPECT_EQ(sent.field("description"), "一起跑");
    EXPECT_EQ(topScreen()->objectName(), "CreatedCircleHomeViewController");
    EXPECT_EQ(topScreen()->property("circle").toMap().value("club_id").toString(), "8801");
    EXPECT_TRUE(DBCircle().checkClubRepeatabilityWithclubId(8801));

    navigation->popViewController(false);
    TestUi::settle();
    page->createMyCircle();
    TestUi::settle();
    EXPECT_EQ(requestsTo(apiPath(kCreateEndpoint)).size(), 1) << "a made circle is made once";
}

TEST_F(CreateCircleScreenTest, AHeadImageGoesAsJpegInAMultipartRequestUntilRemoved)
{
    answer("POST", apiPath(kCreateEndpoint), createdCircle());
    CreateMyCircleViewController* page = showPage();
    HeadImageCropper* cropper =
        pickPicture([&] { page->tapMyCircleHeadImageView(); }, 1, Qt::red);
    ASSERT_NE(cropper, nullptr);
    EXPECT_EQ(cropper->cropFrame(), QRectF(0, 124, 320, 320));
    confirm(cropper);
    ASSERT_TRUE(page->hasChooseHeadImage());
    QFile file(AppHome::documentFilePath(CreateMyCircleViewController::headImageFileName()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_TRUE(stored.startsWith("\xFF\xD8\xFF")) << "default.jpg holds JPEG bytes";

    fillForm(page);
    submit(page);
    ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 2; }));
    const RecordedRequest sent = requestsTo(apiPath(kCreateEndpoint)).first();
    ASSERT_TRUE(sent.isMultipart());
    bool hasAvatar = false;
    for (const RecordedPart& part : sent.parts)
        if (part.name == "avatar" && part.isFile())
            hasAvatar = part.content == stored;
    EXPECT_TRUE(hasAvatar);
    EXPECT_FALSE(sent.hasField("avatar_have_flag"));
}

TEST_F(CreateCircleScreenTest, ARemovedHeadImageSendsAPlainFormAndKeepsTheFile)
{
    answer("POST", apiPath(kCreateEndpoint), createdCircle());
    CreateMyCircleViewController* page = showPage();
    confirm(pickPicture([&] { page->tapMyCircleHeadImageView(); }, 1, Qt::red));
    ASSERT_TRUE(page->hasChooseHeadImage());
    page->tapMyCircleHeadImageView();
    ASSERT_TRUE(TestUi::answerAlert(2));
    EXPECT_FALSE(page->hasChooseHeadImage());
    EXPECT_TRUE(QFile::exists(AppHome::documentFilePath(CreateMyCircleViewController::headImageFileName())));
    fillForm(page);
    submit(page);
    ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 2; }));
    EXPECT_FALSE(requestsTo(apiPath(kCreateEndpoint)).first().isMultipart());
}

// The head picture's sheet offers 删除图片 only for a picture that is there; its 取消 then sits
// where 删除图片 sat and changes nothing.
TEST_F(CreateCircleScreenTest, TheHeadSheetOffersRemovalOnlyOfAPictureThatIsThere)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        useScreenHeight(height);
        CreateMyCircleViewController* page = showPage();
        const QString suffix = height == 568 ? QString() : QStringLiteral("_480");
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "headImageButton")));
        AlertView* sheet = AlertView::topAlert();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->buttonTitles(), QStringList({"拍照", "从相册中选取", "取消"}));
        TestUi::saveScreenshot(window.get(), "create_circle_head_sheet_empty" + suffix);
        ASSERT_TRUE(TestUi::tap(sheet->buttonAt(sheet->cancelButtonIndex())));
        TestUi::settle();
        EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
        EXPECT_EQ(window->topViewController(), navigation.data()) << "no picker opened";
        EXPECT_EQ(topScreen(), page);

        confirm(pickPicture([&] { TestUi::tap(TestUi::findWidget(page, "headImageButton")); }, 1, Qt::red));
        ASSERT_TRUE(page->hasChooseHeadImage());
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "headImageButton")));
        sheet = AlertView::topAlert();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->buttonTitles(), QStringList({"拍照", "从相册中选取", "删除图片", "取消"}));
        TestUi::saveScreenshot(window.get(), "create_circle_head_sheet_picture" + suffix);
        ASSERT_TRUE(TestUi::tap(sheet->buttonAt(2)));
        TestUi::settle();
        EXPECT_FALSE(page->hasChooseHeadImage());
        navigation->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(CreateCircleScreenTest, AHeadImageThatCannotBeWrittenIsNotSent)
{
    // A folder where the file should go: the write fails.
    ASSERT_TRUE(QDir().mkpath(AppHome::documentFilePath(CreateMyCircleViewController::headImageFileName())));
    CreateMyCircleViewController* page = showPage();
    confirm(pickPicture([&] { page->tapMyCircleHeadImageView(); }, 1, Qt::green));
    EXPECT_EQ(TestUi::alertMessage(), "保存图片失败，请重新选择！");
    EXPECT_FALSE(page->hasChooseHeadImage());
}

TEST_F(CreateCircleScreenTest, CropFramesFollowTheScreenHeight)
{
    struct Case
    {
        int height;
        QRectF head;
        QRectF back;
    };
    const Case cases[] = {{568, {0, 124, 320, 320}, {0, 219, 320, 130}}, {480, {0, 80, 320, 320}, {0, 175, 320, 130}}};
    for (const Case& c : cases) {
        useScreenHeight(c.height);
        CreateMyCircleViewController* page = showPage();
        HeadImageCropper* head = pickPicture([&] { page->tapMyCircleHeadImageView(); }, 1, Qt::red);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->cropFrame(), c.head) << c.height;
        head->cancel();
        ASSERT_TRUE(waitUntil([&] { return window->topViewController() == nullptr || !qobject_cast<HeadImageCropper*>(window->topViewController()); }));
        HeadImageCropper* back = pickPicture([&] { page->addImage(); }, 1, Qt::blue);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->cropFrame(), c.back) << c.height;
        confirm(back);
        EXPECT_TRUE(page->hasChooseBackImage());
        EXPECT_FALSE(page->hasChooseHeadImage()) << "a cancelled head image changes nothing";
        ASSERT_NE(page->chooseJoinModeView(), nullptr);
        QWidget* openRow = page->openSwitch()->parentWidget();
        EXPECT_TRUE(waitUntil([&] { return page->chooseJoinModeView()->y() == openRow->geometry().bottom() + 1; }))
            << "the join-mode row comes to lie under the public row, not " << page->chooseJoinModeView()->y();
        if (c.height == 480)
            TestUi::saveScreenshot(window.get(), "create_circle_480");
    }
}

TEST_F(CreateCircleScreenTest, TheBackgroundPictureIsUploadedFirstAndAFailedUploadStopsTheSubmit)
{
    answer("GET", apiPath(kTokenEndpoint), QVariantMap{{"uptoken", "circle-token"}});
    server->on("POST", QStringLiteral("/upload"), ScriptedReply::json(QVariantMap{{"error", "bad token"}}, 401));
    answer("POST", apiPath(kCreateEndpoint), createdCircle());
    CreateMyCircleViewController* page = showPage();
    confirm(pickPicture([&] { page->addImage(); }, 1, Qt::blue));
    ASSERT_TRUE(page->backImageView()->isVisible());
    fillForm(page);
    TestUi::saveScreenshot(window.get(), "create_circle_filled");
    submit(page);
    ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 0 && !TestUi::alertMessage().isEmpty(); }));
    EXPECT_EQ(TestUi::alertMessage(), "图片上传失败，请重试！");
    EXPECT_TRUE(requestsTo(apiPath(kCreateEndpoint)).isEmpty()) << "no circle without its picture";
    EXPECT_EQ(page->nameField()->text(), "跑团") << "the form is kept";
    TestUi::dismissAlerts();

    server->on("POST", QStringLiteral("/upload"), ScriptedReply::json(QVariantMap{{"key", "circles/bg1"}}));
    submit(page);
    ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 2; }));
    EXPECT_EQ(requestsTo(apiPath(kTokenEndpoint)).size(), 2) << "a retry asks for a new token";
    EXPECT_EQ(requestsTo(apiPath(kCreateEndpoint)).first().field("back_images"), "circles/bg1");
}

TEST_F(CreateCircleScreenTest, ARemovedBackgroundIsNotUploaded)
{
    answer("POST", apiPath(kCreateEndpoint), createdCircle());
    CreateMyCircleViewController* page = showPage();
    confirm(pickPicture([&] { page->addImage(); }, 1, Qt::blue));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "removeBackImageButton")));
    EXPECT_FALSE(page->hasChooseBackImage());
    EXPECT_TRUE(TestUi::isTappable(TestUi::findWidget(page, "addBackImageButton")));
    fillForm(page);
    submit(page);
    ASSERT_TRUE(waitUntil([&] { return page->requestFromServerCount() == 2; }));
    EXPECT_TRUE(requestsTo(apiPath(kTokenEndpoint)).isEmpty());
    EXPECT_EQ(requestsTo(apiPath(kCreateEndpoint)).first().field("back_images"), "");
}

TEST_F(CreateCircleScreenTest, TheSloganIsCutAt140WithOneAlertOnly)
{
    CreateMyCircleViewController* page = showPage();
    ASSERT_TRUE(TestUi::tap(page->explainTextView()));
    const int rowBefore = page->explainRow()->height();
    TestUi::type(page->explainTextView(), QString(140, QChar(u'跑')));
    EXPECT_TRUE(TestUi::alertMessages().isEmpty());
    EXPECT_GT(page->explainRow()->height(), rowBefore) << "the row grows with the text";
    TestUi::type(page->explainTextView(), QStringLiteral("多"));
    EXPECT_EQ(TestUi::alertMessages(), QStringList{"圈子宣言不宜过长！"});
    EXPECT_EQ(page->explainTextView()->text(), QString(140, QChar(u'跑')));
    TestUi::dismissAlerts();
    TestUi::type(page->explainTextView(), QStringLiteral("再多"));
    EXPECT_TRUE(TestUi::alertMessages().isEmpty()) << "the alert shows once a page";
    EXPECT_EQ(page->explainTextView()->length(), 140);
}

TEST_F(CreateCircleScreenTest, TheNameStopsAtTenUnitsWithoutSplittingAFace)
{
    CreateMyCircleViewController* page = showPage();
    TestUi::type(page->nameField(), QStringLiteral("一二三四五六七八九") + QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(page->nameField()->text(), "一二三四五六七八九");
    TestUi::type(page->nameField(), QStringLiteral("十十"));
    EXPECT_EQ(page->nameField()->text(), "一二三四五六七八九十");
    EXPECT_TRUE(TestUi::alertMessages().isEmpty());
}

TEST_F(CreateCircleScreenTest, ATakenOverSessionSignsOutInsteadOfCreating)
{
    server->on("POST", apiPath(kCreateEndpoint),
               ScriptedReply::envelope(40101, QVariant(), "您的账号已在另外一台设备上登录，请重新登录！"));
    CreateMyCircleViewController* page = showPage();
    fillForm(page);
    submit(page);
    ASSERT_TRUE(waitUntil([&] { return signInScreenIsRoot(); }));
    EXPECT_EQ(TestUi::alertMessage(), "您的账号已在另外一台设备上登录，请重新登录！");
}
