#include "ExpertFixture.h"

#include "community/experts/ApplicationStepBand.h"
#include "community/experts/ApplyForJoinTheCircleProcessViewController.h"
#include "community/experts/ApplyForJoinTheCircleViewController.h"
#include "community/experts/ApplyForJoinTheHealthExpertsProcessViewController.h"
#include "community/experts/ApplyForJoinTheHealthExpertsViewController.h"
#include "community/experts/HealthExpertAndCircleJoinViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

class PartnerApplicationPagesTest : public ExpertFixture
{
protected:
    HealthExpertAndCircleJoinViewController* openJoinPage(const QVariantMap& expert, const QVariantMap& institution,
                                                          int height = 568)
    {
        auto* page = new HealthExpertAndCircleJoinViewController(expert, institution);
        pushOnOpener(page, height);
        return page;
    }

    static QVariantMap institutionRecord(int status)
    {
        return {{"request_type", "1"}, {"club_name", "瘦身中心"}, {"name", "王先生"}, {"tel", "13912345678"},
                {"content", "体重管理与营养指导"}, {"check_status", status}};
    }

    static QVariantMap expertRecord(int status)
    {
        return {{"request_type", "0"}, {"content", "高级公共营养师"}, {"name", "李"}, {"tel", "13812345678"},
                {"check_status", status}};
    }

    void typeInto(TextField* field, const QString& text)
    {
        field->setFocus();
        TestUi::type(field, text);
    }
};

} // namespace

TEST_F(PartnerApplicationPagesTest, EachOptionShowsTheFormOrTheProgressOfItsKind)
{
    HealthExpertAndCircleJoinViewController* page = openJoinPage(QVariantMap(), QVariantMap());
    EXPECT_TRUE(qobject_cast<ApplyForJoinTheCircleViewController*>(page->currentChild()));
    EXPECT_TRUE(qobject_cast<ApplyForJoinTheHealthExpertsViewController*>(page->child(1)));
    EXPECT_EQ(page->currentOptionItem(), page->optionItems().at(0)) << "机构 is chosen at start";
    EXPECT_EQ(page->optionBarLine()->x(), 0);
    EXPECT_TRUE(page->optionBarLine()->styleSheet().contains(ThemeColor::gloablTextColor().name()));
    saveShot(QStringLiteral("partner_institution_form"));

    page = openJoinPage(QVariantMap(), institutionRecord(2));
    EXPECT_TRUE(qobject_cast<ApplyForJoinTheCircleProcessViewController*>(page->currentChild()));
    ASSERT_TRUE(TestUi::tap(page->optionItems().at(1)));
    EXPECT_TRUE(qobject_cast<ApplyForJoinTheHealthExpertsViewController*>(page->currentChild()));
    saveShot(QStringLiteral("partner_expert_form"));
    ViewController* shown = page->currentChild();
    ASSERT_TRUE(TestUi::tap(page->optionItems().at(1)));
    EXPECT_EQ(page->currentChild(), shown) << "the chosen option again changes nothing";
    EXPECT_TRUE(page->optionItems().at(1)->isSelectedState());
}

