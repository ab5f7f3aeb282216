// A manual sport record sent to the library against the dev server program whose answer comes
// late: the user taps "上传" and leaves the form with its back button before the answer. The
// record is marked as submitted all the same, so the manual-record list does not offer it for a
// second submission.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"
#include "SqliteFileQuery.h"

#include "account/SignedInAccountStore.h"
#include "diet/submissions/DietAndSportsUploadSportViewController.h"
#include "diet/submissions/SubmissionPickerPanel.h"
#include "diet/submissions/TappableLabel.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "platform/kit/Window.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/FormScrolling.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SubmissionLateAnswerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        server->setReplyDelay(400, {QStringLiteral("upload_sport")});
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
        const QVariantMap user = signUpOnDevServer({{"user_name", "13700137072"}, {"password", "pw-2468"},
                                                    {"account_name", QStringLiteral("跳绳人")}, {"birthday", "1992-04-05"},
                                                    {"height", "168"}, {"gender", "0"}, {"waistline", "0"},
                                                    {"hip", "0"}, {"avatar_have_flag", "0"}});
        ASSERT_FALSE(user.isEmpty());
        SignedInAccountStore::store(user, {});
        window = std::make_unique<Window>();
        navigation = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
    }

    void TearDown() override
    {
        window.reset();
        TestUi::settle();
    }

    // The sport form of a manual record, filled in and ready to upload.
    DietAndSportsUploadSportViewController* filledForm()
    {
        const QVariantMap record{{"id", "17"}, {"name", QStringLiteral("跳绳")}, {"calorie", "300"}, {"upload_flag", "0"}};
        QuenvarUserDefault::saveDietAndSportsManuallyAddSportRecord(QVariantList{record});
        auto* form = new DietAndSportsUploadSportViewController(record, 0);
        navigation->pushViewController(form, false);
        TestUi::settle();
        tap(form, form->categoryLabel());
        if (!QTest::qWaitFor([form] { return form->pickerPanel() && form->pickerPanel()->isVisible(); }, 5000))
            return nullptr;
        TestUi::tap(form->pickerPanel()->sureButton());
        TestUi::settle();
        tap(form, form->heatField());
        TestUi::type(form->heatField(), "12");
        tap(form, form->descriptionView());
        TestUi::type(form->descriptionView(), QStringLiteral("双脚跳"));
        TestUi::settle();
        return form;
    }
    void tap(DietAndSportsUploadSportViewController* form, QWidget* target)
    {
        EXPECT_TRUE(FormScrolling::revealAndTap(form->scrollView(), target));
        TestUi::settle();
    }
    QVariantMap storedRecord() const
    {
        return QuenvarUserDefault::getDietAndSportsManuallyAddSportRecord().value(0).toMap();
    }
    QList<QStringList> submissions() const
    {
        return querySqliteFile(data.filePath(QStringLiteral("devserver.sqlite")),
                               "SELECT kind, history_id FROM library_submissions");
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
};

TEST_F(SubmissionLateAnswerTest, LeavingDuringTheUploadStillMarksTheRecord)
{
    QPointer<DietAndSportsUploadSportViewController> form = filledForm();
    ASSERT_TRUE(form);
    tap(form, form->uploadButton());
    ASSERT_TRUE(form->isUploading());
    ASSERT_TRUE(TestUi::tap(form->navigationItem()->leftBarButtonItem()->customView()));
    QTRY_VERIFY_WITH_TIMEOUT(!form, 5000);
    EXPECT_EQ(storedRecord().value("upload_flag"), "0") << "the answer is still on its way";

    QTRY_COMPARE_WITH_TIMEOUT(storedRecord().value("upload_flag").toString(), QStringLiteral("1"), 10000);
    EXPECT_EQ(submissions(), (QList<QStringList>{{"sport", "17"}}));
    const QVariantMap kept = storedRecord().value("sport").toMap();
    EXPECT_EQ(kept.value("per_calorie"), "12");
    EXPECT_EQ(kept.value("description"), QStringLiteral("双脚跳"));
    EXPECT_EQ(TestUi::shownAlert(), nullptr) << "nothing shows over the screen the user went back to";
}

} // namespace
