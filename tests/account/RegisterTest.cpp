// A new user making an account on the registration screen.
#include "AccountScreenFixture.h"
#include "CodeRowDriver.h"

#include "account/AccountTexts.h"
#include "account/RegisterViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PickerSheet.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "platform/sdk/SmsCodeClient.h"
#include "support/FormScrolling.h"
#include "support/PickerTurning.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ProfileValuePickers.h"

#include <QLabel>

namespace register_screen_test {

const QString kCodePath = QStringLiteral("/api/v5/users/identifying_code.json");
const QString kSignUpPath = QStringLiteral("/api/v5/users/sign_up.json");
const QString kPhone = QStringLiteral("13800138000");

QString text(const char* key)
{
    return AccountTexts::text(QLatin1String(key));
}

QVariantMap signUpReply()
{
    return {{"user",
             QVariantMap{{"id", 5120},
                         {"user_name", kPhone},
                         {"terminal_user_session_key", "n3w-s3ss10n"},
                         {"username_im", "im5120"},
                         {"password_im", "impw"},
                         {"user_profile", QVariantMap{{"id", 77},
                                                      {"nick_name", "xiaoming"},
                                                      {"account_name", "xiaoming"},
                                                      {"height", 172},
                                                      {"gender", 1},
                                                      {"birthday", "1990-01-01"},
                                                      {"user", QVariantMap{{"id", 5120}, {"user_name", kPhone}}}}}}}};
}

class RegisterTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
        server->on("GET", kCodePath, ScriptedReply::envelope(20000, QVariantMap()));
        server->on("POST", "/api/v5/users/save_mob_com_sms.json", ScriptedReply::envelope(20000, QVariantMap()));
        useStandInBindDevicePage();
    }

    void TearDown() override
    {
        AccountScreenTest::TearDown();
        ScreenProfile::setHeight(568);
    }

    void open(int screenHeight)
    {
        ScreenProfile::setHeight(screenHeight);
        window = std::make_unique<Window>();
        page = pushOnStack(new RegisterViewController);
        row = CodeRowDriver(page->codeFlow(), TestUi::find<QLineEdit>(page, "accountTextField"),
                            TestUi::find<QLineEdit>(page, "yanZhengMaTextField"),
                            TestUi::find<Button>(page, "getYanZhengMa"));
        userName = TestUi::find<TextField>(page, "userNameTextField");
        password = TestUi::find<TextField>(page, "passwordTextField");
    }

    void scrollToAndTap(QWidget* target) { FormScrolling::revealAndTap(page->scrollView(), target); }
    void scrollToTop() { FormScrolling::scrollToTop(page->scrollView()); }

    void confirm() { scrollToAndTap(TestUi::find<Button>(page, "conformButton")); }

    // Turns the sheets' wheels to 1992-06-01 and 162 cm, as a hand does, and confirms each.
    void chooseBirthdayAndHeight()
    {
        scrollToAndTap(TestUi::find(page, "birthdayEntry"));
        ASSERT_NE(page->pickers()->datePicker(), nullptr);
        PickerTurning::turn(page->pickers()->datePicker()->pickerView(), 2, 0);
        PickerTurning::turn(page->pickers()->datePicker()->pickerView(), 5, 1);
        TestUi::tap(TestUi::find(page->pickers()->birthdaySheet(), "pickerConfirmButton"));
        ASSERT_TRUE(waitUntil([&] { return !page->pickers()->birthdaySheet(); })) << "the wheel slides away";
        scrollToAndTap(TestUi::find(page, "heightEntry"));
        ASSERT_NE(page->pickers()->heightPicker(), nullptr);
        PickerTurning::turn(page->pickers()->heightPicker(), -8);
        TestUi::tap(TestUi::find(page->pickers()->heightSheet(), "pickerConfirmButton"));
        ASSERT_TRUE(waitUntil([&] { return !page->pickers()->heightSheet(); }));
    }

    QList<RecordedRequest> signUps() const { return requestsTo(kSignUpPath); }

    QPointer<RegisterViewController> page;
    CodeRowDriver row;
    TextField* userName = nullptr;
    TextField* password = nullptr;
};

