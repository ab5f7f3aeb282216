#include "ProfileScreenFixture.h"

#include "account/rules/HeightSampleStore.h"
#include "api/HeadImageFile.h"
#include "ui/ProfileValuePickers.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/PickerSheet.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "profile/UserInfoViewController.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/HeadImageRoad.h"
#include "ui/Destinations.h"
#include "ui/Localizable.h"

#include "support/FormScrolling.h"
#include "support/PickerTurning.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>

namespace {

const QString kProfilePath = QStringLiteral("/api/v5/user_profiles/save.json");

class RecordingHeights : public HeightSampleStore
{
public:
    bool isHealthDataAvailable() const override { return true; }
    void saveHeightSample(double metres, const QDateTime&) override { heights << metres; }
    QList<double> heights;
};

// The server's answer to a save: the person with its profile and account ids.
QVariantMap savedPerson(int userId, const QString& name, const QString& height)
{
    return {{"user_profile", QVariantMap{{"id", 9000 + userId}, {"nick_name", name}, {"account_name", name},
                                         {"height", height}, {"gender", 1}, {"birthday", "1990-01-01"},
                                         {"user", QVariantMap{{"id", userId}}}}}};
}

class UserInfoTest : public ProfileScreenFixture
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        server = std::make_unique<TestHttpServer>();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
        HeightSampleStore::setShared(&health);
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        DBUser().saveUserInfo({{"serverID", "812"}, {"nick_name", "Owner"}, {"account_name", "Owner"},
                               {"user_name", "13800138000"}, {"height", "168"}, {"gender", "1"},
                               {"birthday", "1988-03-02"}, {"terminal_user_session_key", "session-1"},
                               {"waistline", "200"}, {"hip", "95"}},
                              0);
        QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid("1"));
    }

    void TearDown() override
    {
        ProfileScreenFixture::TearDown();
        HeightSampleStore::setShared(nullptr);
        Clock::reset();
        server.reset();
    }

    UserInfoViewController* open(const QString& name, bool add, const QVariantMap& info, int height = 568)
    {
        openWindow(height);
        auto* form = new UserInfoViewController(name, add, info);
        push(form);
        return form;
    }

    QString alertText()
    {
        AlertView* alert = AlertView::topAlert();
        return alert ? alert->message() : QString();
    }

    void dismissAlerts()
    {
        while (AlertView* alert = AlertView::topAlert())
            alert->dismiss();
    }

    std::unique_ptr<TestHttpServer> server;
    RecordingHeights health;
};

