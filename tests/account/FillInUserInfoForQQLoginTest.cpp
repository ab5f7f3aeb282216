// A person signed in with QQ, has no account yet and completes the new-user form.
#include "AccountScreenFixture.h"
#include "CodeRowDriver.h"

#include "account/ChoiceViewController.h"
#include "account/FillInUserInfoForQQLoginViewController.h"
#include "account/rules/ThirdPartyLogin.h"
#include "api/HeadImageFile.h"
#include "ui/ProfileValuePickers.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PickerSheet.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "platform/sdk/SmsCodeClient.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/HeadImageRoad.h"

#include "support/FormScrolling.h"
#include "support/PickerTurning.h"

#include <QFile>
#include <QLabel>

namespace qq_new_user_form_test {

const QString kQQSignUpPath = QStringLiteral("/api/v5/users/sign_up_for_qq.json");
const QString kCodePath = QStringLiteral("/api/v5/users/identifying_code.json");
const QString kFacePath = QStringLiteral("/qq/face.png");
const QString kPhone = QStringLiteral("13800138000");
const QString kKicked = QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！");

QVariantMap qqSignUpReply()
{
    return {{"user",
             QVariantMap{{"id", 6201},
                         {"user_name", ""},
                         {"terminal_user_session_key", "qq-s3ss10n"},
                         {"username_im", "im6201"},
                         {"password_im", "impw6201"},
                         {"user_profile", QVariantMap{{"id", 88},
                                                      {"nick_name", "小周"},
                                                      {"account_name", "小周"},
                                                      {"height", 170},
                                                      {"gender", 1},
                                                      {"birthday", "1990-01-01"}}}}}};
}

// The QQ account's face as the QQ server would send it: a drawn head portrait.
QByteArray facePicture()
{
    QFile file(QStringLiteral(":/images/common_headPortrait_female@2x.png"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FillInUserInfoForQQLoginTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
        server->on("GET", kCodePath, ScriptedReply::envelope(20000, QVariantMap()));
        server->on("POST", "/api/v5/users/save_mob_com_sms.json", ScriptedReply::envelope(20000, QVariantMap()));
        server->on("GET", kFacePath, ScriptedReply::raw(200, "image/png", facePicture()));
        useStandInBindDevicePage();
    }

    void TearDown() override
    {
        dismissAlerts();
        AccountScreenTest::TearDown();
        ScreenProfile::setHeight(568);
        Clock::reset();
    }

    // The stored QQ sign-in the form starts from.
    void storeQQ(const QString& sex, const QString& nickName, bool withPicture)
    {
        QVariantMap information{{"saveQQLoginAccessToken", "T0KEN"},
                                {"saveQQLoginOpenId", "OPENID-7"},
                                {"saveQQLoginExpirationDate", "4102444800"},
                                {"saveQQLoginSex", sex},
                                {"saveQQLoginNickName", nickName}};
        if (withPicture)
            information.insert("saveQQLoginFigureUrl", server->url(kFacePath));
        ThirdPartyLogin::saveQQLoginInformation(information);
    }

    void open(int screenHeight)
    {
        ScreenProfile::setHeight(screenHeight);
        window = std::make_unique<Window>();
        page = pushOnStack(new FillInUserInfoForQQLoginViewController);
        row = CodeRowDriver(page->codeFlow(), TestUi::find<QLineEdit>(page, "accountTextField"),
                            TestUi::find<QLineEdit>(page, "identifyingCodeTextField"),
                            TestUi::find<Button>(page, "getIdentifyingCodeButton"));
        userName = TestUi::find<TextField>(page, "userNameTextField");
        password = TestUi::find<TextField>(page, "passwordTextField");
    }

    void scrollToAndTap(QWidget* target) { FormScrolling::revealAndTap(page->scrollView(), target); }
    void reveal(QWidget* target) { FormScrolling::reveal(page->scrollView(), target); }

    void confirm() { scrollToAndTap(TestUi::find<Button>(page, "confirmButton")); }

    void chooseBirthday(const QDate& date)
    {
        scrollToAndTap(TestUi::find(page, "birthdayEntry"));
        ASSERT_NE(page->pickers()->datePicker(), nullptr);
        page->pickers()->datePicker()->setDate(date);
        TestUi::tap(TestUi::find(page->pickers()->birthdaySheet(), "pickerConfirmButton"));
        ASSERT_TRUE(waitUntil([&] { return !page->pickers()->birthdaySheet(); }));
    }

    void chooseHeight()
    {
        scrollToAndTap(TestUi::find(page, "heightEntry"));
        TestUi::tap(TestUi::find(page->pickers()->heightSheet(), "pickerConfirmButton"));
        ASSERT_TRUE(waitUntil([&] { return !page->pickers()->heightSheet(); }));
    }

    QString shown(const char* name) const { return TestUi::text(TestUi::find(page, QLatin1String(name))); }

    bool selected(const char* label) const
    {
        return TestUi::find(page, QLatin1String(label))->property("selected").toBool();
    }

    QList<RecordedRequest> signUps() const { return requestsTo(kQQSignUpPath); }

    QPointer<FillInUserInfoForQQLoginViewController> page;
    CodeRowDriver row;
    TextField* userName = nullptr;
    TextField* password = nullptr;
};

TEST_F(FillInUserInfoForQQLoginTest, FormStartsFromTheQQProfileOnBothScreens)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        QFile::remove(HeadImageFile::path());
        storeQQ("1", "小周", true);
        open(height);
        const QString suffix = QStringLiteral("_%1").arg(height);
        EXPECT_EQ(page->title(), QStringLiteral("填写用户资料"));
        EXPECT_FALSE(navigation->isNavigationBarHidden());
        EXPECT_TRUE(selected("chooseMaleLabel")) << "the QQ sex chooses for the user";
        EXPECT_FALSE(selected("chooseFemaleLabel"));
        EXPECT_EQ(page->sex(), "1");
        EXPECT_EQ(userName->text(), QStringLiteral("小周"));
        EXPECT_FALSE(password->isSecureTextEntry()) << "the password is typed in plain view";

        // The QQ picture becomes the head image that the sign-up uploads.
        ASSERT_TRUE(waitUntil([&] { return page->headImageRoad()->flag() == QStringLiteral("1"); }));
        QImage saved(HeadImageFile::path());
        ASSERT_FALSE(saved.isNull());
        const QImage face = QImage::fromData(facePicture());
        ASSERT_FALSE(face.isNull());
        EXPECT_EQ(saved.size(), face.size());
        EXPECT_EQ(saved.pixelColor(saved.width() / 2, saved.height() / 4),
                  face.pixelColor(face.width() / 2, face.height() / 4));
        TestUi::saveScreenshot(window.get(), "qq_new_user_form" + suffix);

        // The explanation bubble opens under its sign and closes with a tap on it.
        scrollToAndTap(TestUi::find(page->optionView(), "explainButton"));
        ASSERT_NE(page->explainBubble(), nullptr);
        EXPECT_EQ(TestUi::text(TestUi::find(page->explainBubble(), "explainLabel")).contains(
                      QStringLiteral("验证您的手机及设置密码后，您可直接通过您的手机号及密码登录本APP，并可与QQ数据同步")),
                  true);
        reveal(page->explainBubble());
        TestUi::saveScreenshot(window.get(), "qq_new_user_explanation" + suffix);
        scrollToAndTap(TestUi::find(page->optionView(), "explainButton"));
        EXPECT_EQ(page->optionView()->findChildren<QWidget*>("explainBackView").size(), 1) << "a second tap replaces it";
        scrollToAndTap(page->explainBubble());
        TestUi::settle();
        EXPECT_EQ(page->explainBubble(), nullptr);

        // Each optional field lifts the form to the section's top plus the screen's offset.
        const struct
        {
            const char* field;
            int fourInch;
            int other;
        } lifts[] = {{"accountTextField", -180, -100}, {"identifyingCodeTextField", -120, -40}, {"passwordTextField", -60, 20}};
        for (const auto& lift : lifts) {
            SCOPED_TRACE(lift.field);
            scrollToAndTap(TestUi::find(page, QLatin1String(lift.field)));
            const qreal expected = page->optionView()->geometry().top() + (height == 568 ? lift.fourInch : lift.other);
            EXPECT_TRUE(waitUntil([&] { return page->scrollView()->contentOffset().y() == expected; }, 20000))
                << page->scrollView()->contentOffset().y() << " instead of " << expected;
            page->tapBackScrollView();
            EXPECT_TRUE(waitUntil([&] { return page->scrollView()->contentOffset() == QPointF(0, 0); }));
        }

        // The three pickers of this form, each on an overlay where the form puts its parts.
        const auto inWindow = [&](QWidget* v) { return QRect(v->mapTo(window.get(), QPoint(0, 0)), v->size()); };
        const auto expectTitled = [&](Button* button, const QRect& frame, const char* title, const QColor& plate) {
            ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(button); }));
            EXPECT_EQ(inWindow(button), frame);
            EXPECT_EQ(TestUi::text(button), QString::fromUtf8(title));
            EXPECT_EQ(button->backgroundColor(), plate);
        };
        const QRect confirmOnly(85, int(0.75 * height), 150, 40);
        const QColor blue(8, 152, 255);
        scrollToAndTap(TestUi::find(page, "birthdayEntry"));
        ASSERT_NE(page->pickers()->birthdaySheet(), nullptr);
        EXPECT_FALSE(page->pickers()->birthdaySheet()->cancelButton()->isVisible())
            << "the date picker closes only by choosing";
        expectTitled(page->pickers()->birthdaySheet()->doneButton(), confirmOnly, "确定", blue);
        EXPECT_EQ(inWindow(page->pickers()->datePicker()), QRect(0, int(0.22 * height), 320, 200));
        TestUi::saveScreenshot(window.get(), "qq_new_user_birthday_picker" + suffix);
        TestUi::tap(TestUi::find(page->pickers()->birthdaySheet(), "pickerConfirmButton"));
        TestUi::settle();
        EXPECT_EQ(shown("birthdayTextField"), "1990-01-01");
        EXPECT_FALSE(navigation->isNavigationBarHidden());

        scrollToAndTap(TestUi::find(page, "heightEntry"));
        EXPECT_FALSE(page->pickers()->heightSheet()->cancelButton()->isVisible());
        expectTitled(page->pickers()->heightSheet()->doneButton(), confirmOnly, "确定", blue);
        EXPECT_EQ(inWindow(page->pickers()->heightPicker()), QRect(0, int(0.25 * height), 320, 50));
        TestUi::saveScreenshot(window.get(), "qq_new_user_height_picker" + suffix);
        TestUi::tap(TestUi::find(page->pickers()->heightSheet(), "pickerConfirmButton"));
        TestUi::settle();
        EXPECT_EQ(shown("heightTextField"), "170 cm");

        scrollToAndTap(TestUi::find(page, "waistlineAndHipEntry"));
        ASSERT_NE(page->pickers()->waistHipSheet(), nullptr);
        expectTitled(page->pickers()->waistHipSheet()->cancelButton(), QRect(40, int(0.7 * height), 100, 43), "取消",
                     QColor(255, 102, 102));
        expectTitled(page->pickers()->waistHipSheet()->doneButton(), QRect(180, int(0.7 * height), 100, 43), "确定", blue);
        EXPECT_EQ(inWindow(page->pickers()->ratioPicker2()), QRect(160, int(0.3 * height), 160, 50));
        PickerTurning::turn(page->pickers()->ratioPicker1(), -20);  // 60 cm
        PickerTurning::turn(page->pickers()->ratioPicker2(), 41);   // 121 cm
        TestUi::saveScreenshot(window.get(), "qq_new_user_waist_hip_picker" + suffix);
        TestUi::tap(TestUi::find(page->pickers()->waistHipSheet(), "pickerConfirmButton"));
        TestUi::settle();
        EXPECT_EQ(alertMessage(), QStringLiteral("您设置的腰臀围超出了范围，请重新设置。"));
        dismissAlerts();
        EXPECT_NE(page->pickers()->waistHipSheet(), nullptr) << "a refused pair keeps the picker open";
        EXPECT_TRUE(shown("waistlineAndHipTextField").isEmpty());
        PickerTurning::turn(page->pickers()->ratioPicker2(), -1);  // 120 cm
        TestUi::tap(TestUi::find(page->pickers()->waistHipSheet(), "pickerConfirmButton"));
        TestUi::settle();
        EXPECT_EQ(shown("waistlineAndHipTextField"), "60cm / 120cm");

        window.reset();
        TestUi::settle();
    }
}