TEST_F(RegisterTest, ChecksStopAtTheFirstMissingValue)
{
    open(568);
    TestUi::saveScreenshot(window.get(), "registration_568");
    EXPECT_EQ(page->title(), text("RegisterViewController_title"));
    EXPECT_TRUE(page->isAgreementAccepted());
    EXPECT_FALSE(password->isSecureTextEntry()) << "the typed password stays readable";

    confirm();
    EXPECT_EQ(alertMessage(), text("RegisterViewController_numberIsEmpty"));
    dismissAlerts();
    scrollToTop();
    row.account->setText(kPhone);
    row.code->setText("1234");
    confirm();
    EXPECT_EQ(alertMessage(), text("RegisterViewController_codeIsError")) << "no code was sent yet";
    dismissAlerts();
    EXPECT_FALSE(page->isBusy()) << "a refused form can be sent again";

    // A real code, then the later rows one by one.
    scrollToTop();
    row.askForCode(kPhone);
    row.typeCode(SmsCodeClient::lastCode());
    confirm();
    EXPECT_EQ(alertMessage(), text("RegisterViewController_usernameIsEmpty"));
    dismissAlerts();
    scrollToTop();
    userName->setText("xiaoming");
    confirm();
    EXPECT_EQ(alertMessage(), text("RegisterViewController_birthdayIsEmpty"));
    dismissAlerts();
    scrollToTop();
    chooseBirthdayAndHeight();
    // Without the agreement the agreement wins over the missing sex.
    scrollToAndTap(TestUi::find(page, "approvalButton"));
    EXPECT_FALSE(page->isAgreementAccepted());
    EXPECT_EQ(TestUi::findWidget(page, "checkImageView"), nullptr) << "the check mark is gone";
    confirm();
    EXPECT_EQ(alertMessage(), text("RegisterViewController_profileIsEmpty"));
    dismissAlerts();
    scrollToAndTap(TestUi::find(page, "approvalButton"));
    confirm();
    EXPECT_EQ(alertMessage(), text("RegisterViewController_genderIsEmpty"));
    dismissAlerts();

    TestUi::settle();
    EXPECT_TRUE(signUps().isEmpty());
    EXPECT_TRUE(health.heights.isEmpty()) << "nothing reaches the health store before the checks pass";
}

TEST_F(RegisterTest, SignUpMakesTheAccountTheOwnerAndGoesOnToBindAScale)
{
    open(480);
    TestUi::saveScreenshot(window.get(), "registration_480");
    server->on("POST", kSignUpPath, ScriptedReply::envelope(20000, signUpReply()).after(200));
    row.askForCode(kPhone);
    row.typeCode(SmsCodeClient::lastCode());
    password->setText("p4ssw0rd");
    userName->setText("xiaoming");
    chooseBirthdayAndHeight();
    const QString birthday = QStringLiteral("1992-06-01");
    const QString height = QStringLiteral("162");
    EXPECT_EQ(TestUi::find<QLabel>(page, "birthdayLabel")->text(), birthday);
    EXPECT_EQ(TestUi::find<QLabel>(page, "heightLabel")->text(), "162 cm");
    scrollToAndTap(TestUi::find(page, "maleImageView"));
    TestUi::saveScreenshot(window.get(), "registration_filled_480");

    confirm();
    TestUi::tap(TestUi::find<Button>(page, "conformButton"));  // a second tap while waiting
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController()->objectName() == "BindDeviceViewController"; }));
    EXPECT_EQ(navigation->topViewController()->property("fromControllerType"), QVariant(1));

    ASSERT_EQ(signUps().size(), 1);
    const RecordedRequest request = signUps().first();
    const QList<QPair<QString, QString>> expected{
        {"login", kPhone},       {"password", "p4ssw0rd"}, {"account_name", "xiaoming"},
        {"birthday", birthday},  {"height", height},       {"gender", "1"},
        {"waistline", "0"},      {"hip", "0"},             {"avatar_have_flag", "0"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(request.field(key), value) << key.toStdString();
    EXPECT_FALSE(request.fieldNames().contains("code")) << "the code itself is not sent";
    ASSERT_EQ(health.heights.size(), 1);
    EXPECT_DOUBLE_EQ(health.heights.first(), height.toDouble() / 100.0);

    const QVariantMap owner = DBUser().findWithUid("1");
    EXPECT_EQ(owner.value("serverID").toString(), "5120");
    EXPECT_EQ(owner.value("usertype").toString(), "0");
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUserInfo().value("serverID").toString(), "5120");
    UserDefaults& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("DefaultShowEmail"), kPhone);
    EXPECT_EQ(defaults.stringForKey("DefaultSession"), "n3w-s3ss10n");
    EXPECT_EQ(defaults.stringForKey("username_im"), "im5120");
    EXPECT_EQ(defaults.stringForKey("password_im"), "impw");
    const QVariantList firstLogins = QuenvarUserDefault::getIsFirstLoginIn();
    ASSERT_EQ(firstLogins.size(), 1);
    EXPECT_EQ(firstLogins.first().toMap().value("user_id").toString(), "5120");
    EXPECT_EQ(firstLogins.first().toMap().value("loginIn_flag").toString(), "1");
}