TEST_F(UserInfoTest, NewMemberIsCheckedThenSavedAndBecomesTheCurrentUser)
{
    server->on("POST", kProfilePath, ScriptedReply::envelope(20000, savedPerson(813, "小明", "170")));
    UserInfoViewController* form = open(QStringLiteral("添加本地家人"), true, {});
    EXPECT_EQ(form->title(), "添加本地家人");
    EXPECT_EQ(form->usertype(), "1");
    EXPECT_EQ(form->randomLabel()->text(), "账户注册(可选)");
    EXPECT_FALSE(TestUi::find(form, "signatureRow")->isVisible());
    EXPECT_TRUE(TestUi::find(form, "waistHipRatioRow")->isVisible());
    TestUi::saveScreenshot(window.get(), "profile_form_add_568");

    // The checks come in order: name, birthday, height, gender.
    const struct {
        std::function<void()> fill;
        const char* refusal;
    } steps[] = {
        {[] {}, "昵称不能为空"},
        {[&] { TestUi::type(form->userNameTextField(), QStringLiteral("小明")); }, "生日不能为空!"},
        {[&] {
             TestUi::tap(TestUi::find(form, "birthdayRow"));
             TestUi::tap(TestUi::find(form->pickers()->birthdaySheet(), "pickerConfirmButton"));
         },
         "身高不能为空!"},
        {[&] {
             TestUi::tap(TestUi::find(form, "heightRow"));
             EXPECT_EQ(form->pickers()->heightPicker()->selectedRow(0), 89) << "opens at 170 cm";
             TestUi::tap(TestUi::find(form->pickers()->heightSheet(), "pickerConfirmButton"));
         },
         "性别不能为空!"},
    };
    for (const auto& step : steps) {
        step.fill();
        dismissAlerts();
        TestUi::tap(form->sureButton());
        EXPECT_EQ(alertText(), QString::fromUtf8(step.refusal));
        dismissAlerts();
    }
    EXPECT_EQ(form->birthdayLabel()->text(), "1990-01-01");
    EXPECT_EQ(form->heightLabel()->text(), "170 cm");
    EXPECT_TRUE(server->requests().isEmpty());

    TestUi::tap(TestUi::find(form, "maleButton"));
    TestUi::tap(form->sureButton());
    TestUi::tap(form->sureButton());
    ASSERT_TRUE(server->waitForRequests(1));
    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.field("nick_name"), "小明");
    EXPECT_EQ(request.field("height"), "170");
    EXPECT_EQ(request.field("gender"), "1");
    EXPECT_EQ(request.field("user_profile_type"), "2");
    EXPECT_EQ(request.field("user_id"), "") << "a new member has no server id yet";
    EXPECT_FALSE(request.hasField("password"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() == below.data(); }, 20000));
    TestUi::settle();
    EXPECT_EQ(server->requests().size(), 1) << "the second tap sent nothing";
    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    EXPECT_EQ(current.value("serverID").toString(), "813");
    EXPECT_EQ(current.value("nick_name").toString(), "小明");
    EXPECT_TRUE(health.heights.isEmpty()) << "adding a person writes no height";
}

TEST_F(UserInfoTest, OwnersHeightReachesTheHealthStoreOnlyOnceTheServerAccepted)
{
    server->on("POST", kProfilePath, ScriptedReply::envelope(40001, QVariant(), QStringLiteral("保存失败")));
    const QVariantMap owner = DBUser().findWithUid("1");
    UserInfoViewController* form = open(QStringLiteral("Owner"), false, owner, 480);
    EXPECT_EQ(form->randomLabel()->text(), "修改密码");
    EXPECT_TRUE(TestUi::find(form, "signatureRow")->isVisible());
    EXPECT_EQ(form->heightLabel()->text(), "168 cm");
    TestUi::saveScreenshot(window.get(), "profile_form_owner_480");

    // On the small screen the sure button lies below the fold: the user scrolls to it.
    auto* scroll = TestUi::find<ScrollView>(form, "scrollView");
    TestUi::drag(scroll, QPoint(160, 380), QPoint(160, 200), 10, 16);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scroll->isDecelerating() && TestUi::isTappable(form->sureButton()); }, 20000));
    TestUi::saveScreenshot(window.get(), "profile_form_owner_scrolled_480");
    TestUi::tap(form->sureButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alertText().isEmpty(); }, 20000));
    EXPECT_EQ(alertText(), "保存失败");
    dismissAlerts();
    EXPECT_TRUE(health.heights.isEmpty()) << "a refused save writes no height";

    server->on("POST", kProfilePath, ScriptedReply::envelope(20000, savedPerson(812, "Owner", "168")));
    TestUi::tap(form->sureButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !health.heights.isEmpty(); }, 20000));
    EXPECT_DOUBLE_EQ(health.heights.first(), 1.68);
    EXPECT_EQ(server->lastRequest().field("account_name"), "Owner");
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("id").toString(), "1");
}