TEST_F(FillInUserInfoForQQLoginTest, ChecksStopAtTheFirstMissingValue)
{
    storeQQ("2", "", false);
    open(480);
    EXPECT_FALSE(selected("chooseMaleLabel")) << "a QQ sex other than 1 or 0 chooses nothing";
    EXPECT_FALSE(selected("chooseFemaleLabel"));
    EXPECT_TRUE(userName->text().isEmpty());
    EXPECT_EQ(userName->placeholder(), QStringLiteral("用户名"));
    EXPECT_EQ(page->headImageRoad()->flag(), std::nullopt) << "no QQ picture, no head-image flag";

    confirm();
    EXPECT_EQ(alertMessage(), QStringLiteral("用户名不能为空！"));
    dismissAlerts();
    scrollToAndTap(userName);
    TestUi::type(userName, QStringLiteral("xiaozhou"));
    confirm();
    EXPECT_EQ(alertMessage(), QStringLiteral("生日不能为空！"));
    dismissAlerts();
    chooseBirthday(QDate(1990, 1, 1));
    confirm();
    EXPECT_EQ(alertMessage(), QStringLiteral("身高不能为空！"));
    dismissAlerts();
    chooseHeight();
    confirm();
    EXPECT_EQ(alertMessage(), QStringLiteral("性别不能为空！"));
    dismissAlerts();
    scrollToAndTap(TestUi::find(page, "chooseFemaleButton"));
    EXPECT_TRUE(selected("chooseFemaleLabel"));
    EXPECT_EQ(page->sex(), "0");

    // The optional section: a phone number wants a code, and only an accepted one.
    scrollToAndTap(row.account);
    TestUi::type(row.account, kPhone);
    confirm();
    EXPECT_EQ(alertMessage(), QStringLiteral("验证码不能为空！"));
    dismissAlerts();
    scrollToAndTap(row.code);
    TestUi::type(row.code, QStringLiteral("1234"));
    confirm();
    EXPECT_EQ(alertMessage(), QStringLiteral("验证码错误！")) << "no code was accepted";
    dismissAlerts();
    TestUi::settle();
    EXPECT_TRUE(signUps().isEmpty());
}