TEST_F(PartnerApplicationPagesTest, ASentFormTurnsIntoItsProgressAndTheOtherTabKeepsItsPage)
{
    HealthExpertAndCircleJoinViewController* page = openJoinPage(QVariantMap(), QVariantMap());
    ViewController* institution = page->child(0);
    ASSERT_TRUE(TestUi::tap(page->optionItems().at(1)));
    auto* form = qobject_cast<ApplyForJoinTheHealthExpertsViewController*>(page->currentChild());
    ASSERT_TRUE(form);

    // Every field empty: only the first check speaks.
    ASSERT_TRUE(TestUi::tap(form->applyButton()));
    EXPECT_EQ(TestUi::alertMessages(), QStringList{"请填写您的资质"});
    TestUi::dismissAlerts();
    typeInto(form->categoryTextField(), QStringLiteral("  "));
    typeInto(form->accountTextField(), QStringLiteral("李"));
    typeInto(form->phoneTextField(), QStringLiteral("0381234567"));
    ASSERT_TRUE(TestUi::tap(form->applyButton()));
    EXPECT_EQ(TestUi::alertMessage(), "请输入正确的手机号码！");
    TestUi::dismissAlerts();
    EXPECT_TRUE(requestsTo(kSavePath).isEmpty());

    form->phoneTextField()->clear();
    typeInto(form->phoneTextField(), QStringLiteral("13812345678"));
    answer("POST", kSavePath, QVariantMap{{"check_status", 1}}, 300);
    ASSERT_TRUE(TestUi::tap(form->applyButton()));
    form->applyJoinHealthExpert();
    EXPECT_TRUE(waitUntil([page] {
        return qobject_cast<ApplyForJoinTheHealthExpertsProcessViewController*>(page->currentChild()) != nullptr;
    }));
    ASSERT_EQ(requestsTo(kSavePath).size(), 1) << "two taps, one request";
    const RecordedRequest sent = requestsTo(kSavePath).first();
    EXPECT_EQ(sent.field("request_type"), "0");
    EXPECT_EQ(sent.field("content"), "  ") << "spaces are sent as typed";
    EXPECT_FALSE(sent.hasField("club_name"));
    auto* progress = qobject_cast<ApplyForJoinTheHealthExpertsProcessViewController*>(page->currentChild());
    EXPECT_EQ(progress->applyJoinInfo().keys(), (QStringList{"check_status", "content", "name", "request_type", "tel"}));
    EXPECT_EQ(progress->processBackView()->lightNames(), (QStringList{"green", "grey", "grey", "grey"}));
    EXPECT_EQ(TestUi::text(progress->accountTextField()), "李");

    ASSERT_TRUE(TestUi::tap(page->optionItems().at(0)));
    EXPECT_EQ(page->currentChild(), institution) << "the institution's page is the same one";
    ASSERT_TRUE(TestUi::tap(page->optionItems().at(1)));
    EXPECT_EQ(page->currentChild(), progress);
}