TEST_F(UserInfoTest, AMissingHeightMustBeChosenBeforeTheOwnerIsSaved)
{
    server->on("POST", kProfilePath, ScriptedReply::envelope(20000, savedPerson(812, "Owner", "170")));
    const struct {
        const char* stored;
        int screenHeight;
    } cases[] = {{"0", 568}, {"", 480}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QVariantMap owner = DBUser().findWithUid("1");
        owner.insert("height", QString::fromLatin1(c.stored));
        UserInfoViewController* form = open(QStringLiteral("Owner"), false, owner, c.screenHeight);
        EXPECT_EQ(form->heightLabel()->text(), "") << "no height is shown as none, not as 0 cm";
        TestUi::saveScreenshot(window.get(), QStringLiteral("profile_form_no_height_%1").arg(c.screenHeight));
        FormScrolling::revealAndTap(TestUi::find<ScrollView>(form, "scrollView"), form->sureButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alertText().isEmpty(); }, 20000));
        EXPECT_EQ(alertText(), "身高不能为空!");
        dismissAlerts();
        EXPECT_TRUE(server->requests().isEmpty());
        EXPECT_TRUE(health.heights.isEmpty());
        ProfileScreenFixture::TearDown();
    }

    QVariantMap owner = DBUser().findWithUid("1");
    owner.insert("height", "0");
    UserInfoViewController* form = open(QStringLiteral("Owner"), false, owner);
    TestUi::tap(TestUi::find(form, "heightRow"));
    TestUi::tap(TestUi::find(form->pickers()->heightSheet(), "pickerConfirmButton"));
    EXPECT_EQ(form->heightLabel()->text(), "170 cm");
    FormScrolling::revealAndTap(TestUi::find<ScrollView>(form, "scrollView"), form->sureButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !health.heights.isEmpty(); }, 20000));
    EXPECT_EQ(server->lastRequest().field("height"), "170");
    EXPECT_DOUBLE_EQ(health.heights.first(), 1.7);
}

TEST_F(UserInfoTest, StoredWaistOutsideTheWheelOpensOnTheDefaultRows)
{
    UserInfoViewController* form = open(QStringLiteral("Owner"), false, DBUser().findWithUid("1"));
    EXPECT_EQ(form->waistHipRatioLabel()->text(), "200cm / 95cm");
    TestUi::tap(TestUi::find(form, "waistHipRatioRow"));
    ASSERT_TRUE(form->pickers()->ratioPicker1());
    EXPECT_EQ(form->pickers()->ratioPicker1()->selectedRow(0), 50);
    EXPECT_EQ(form->pickers()->ratioPicker2()->selectedRow(0), 50);
    TestUi::saveScreenshot(window.get(), "profile_form_waist_hip_picker_568");
    // Waist 60 with hip 121 is outside the ratio range: refused, the picker stays.
    PickerTurning::turn(form->pickers()->ratioPicker1(), -20);
    PickerTurning::turn(form->pickers()->ratioPicker2(), 41);
    TestUi::tap(TestUi::find(form->pickers()->waistHipSheet(), "pickerConfirmButton"));
    EXPECT_EQ(alertText(), "您设置的腰臀围超出了范围，请重新设置。");
    dismissAlerts();
    PickerTurning::turn(form->pickers()->ratioPicker2(), -1);
    TestUi::tap(TestUi::find(form->pickers()->waistHipSheet(), "pickerConfirmButton"));
    EXPECT_EQ(form->waistHipRatioLabel()->text(), "60cm / 120cm");
}

TEST_F(UserInfoTest, DeletedHeadImageIsNeverUploaded)
{
    server->on("POST", kProfilePath, ScriptedReply::envelope(20000, savedPerson(812, "Owner", "168")));
    UserInfoViewController* form = open(QStringLiteral("Owner"), false, DBUser().findWithUid("1"));
    EXPECT_EQ(form->avatarHave(), QString("0"));
    QImage cropped(320, 320, QImage::Format_ARGB32);
    cropped.fill(Qt::green);
    form->headImageRoad()->takeDownloadedPicture(cropped);
    EXPECT_EQ(form->avatarHave(), QString("1"));
    EXPECT_TRUE(HeadImageFile::holdsReadableImage());

    TestUi::tap(TestUi::find(form, "headImageButton"));
    AlertView* sheet = AlertView::topAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitles(), QStringList({"拍照", "从相册中选取", "删除头像", "取消"}));
    TestUi::answerAlert(2);
    EXPECT_EQ(form->avatarHave(), QString("2"));

    TestUi::tap(form->sureButton());
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_FALSE(server->lastRequest().isMultipart()) << "no picture goes with the save";
    EXPECT_EQ(server->lastRequest().field("avatar_have_flag"), "2");
}