TEST_F(FillInUserInfoForQQLoginTest, SignUpWithoutTheOptionalSectionMakesTheOwner)
{
    storeQQ("1", "小周", false);
    open(480);
    server->on("POST", kQQSignUpPath, ScriptedReply::envelope(20000, qqSignUpReply()).after(300));
    chooseBirthday(QDate(1990, 1, 1));
    chooseHeight();

    confirm();
    TestUi::tap(TestUi::find<Button>(page, "confirmButton"));  // a second quick tap
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController()->objectName() == "BindDeviceViewController"; }));
    EXPECT_EQ(navigation->topViewController()->property("fromControllerType"), QVariant(1));
    EXPECT_TRUE(alertMessages().isEmpty());

    ASSERT_EQ(signUps().size(), 1);
    const RecordedRequest request = signUps().first();
    EXPECT_FALSE(request.isMultipart());
    for (const char* absent : {"login", "password", "avatar_have_flag", "code"})
        EXPECT_FALSE(request.hasField(QLatin1String(absent))) << absent;
    const QList<QPair<QString, QString>> expected{{"qq_openid", "OPENID-7"}, {"account_name", "小周"},
                                                  {"birthday", "1990-01-01"}, {"gender", "1"},
                                                  {"height", "170"},        {"waistline", "0"},
                                                  {"hip", "0"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(request.field(key), value) << key.toStdString();

    const QVariantMap owner = DBUser().findWithUid("1");
    EXPECT_EQ(owner.value("serverID").toString(), "6201");
    EXPECT_EQ(owner.value("usertype").toString(), "0");
    const QVariantMap current = QuenvarUserDefault::GetCurrentUserInfo();
    EXPECT_EQ(current.value("serverID").toString(), "6201");
    EXPECT_EQ(current.value("id").toString(), "1");
    EXPECT_EQ(current.value("usertype").toString(), "0");
    UserDefaults& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("username_im"), "im6201");
    EXPECT_EQ(defaults.stringForKey("password_im"), "impw6201");
    EXPECT_EQ(defaults.stringForKey("DefaultSession"), "qq-s3ss10n");
    EXPECT_TRUE(defaults.objectForKey("DefaultShowEmail").isValid()) << "written, as the empty phone text";
    EXPECT_EQ(defaults.stringForKey("DefaultShowEmail"), "");
    const QVariantList firstLogins = QuenvarUserDefault::getIsFirstLoginIn();
    ASSERT_EQ(firstLogins.size(), 1);
    EXPECT_EQ(firstLogins.first().toMap().value("user_id").toString(), "6201");
    EXPECT_EQ(firstLogins.first().toMap().value("loginIn_flag").toString(), "1");
    EXPECT_TRUE(defaults.boolForKey("appLoadMore")) << "signed in, as after a sign-in";
}