TEST_F(RegisterTest, RefusalsAndNoNetworkKeepTheFormFilled)
{
    open(480);
    row.askForCode(kPhone);
    row.typeCode(SmsCodeClient::lastCode());
    userName->setText("xiaoming");
    chooseBirthdayAndHeight();
    scrollToAndTap(TestUi::find(page, "maleImageView"));

    Reachability::shared()->setForced(false);
    confirm();
    EXPECT_EQ(alertMessage(), text("noNetWork"));
    dismissAlerts();
    Reachability::shared()->setForced(std::nullopt);
    EXPECT_EQ(health.heights.size(), 1) << "the height is written even when nothing is sent";

    const struct
    {
        const char* serverText;
        QString shown;
    } cases[] = {{"该手机号已注册", "该手机号已注册"}, {"phone taken", text("badNetWork")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverText);
        server->on("POST", kSignUpPath, ScriptedReply::envelope(40001, QVariant(), QString::fromUtf8(c.serverText)));
        confirm();
        ASSERT_TRUE(waitUntil([&] { return !alertMessage().isEmpty(); }));
        EXPECT_EQ(alertMessage(), c.shown);
        dismissAlerts();
        EXPECT_FALSE(page->isBusy());
    }
    EXPECT_EQ(signUps().size(), 2);
    EXPECT_EQ(userName->text(), "xiaoming");
    EXPECT_TRUE(UserDefaults::standard().stringForKey("DefaultSession").isEmpty()) << "nobody signed in";
}

TEST_F(RegisterTest, ChildBirthdaysEarnTheRegistrationWarnings)
{
    open(568);
    const int year = Clock::today().year();
    const struct
    {
        QDate date;
        const char* key;  // nullptr: no warning
    } cases[] = {{QDate(year - 10, 12, 31), "RegisterViewController_lowAge10"},
                 {QDate(year - 11, 1, 1), "RegisterViewController_lowAge18"},
                 {QDate(year - 17, 1, 1), "RegisterViewController_lowAge18"},
                 {QDate(year - 18, 1, 1), nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        scrollToAndTap(TestUi::find(page, "birthdayEntry"));
        ASSERT_NE(page->pickers()->datePicker(), nullptr);
        page->pickers()->datePicker()->setDate(c.date);
        TestUi::tap(TestUi::find(page->pickers()->birthdaySheet(), "pickerConfirmButton"));
        TestUi::settle();
        if (c.key) {
            ASSERT_NE(AlertView::topAlert(), nullptr);
            EXPECT_EQ(alertMessage(), text(c.key));
            EXPECT_EQ(AlertView::topAlert()->title(), text("warm_alert"));
            EXPECT_EQ(AlertView::topAlert()->buttonTitles(), QStringList{text("ok")});
        } else {
            EXPECT_TRUE(alertMessages().isEmpty());
        }
        dismissAlerts();
        EXPECT_EQ(page->pickers()->_birthday, c.date.toString("yyyy-MM-dd")) << "kept whatever the warning";
    }
    // The keys have the app's Chinese texts.
    EXPECT_EQ(text("RegisterViewController_lowAge10"), QStringLiteral("年龄小于10岁的儿童无法测量体脂肪率等指标!"));
    EXPECT_EQ(text("warm_alert"), QStringLiteral("温馨提示"));
}

// The registration's date and height wheels lie on an overlay where the form puts them and close
// only through their one confirm plate, and the height wheel writes its unit as the form does.
TEST_F(RegisterTest, DateAndHeightWheelsCloseOnlyByTheirConfirmBar)
{
    for (const int screen : {568, 480}) {
        SCOPED_TRACE(screen);
        open(screen);
        EXPECT_EQ(TestUi::findWidget(page, "headImageView")->geometry(), QRect(108, 10, 104, 104));
        const struct
        {
            const char* entry;
            std::function<QWidget*()> overlay;
            const char* picture;
            std::function<QRect(int)> pickerFrame;
        } wheels[] = {{"birthdayEntry", [&] { return page->pickers()->birthdaySheet(); }, "birthday",
                       [](int h) { return QRect(0, int(0.25 * h), 320, 190); }},
                      {"heightEntry", [&] { return page->pickers()->heightSheet(); }, "height",
                       [](int h) { return QRect(0, int(0.3 * h), 320, 50); }}};
        for (const auto& w : wheels) {
            SCOPED_TRACE(w.entry);
            scrollToAndTap(TestUi::find(page, QLatin1String(w.entry)));
            QWidget* overlay = w.overlay();
            ASSERT_NE(overlay, nullptr);
            QWidget* cancel = TestUi::findWidget(overlay, "pickerCancelButton");
            EXPECT_TRUE(!cancel || !cancel->isVisible()) << "no way out but choosing";
            auto* sheet = qobject_cast<PickerSheet*>(overlay);
            ASSERT_NE(sheet, nullptr);
            auto* sure = TestUi::find<Button>(overlay, "pickerConfirmButton");
            ASSERT_NE(sure, nullptr);
            ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(sure); }));
            const auto inWindow = [&](QWidget* v) { return QRect(v->mapTo(window.get(), QPoint(0, 0)), v->size()); };
            EXPECT_EQ(sheet->backdrop()->geometry(), window->rect()) << "the overlay covers the bars too";
            QWidget* wheel = sheet->datePicker() ? static_cast<QWidget*>(sheet->datePicker()) : sheet->wheelPicker(0);
            EXPECT_EQ(inWindow(wheel), w.pickerFrame(screen));
            EXPECT_EQ(inWindow(sure), QRect(85, int(0.75 * screen), 149, 43));
            EXPECT_FALSE(sure->backgroundImage().isNull()) << "the confirm plate picture";
            QTest::mouseClick(sheet->backdrop(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 20));
            TestUi::settle();
            EXPECT_EQ(w.overlay(), overlay) << "a tap on the overlay does not close it";
            EXPECT_EQ(TestUi::text(sure), QStringLiteral("确定"));
            EXPECT_TRUE(TestUi::isTappable(sure));
            if (PickerView* height = page->pickers()->heightPicker(); height && overlay == page->pickers()->heightSheet())
                EXPECT_EQ(height->titleForRow(0, 1), QStringLiteral("cm"));
            TestUi::saveScreenshot(window.get(), QStringLiteral("register_%1_wheel_%2").arg(QLatin1String(w.picture)).arg(screen));
            TestUi::tap(sure);
            ASSERT_TRUE(waitUntil([&] { return !w.overlay(); }));
        }
        EXPECT_FALSE(page->pickers()->_birthday.isEmpty());
        EXPECT_EQ(TestUi::text(TestUi::find(page, "heightLabel")), QStringLiteral("170 cm"));
        TearDown();
        SetUp();
    }
}