TEST_F(UserInfoTest, NameTakesTenCharactersAndABabyIsEditedAsABaby)
{
    QVariantMap baby{{"serverID", "820"}, {"nick_name", "宝宝"}, {"height", "75"}, {"gender", "0"},
                     {"birthday", "2025-06-01"}, {"usertype", "3"}};
    DBUser().saveUserInfo(baby, 3);
    baby = DBUser().findWithServerId("820");
    UserInfoViewController* form = open(QStringLiteral("宝宝"), false, baby);
    EXPECT_FALSE(TestUi::find(form, "waistHipRatioRow")) << "a baby has no waist and hip row";
    EXPECT_EQ(form->randomLabel()->text(), "账户注册(可选)");

    form->userNameTextField()->clear();
    TestUi::type(form->userNameTextField(), QStringLiteral("abcdefghijk"));
    EXPECT_EQ(form->userNameTextField()->text(), "abcdefghij");

    TestUi::tap(TestUi::find(form, "heightRow"));
    EXPECT_EQ(form->pickers()->heightPicker()->selectedRow(0), 50) << "a baby's height opens at 80 cm";
    // The profile form's overlay: the wheel near the top, picture buttons side by side below.
    const auto inWindow = [&](QWidget* v) { return QRect(v->mapTo(window.get(), QPoint(0, 0)), v->size()); };
    PickerSheet* sheet = form->pickers()->heightSheet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::isTappable(sheet->cancelButton()); }, 20000));
    const int buttonsY = int(0.7 * ScreenProfile::height());
    EXPECT_EQ(inWindow(form->pickers()->heightPicker()), QRect(0, 100, 320, 50));
    EXPECT_EQ(inWindow(sheet->cancelButton()), QRect(40, buttonsY, 100, 43));
    EXPECT_EQ(inWindow(sheet->doneButton()), QRect(180, buttonsY, 100, 43));
    EXPECT_FALSE(sheet->doneButton()->backgroundImage().isNull());
    TestUi::saveScreenshot(window.get(), QStringLiteral("profile_form_height_overlay_%1").arg(ScreenProfile::height()));
    TestUi::tap(TestUi::find(form->pickers()->heightSheet(), "pickerCancelButton"));
    TestUi::tap(TestUi::find(form, "birthdayRow"));
    EXPECT_EQ(inWindow(form->pickers()->datePicker()), QRect(0, 50, 320, 200));
    EXPECT_EQ(form->pickers()->datePicker()->date(), QDate(2026, 12, 13));
    EXPECT_EQ(form->pickers()->datePicker()->minimumDate(), QDate(2023, 12, 14));
    TestUi::tap(TestUi::find(form->pickers()->birthdaySheet(), "pickerConfirmButton"));
    EXPECT_EQ(alertText(), QString()) << "no age notice for a baby";

    // Normal mode is one way and asks first; the height must be chosen again.
    TestUi::tap(TestUi::find(form, "normalPatternLabel"));
    EXPECT_EQ(alertText(), "切换成正常模式后无法再切回宝宝模式，是否继续？");
    TestUi::answerAlert(1);
    EXPECT_EQ(form->usertype(), "1");
    TestUi::tap(form->sureButton());
    EXPECT_EQ(alertText(), "身高不能为空!");
}