TEST_F(FillInUserInfoForQQLoginTest, SignUpWithPhoneCodePasswordAndPicture)
{
    storeQQ("0", "小周", true);
    open(568);
    ASSERT_TRUE(waitUntil([&] { return page->headImageRoad()->flag() == QStringLiteral("1"); }));
    server->on("POST", kQQSignUpPath, ScriptedReply::envelope(20000, qqSignUpReply()));
    chooseBirthday(QDate(1988, 3, 4));
    chooseHeight();
    scrollToAndTap(row.account);
    row.askForCode(kPhone);
    ASSERT_FALSE(SmsCodeClient::lastCode().isEmpty());
    scrollToAndTap(row.code);
    row.typeCode(SmsCodeClient::lastCode());
    ASSERT_TRUE(page->codeFlow()->isVerified());
    scrollToAndTap(password);
    TestUi::type(password, QStringLiteral("pw123456"));
    TestUi::saveScreenshot(window.get(), "qq_new_user_filled_568");

    confirm();
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController()->objectName() == "BindDeviceViewController"; }));
    ASSERT_EQ(signUps().size(), 1);
    const RecordedRequest request = signUps().first();
    EXPECT_TRUE(request.isMultipart());
    const QList<QPair<QString, QString>> expected{{"login", kPhone},         {"password", "pw123456"},
                                                  {"qq_openid", "OPENID-7"}, {"gender", "0"},
                                                  {"birthday", "1988-03-04"}, {"avatar_have_flag", "1"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(request.field(key), value) << key.toStdString();
    bool avatar = false;
    for (const RecordedPart& part : request.parts)
        avatar = avatar || (part.name == "avatar" && part.isFile() && !part.content.isEmpty());
    EXPECT_TRUE(avatar) << "the QQ picture is uploaded";
    EXPECT_EQ(UserDefaults::standard().stringForKey("DefaultShowEmail"), kPhone);
}

TEST_F(FillInUserInfoForQQLoginTest, FailuresKeepTheFormAndATakenOverSessionSignsOut)
{
    storeQQ("1", "小周", false);
    open(568);
    chooseBirthday(QDate(1990, 1, 1));
    chooseHeight();

    Reachability::shared()->setForced(false);
    confirm();
    EXPECT_EQ(alertMessage(), QStringLiteral("无网络连接，请先打开网络！"));
    dismissAlerts();
    Reachability::shared()->setForced(std::nullopt);
    TestUi::settle();
    EXPECT_TRUE(signUps().isEmpty());

    const struct
    {
        const char* serverText;
        QString shown;
    } cases[] = {{"该账号已注册", "该账号已注册"}, {"QQ taken", QStringLiteral("亲，网络不给力哦！")}, {"", QStringLiteral("亲，网络不给力哦！")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverText);
        server->on("POST", kQQSignUpPath, ScriptedReply::envelope(40001, QVariant(), QString::fromUtf8(c.serverText)));
        confirm();
        ASSERT_TRUE(waitUntil([&] { return !alertMessage().isEmpty(); }));
        EXPECT_EQ(alertMessage(), c.shown);
        dismissAlerts();
        EXPECT_FALSE(page->isBusy());
    }
    EXPECT_EQ(signUps().size(), 3);
    EXPECT_EQ(userName->text(), QStringLiteral("小周"));
    EXPECT_EQ(shown("birthdayTextField"), "1990-01-01");
    EXPECT_EQ(navigation->topViewController(), page.data());
    EXPECT_TRUE(UserDefaults::standard().stringForKey("DefaultSession").isEmpty()) << "nobody signed in";

    server->on("POST", kQQSignUpPath, ScriptedReply::envelope(40100, QVariant(), kKicked));
    confirm();
    ASSERT_TRUE(waitUntil([&] { return rootScreen() != navigation; }));
    auto* stack = qobject_cast<NavigationController*>(rootScreen());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<ChoiceViewController*>(stack->rootViewController()), nullptr);
}