TEST_F(PartnerApplicationPagesTest, TheInstitutionFormChecksItsDescriptionAndScrollsTheEditedFieldClear)
{
    for (int height : {568, 480}) {
        HealthExpertAndCircleJoinViewController* page = openJoinPage(QVariantMap(), QVariantMap(), height);
        auto* form = qobject_cast<ApplyForJoinTheCircleViewController*>(page->currentChild());
        ASSERT_TRUE(form);
        typeInto(form->accountTextField(), QStringLiteral("瘦身中心"));
        typeInto(form->namedTextField(), QStringLiteral("王先生"));
        EXPECT_EQ(form->scrollView()->contentOffset().y(), 0);
        typeInto(form->phoneTextField(), QStringLiteral("13912345678"));
        EXPECT_TRUE(waitUntil([form] { return form->scrollView()->contentOffset().y() == 102; }));
        ASSERT_TRUE(TestUi::tap(form->applyButton()));
        EXPECT_EQ(TestUi::alertMessage(), "请简单描述您的机构") << "the untouched box is no description";
        TestUi::dismissAlerts();
        form->textView()->setFocus();
        const int expected = height == 568 ? 190 : 270;
        EXPECT_TRUE(waitUntil([&] { return form->scrollView()->contentOffset().y() == expected; }))
            << form->scrollView()->contentOffset().y();
        saveShot(height == 568 ? QStringLiteral("partner_institution_form_editing")
                               : QStringLiteral("partner_institution_form_editing_480"));
        TestUi::type(form->textView(), QStringLiteral("体重管理"));
        answer("POST", kSavePath, QVariantMap{{"check_status", 1}, {"id", 9}});
        ASSERT_TRUE(TestUi::tap(form->applyButton()));
        EXPECT_TRUE(waitUntil([page] {
            return qobject_cast<ApplyForJoinTheCircleProcessViewController*>(page->currentChild()) != nullptr;
        }));
        auto* progress = qobject_cast<ApplyForJoinTheCircleProcessViewController*>(page->currentChild());
        EXPECT_EQ(progress->applyInfo().keys(), (QStringList{"check_status", "club_name", "content", "name", "request_type", "tel"}));
        EXPECT_EQ(progress->applyInfo().value("request_type").toString(), "1");
        navigation->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(PartnerApplicationPagesTest, ProgressPagesDrawTheReviewStepsAndOfferARefusedApplicationAgain)
{
    const struct {
        int height;
        int status;
        QStringList lights;
        int expertButtonY;
        int institutionButtonY;
    } cases[] = {
        {568, 3, {"green", "green", "green", "grey"}, -1, -1},
        {480, 3, {"green", "green", "green", "grey"}, -1, -1},
        {568, 5, {"green", "green", "green", "red"}, 357, 402},
        {480, 5, {"green", "green", "green", "red"}, 302, 392},
    };
    for (const auto& c : cases) {
        HealthExpertAndCircleJoinViewController* page =
            openJoinPage(expertRecord(c.status), institutionRecord(c.status), c.height);
        auto* institution = qobject_cast<ApplyForJoinTheCircleProcessViewController*>(page->currentChild());
        ASSERT_TRUE(institution);
        EXPECT_EQ(institution->processBackView()->lightNames(), c.lights);
        EXPECT_EQ(TestUi::text(institution->processBackView()->titles().at(3)), c.status == 5 ? "审核未通过" : "审核通过");
        EXPECT_EQ(TestUi::text(institution->accountTextField()), "瘦身中心");
        EXPECT_EQ(institution->accountTextField()->isEnabled(), c.status == 5);
        EXPECT_EQ(institution->textView()->isReadOnly(), c.status != 5);
        const QString suffix = QStringLiteral("_%1%2").arg(c.status).arg(c.height == 480 ? "_480" : "");
        saveShot(QStringLiteral("partner_institution_progress") + suffix);
        ASSERT_TRUE(TestUi::tap(page->optionItems().at(1)));
        auto* expert = qobject_cast<ApplyForJoinTheHealthExpertsProcessViewController*>(page->currentChild());
        ASSERT_TRUE(expert);
        EXPECT_EQ(expert->processBackView()->lightNames(), c.lights);
        saveShot(QStringLiteral("partner_expert_progress") + suffix);
        if (c.status == 5) {
            ASSERT_TRUE(expert->reApplyButton());
            EXPECT_EQ(expert->reApplyButton()->y(), c.expertButtonY);
            ASSERT_TRUE(institution->reApplyButton());
            EXPECT_EQ(institution->reApplyButton()->y(), c.institutionButtonY);
            if (c.height == 480)
                EXPECT_EQ(institution->scrollView()->contentSize(), QSize(320, 560));
        } else {
            EXPECT_FALSE(expert->reApplyButton());
            EXPECT_FALSE(expert->categoryTextField()->isEnabled());
        }
        navigation->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(PartnerApplicationPagesTest, AnAcceptedReapplicationRedrawsTheStepsAndLocksTheData)
{
    HealthExpertAndCircleJoinViewController* page = openJoinPage(expertRecord(5), institutionRecord(5));
    auto* institution = qobject_cast<ApplyForJoinTheCircleProcessViewController*>(page->currentChild());
    ASSERT_TRUE(institution);
    institution->textView()->clear();
    ASSERT_TRUE(TestUi::tap(institution->reApplyButton()));
    EXPECT_EQ(TestUi::alertMessage(), "请简单描述您的机构");
    TestUi::dismissAlerts();
    institution->endEdit();
    EXPECT_EQ(institution->textView()->text(), "") << "a tap on the page brings no placeholder text back";
    TestUi::type(institution->textView(), QStringLiteral("新的描述"));
    answer("POST", kSavePath, QVariantMap{{"check_status", 1}});
    ASSERT_TRUE(TestUi::tap(institution->reApplyButton()));
    EXPECT_TRUE(waitUntil([institution] { return institution->processBackView()->lightNames().first() == "green"
                                                  && institution->processBackView()->lightNames().at(3) == "grey"; }));
    EXPECT_EQ(requestsTo(kSavePath).last().field("content"), "新的描述");
    EXPECT_EQ(requestsTo(kSavePath).last().field("club_name"), "瘦身中心");
    EXPECT_FALSE(institution->accountTextField()->isEnabled());
    EXPECT_TRUE(institution->textView()->isReadOnly());
    EXPECT_FALSE(institution->reApplyButton()->isVisible());
    EXPECT_EQ(page->child(0), institution) << "the page is not told";
}

TEST_F(PartnerApplicationPagesTest, FormPicturesOnTheSmallScreen)
{
    HealthExpertAndCircleJoinViewController* page = openJoinPage(QVariantMap(), QVariantMap(), 480);
    saveShot(QStringLiteral("partner_institution_form_480"));
    ASSERT_TRUE(TestUi::tap(page->optionItems().at(1)));
    auto* form = qobject_cast<ApplyForJoinTheHealthExpertsViewController*>(page->currentChild());
    ASSERT_TRUE(form);
    EXPECT_TRUE(TestUi::isTappable(form->applyButton())) << "the button is within the small screen";
    saveShot(QStringLiteral("partner_expert_form_480"));
}