// The name takes ten UTF-16 units and the signature fifteen, however the text comes in: typed,
// pasted or committed by the input method, and never half an emoji.
TEST_F(UserInfoTest, NameAndSignatureKeepTheirLimitsAsTheUserEntersText)
{
    UserInfoViewController* form = open(QStringLiteral("Owner"), false, DBUser().findWithUid("1"));
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Field {
        TextField* field;
        int limit;
    };
    for (const Field& f : {Field{form->userNameTextField(), 10}, Field{form->signatureTextField(), 15}}) {
        SCOPED_TRACE(f.field->objectName().toStdString());
        ASSERT_TRUE(TestUi::tap(f.field));
        f.field->clear();
        TestUi::type(f.field, QString(f.limit + 1, QLatin1Char('a')));
        EXPECT_EQ(f.field->text(), QString(f.limit, QLatin1Char('a'))) << "one key too many is refused";

        f.field->clear();
        QApplication::clipboard()->setText(QString(20, QChar(0x79F0)));
        QTest::keyClick(f.field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.field->text(), QString(f.limit, QChar(0x79F0))) << "a pasted twenty is cut";

        f.field->setText(QString(f.limit - 1, QLatin1Char('b')));
        TestUi::type(f.field, grin);
        EXPECT_EQ(f.field->text(), QString(f.limit - 1, QLatin1Char('b'))) << "no half emoji at the end";

        QInputMethodEvent composing(QStringLiteral("cheng"), {});
        QCoreApplication::sendEvent(f.field, &composing);
        EXPECT_EQ(f.field->markedText(), "cheng") << "pinyin is not cut while composing";
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("秤重"));
        QCoreApplication::sendEvent(f.field, &committed);
        EXPECT_EQ(f.field->text(), QString(f.limit - 1, QLatin1Char('b')) + QStringLiteral("秤"));
    }
}

TEST_F(UserInfoTest, CompletedSignInProfileGoesOnToTheMainScreen)
{
    Destinations::mainScreen.install([] {
        auto* main = new QuenvarBaseViewController;
        main->setObjectName(QStringLiteral("MainViewController"));
        return main;
    });
    QVariantMap owner = DBUser().findWithUid("1");
    owner.insert("birthday", "");
    openWindow();
    auto* form = new UserInfoViewController(QStringLiteral("Owner"), false, owner);
    form->setCompletesSignIn(true);
    push(form);
    TestUi::tap(form->sureButton());
    EXPECT_EQ(alertText(), "生日不能为空!") << "an empty birthday counts as none";
    dismissAlerts();
    server->on("POST", kProfilePath, ScriptedReply::envelope(20000, savedPerson(812, "Owner", "168")));
    TestUi::tap(TestUi::find(form, "birthdayRow"));
    TestUi::tap(TestUi::find(form->pickers()->birthdaySheet(), "pickerConfirmButton"));
    TestUi::tap(form->sureButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->rootViewController()
                                             && window->rootViewController()->objectName() == "MainViewController"; },
                                20000));
    Destinations::mainScreen.install({});
}

} // namespace