TEST_F(FillInUserInfoForQQLoginTest, AFailedQQPictureIsNoHeadImageAndOffersNoDeleting)
{
    QFile::remove(HeadImageFile::path());
    server->on("GET", kFacePath, ScriptedReply::raw(404, "text/plain", "gone"));
    storeQQ("1", "小周", true);
    open(568);
    ASSERT_TRUE(server->waitForRequests(1));
    TestUi::settle();
    EXPECT_EQ(page->headImageRoad()->flag(), std::nullopt) << "the placeholder is not uploaded as a head image";
    EXPECT_FALSE(QFile::exists(HeadImageFile::path()));

    // Nothing to delete: the sheet offers the camera and the album only, and its cancel changes nothing.
    scrollToAndTap(TestUi::find(page, "headImageButton"));
    ASSERT_NE(AlertView::topAlert(), nullptr);
    EXPECT_EQ(AlertView::topAlert()->buttonTitles(),
              (QStringList{QStringLiteral("拍照"), QStringLiteral("从相册中选取"), QStringLiteral("取消")}));
    ASSERT_TRUE(TestUi::answerAlert(2));
    EXPECT_EQ(page->headImageRoad()->flag(), std::nullopt);

    server->on("POST", kQQSignUpPath, ScriptedReply::envelope(20000, qqSignUpReply()));
    chooseBirthday(QDate(1990, 1, 1));
    chooseHeight();
    confirm();
    ASSERT_TRUE(waitUntil([&] { return !signUps().isEmpty(); }));
    EXPECT_FALSE(signUps().first().isMultipart());
    EXPECT_FALSE(signUps().first().hasField("avatar_have_flag")) << "no head image to speak of";
}