// The registration's waist-hip picker keeps a way out: picture buttons side by side under its
// wheels; cancelling leaves the entry empty, confirming writes the pair.
TEST_F(RegisterTest, WaistHipPickerHasPictureButtonsAndCanBeCancelled)
{
    for (const int screen : {568, 480}) {
        SCOPED_TRACE(screen);
        open(screen);
        const auto inWindow = [&](QWidget* v) { return QRect(v->mapTo(window.get(), QPoint(0, 0)), v->size()); };
        const int buttonsY = int(0.7 * screen);
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(cancel ? "cancel" : "confirm");
            scrollToAndTap(TestUi::find(page, "waistHipRatioEntry"));
            PickerSheet* sheet = page->pickers()->waistHipSheet();
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(sheet->cancelButton()); }));
            EXPECT_EQ(inWindow(sheet->cancelButton()), QRect(40, buttonsY, 100, 43));
            EXPECT_EQ(inWindow(sheet->doneButton()), QRect(180, buttonsY, 100, 43));
            for (Button* button : {sheet->cancelButton(), sheet->doneButton()}) {
                EXPECT_FALSE(button->backgroundImage().isNull()) << "a picture";
                EXPECT_TRUE(TestUi::text(button).isEmpty()) << "the picture carries its word";
            }
            EXPECT_EQ(inWindow(page->pickers()->ratioPicker1()), QRect(0, int(0.3 * screen), 160, 50));
            if (cancel)
                TestUi::saveScreenshot(window.get(), QStringLiteral("register_waist_hip_wheel_%1").arg(screen));
            TestUi::tap(cancel ? sheet->cancelButton() : sheet->doneButton());
            ASSERT_TRUE(waitUntil([&] { return !page->pickers()->waistHipSheet(); }));
            EXPECT_EQ(page->pickers()->_ratio.isEmpty(), cancel);
            if (!cancel)
                EXPECT_EQ(TestUi::text(TestUi::find(page, "waistHipRatioLabel")), page->pickers()->_ratio);
        }
        TearDown();
        SetUp();
    }
}

} // namespace register_screen_test