namespace user_info_form_looks {

// The average colour of a widget as the window shows it.
QColor shownColour(QWidget* widget, QWidget* window)
{
    const QImage shot = window->grab().toImage();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

} // namespace user_info_form_looks

// The chosen sex is marked in its own colour and the other is not, both ways and on both forms.
TEST_F(UserInfoTest, TheChosenSexStandsOutFromTheOther)
{
    using user_info_form_looks::shownColour;
    const struct
    {
        bool add;
        int height;
    } cases[] = {{false, 568}, {false, 480}, {true, 568}};
    for (const auto& c : cases) {
        const bool add = c.add;
        SCOPED_TRACE(add ? "adding a family member" : "editing the owner");
        SCOPED_TRACE(c.height);
        UserInfoViewController* form = add ? open(QStringLiteral("添加本地家人"), true, {}, c.height)
                                           : open(QStringLiteral("Owner"), false, DBUser().findWithUid("1"), c.height);
        QWidget* male = TestUi::find(form, "maleButton");
        QWidget* female = TestUi::find(form, "femaleButton");
        ASSERT_TRUE(male && female);
        QWidget* maleText = male->findChild<QLabel*>();
        QWidget* femaleText = female->findChild<QLabel*>();
        for (const bool chooseFemale : {true, false}) {
            ASSERT_TRUE(TestUi::tap(chooseFemale ? female : male));
            TestUi::settle();
            const QColor chosen = shownColour(chooseFemale ? femaleText : maleText, window.get());
            const QColor other = shownColour(chooseFemale ? maleText : femaleText, window.get());
            EXPECT_NE(chosen.rgb(), other.rgb()) << "the two must not look alike";
            EXPECT_GT(other.lightness(), 235) << "the other is plain";
            if (chooseFemale)
                EXPECT_GT(chosen.red(), chosen.blue()) << "the female mark is pink";
            else
                EXPECT_GT(chosen.blue(), chosen.red()) << "the male mark is blue";
        }
        TestUi::saveScreenshot(window.get(), QStringLiteral("profile_form_%1_male_%2")
                                                 .arg(add ? QStringLiteral("add") : QStringLiteral("owner"))
                                                 .arg(c.height));
        ProfileScreenFixture::TearDown();
    }
}

// While a field is edited the bar offers "编辑完成", which ends the editing.
TEST_F(UserInfoTest, EditDoneEndsTheEditingOfEitherField)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        UserInfoViewController* form = open(QStringLiteral("Owner"), false, DBUser().findWithUid("1"), height);
        auto* done = TestUi::find<Button>(navigation->navigationBar(), "editButton");
        ASSERT_NE(done, nullptr);
        EXPECT_FALSE(done->isVisible()) << "hidden until a field is edited";
        ASSERT_TRUE(TestUi::tap(form->userNameTextField()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return done->isVisible(); }, 20000));
        EXPECT_EQ(TestUi::text(done), QStringLiteral("编辑完成"));
        EXPECT_EQ(done->size(), QSize(70, 44));
        TestUi::saveScreenshot(window.get(), QStringLiteral("profile_form_editing_%1").arg(height));
        ASSERT_TRUE(TestUi::tap(done));
        EXPECT_FALSE(form->userNameTextField()->hasFocus());
        EXPECT_FALSE(done->isVisible());
        ProfileScreenFixture::TearDown();
    }
}

// The sign beside 宝宝模式 opens the baby mode's explanation with its title and a way back.
TEST_F(UserInfoTest, TheBabyModeSignOpensItsExplanationAndComesBack)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        UserInfoViewController* form = open(QStringLiteral("添加本地家人"), true, {}, height);
        ASSERT_TRUE(TestUi::tap(TestUi::find(form, "babyPatternLabel")));
        QWidget* sign = TestUi::find(form, "babyPatternExplainSign");
        ASSERT_TRUE(sign && sign->isVisible());
        ASSERT_TRUE(TestUi::tap(sign));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->topViewController() != navigation; }, 20000));
        auto* presented = qobject_cast<NavigationController*>(window->topViewController());
        ASSERT_NE(presented, nullptr);
        ViewController* page = presented->topViewController();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), QStringLiteral("babyPatternExplainViewController"));
        EXPECT_FALSE(page->title().isEmpty());
        EXPECT_EQ(page->title(), Localizable::text(QStringLiteral("BabyPatternExplainViewController_babyDescription")));
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), QStringLiteral("profile_form_baby_explanation_%1").arg(height));
        QWidget* back = TestUi::findWidget(presented->navigationBar(), "navigationBar_leftItem");
        ASSERT_NE(back, nullptr) << "a way back";
        ASSERT_TRUE(TestUi::tap(back));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->topViewController() == navigation; }, 20000));
        EXPECT_EQ(navigation->topViewController(), form);
        ProfileScreenFixture::TearDown();
    }
}