TEST_F(FillInUserInfoForQQLoginTest, ChildBirthdaysEarnThisFormsWarnings)
{
    storeQQ("1", "小周", false);
    open(568);
    const struct
    {
        QDate date;
        const char* warning;
    } cases[] = {{QDate(2016, 12, 31), "年龄小于10岁的儿童无法测量体脂肪率等指标"},
                 {QDate(2015, 1, 1), "年龄小于18岁无法测量肌肉量、骨量、体年龄、内脏脂肪指标！"},
                 {QDate(2009, 6, 15), "年龄小于18岁无法测量肌肉量、骨量、体年龄、内脏脂肪指标！"},
                 {QDate(2008, 1, 1), nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        chooseBirthday(c.date);
        TestUi::settle();
        if (c.warning) {
            ASSERT_NE(AlertView::topAlert(), nullptr);
            EXPECT_EQ(alertMessage(), QString::fromUtf8(c.warning));
            EXPECT_EQ(AlertView::topAlert()->title(), QStringLiteral("温馨提示"));
            EXPECT_EQ(AlertView::topAlert()->buttonTitles(), QStringList{QStringLiteral("确定")});
        } else {
            EXPECT_TRUE(alertMessages().isEmpty());
        }
        dismissAlerts();
        EXPECT_EQ(shown("birthdayTextField"), c.date.toString("yyyy-MM-dd")) << "kept whatever the warning";
    }
    EXPECT_EQ(page->pickers()->_birthday, QDate(2008, 1, 1).toString("yyyy-MM-dd"));
}

} // namespace qq_new_user_form_test
