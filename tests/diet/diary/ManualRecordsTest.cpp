#include "DiaryFixture.h"
#include "PlanDayEditorStandIn.h"

#include "ui/CalorieEntryPanel.h"
#include "diet/diary/DiaryKindList.h"
#include "diet/diary/DietAndSportsMainViewController.h"
#include "diet/diary/DietAndSportsManuallyAddViewController.h"
#include "diet/diary/ManuallyAddRecordCell.h"
#include "diet/rules/DiaryDay.h"
#include "diet/rules/LoadedDiaryDays.h"
#include "diet/rules/ManualRecordList.h"
#include "diet/rules/ManualRecordWriteBack.h"
#include "diet/rules/UnansweredSubmissions.h"
#include "diet/submissions/DietAndSportsUploadFoodViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Button.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "store/QuenvarUserDefault.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QTest>

namespace {

QVariantMap manual(const char* name, int calorie, int id, const char* ticked = "0")
{
    return {{"name", QString::fromUtf8(name)}, {"calorie", QString::number(calorie)}, {"id", QString::number(id)},
            {"selected_flag", ticked}, {"upload_flag", "0"}, {"check_status", "0"}};
}

QStringList names(const QVariantList& records)
{
    QStringList list;
    for (const QVariant& record : records)
        list << record.toMap().value("name").toString();
    return list;
}

class ManualRecordsTest : public DiaryFixture
{
protected:
    void SetUp() override
    {
        DiaryFixture::SetUp();
        UserDefaults::standard().setObject("3", "dietAndSportsCurrentSelectedType");  // lunch
        UserDefaults::standard().setObject("510", "dietAndSportsCurrentRecordId");
    }

    void serveFoods(const QVariantList& records)
    {
        server.on("PUT", path("get_history_for_food.json"),
                  ScriptedReply::envelope(20000, QVariantMap{{"history_ary", records}}));
    }

    DietAndSportsManuallyAddViewController* openList()
    {
        if (!window)
            open();
        auto* list = new DietAndSportsManuallyAddViewController;
        list->setTitle(QStringLiteral("手动添加"));
        navigation->pushViewController(list, false);
        TestUi::settle();
        return list;
    }

    DietAndSportsManuallyAddViewController* list() const
    {
        return qobject_cast<DietAndSportsManuallyAddViewController*>(top());
    }

    bool idle()
    {
        return QTest::qWaitFor([this] { return list() && !list()->records().busy(); }, 5000);
    }

    ManuallyAddRecordCell* row(int index)
    {
        auto* table = TestUi::find<TableView>(window.get(), "recordTableView");
        return table ? qobject_cast<ManuallyAddRecordCell*>(table->cellForRow({0, index})) : nullptr;
    }

    bool tick(int index)
    {
        ManuallyAddRecordCell* cell = row(index);
        const bool tapped = cell && TestUi::tap(TestUi::findWidget(cell, "chooseSign"));
        TestUi::settle();
        return tapped;
    }

    // On the page on top: the diary below has an "addButton" of its own.
    bool tapNamed(const char* name)
    {
        const bool tapped = TestUi::tap(TestUi::findWidget(top(), QLatin1String(name)));
        TestUi::settle();
        return tapped;
    }
};

} // namespace

TEST_F(ManualRecordsTest, ListLoadsOncePerKindAndSignInAndForgetsTicksWhenLeft)
{
    serveFoods({manual("米饭", 116, 1), manual("面条", 280, 2)});
    openList();
    ASSERT_TRUE(idle());
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(row(0), "recordNameLabel")), "米饭");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(row(0), "energyLabel")), "116 kcal");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(row(0), "uploadButton")), "上传");
    ASSERT_TRUE(tick(1));
    EXPECT_EQ(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().at(1).toMap().value("selected_flag"), "1");
    for (int height : {568, 480}) {
        if (height == 480) {
            window.reset();
            open(480);
            openList();  // the record ticked above is still ticked in the file
        }
        shot(QStringLiteral("diet_manual_list_%1").arg(height));
    }
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().at(1).toMap().value("selected_flag"), "0");

    openList();
    EXPECT_EQ(requestsTo("get_history_for_food.json"), 1);  // the file serves this sign-in
    EXPECT_EQ(names(list()->records().records()), (QStringList{"米饭", "面条"}));

    navigation->popViewController(false);
    UserDefaults::standard().setObject("7", "dietAndSportsCurrentSelectedType");
    server.on("PUT", path("get_history_for_sport.json"), ScriptedReply::envelope(20000, QVariantMap{{"history_ary", QVariantList()}}));
    openList();
    ASSERT_TRUE(idle());
    EXPECT_EQ(requestsTo("get_history_for_sport.json"), 1);
    EXPECT_TRUE(TestUi::findWidget(window.get(), "noDataLabel")->isVisible());
    EXPECT_FALSE(TestUi::findWidget(window.get(), "addButton")->isVisible());
}

TEST_F(ManualRecordsTest, EditorReplacesASameNamedRecordAndConvertsKilojoules)
{
    serveFoods({manual("苹果", 50, 1), manual("梨", 40, 2)});
    server.on("PUT", path("add_food_history.json"), ScriptedReply::envelope(20000, QVariantMap{{"data_id_ary", QVariantList{88}}}));
    openList();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tapNamed("addOneRecordButton"));
    CalorieEntryPanel* editor = list()->editor();
    ASSERT_NE(editor, nullptr);
    TestUi::type(editor->nameField(), "苹果");
    TestUi::type(editor->kilojouleField(), "1000");
    EXPECT_EQ(editor->energyField()->text(), "239");
    shot(QStringLiteral("diet_manual_editor_568"));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(editor, "confirmButton")));
    EXPECT_EQ(TestUi::alertMessage(), "您之前有一条同名的记录，是否要替换");
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(idle());
    const RecordedRequest sent = lastRequestTo("add_food_history.json");
    EXPECT_EQ(sent.field("food_history_params[][name]"), "苹果");
    EXPECT_EQ(sent.field("food_history_params[][calorie]"), "239");
    EXPECT_EQ(sent.field("food_history_params[][code]"), "lunch");
    EXPECT_FALSE(sent.hasField("food_history_params[][id]"));
    const QVariantList records = list()->records().records();
    EXPECT_EQ(names(records), (QStringList{"苹果", "梨"}));
    EXPECT_EQ(records.first().toMap().value("id"), "88");
    EXPECT_EQ(records.first().toMap().value("selected_flag"), "1");
    EXPECT_EQ(names(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord()), (QStringList{"苹果", "梨"}));
}

TEST_F(ManualRecordsTest, EditorRefusesACommaInTheName)
{
    serveFoods({manual("梨", 40, 2)});
    openList();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tapNamed("addOneRecordButton"));
    CalorieEntryPanel* editor = list()->editor();
    ASSERT_NE(editor, nullptr);
    TestUi::type(editor->nameField(), "饭,菜");
    TestUi::type(editor->energyField(), "100");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(editor, "confirmButton")));
    EXPECT_EQ(TestUi::alertMessage(), "名称不能含有“,”！");
    EXPECT_EQ(requestsTo("add_food_history.json"), 0);
}

TEST_F(ManualRecordsTest, TickedRecordsGoToTheDiaryDayWithTheirIdsByPosition)
{
    serveFoods({manual("米饭", 116, 1), manual("面条", 280, 2), manual("包子", 200, 3)});
    server.on("PUT", path("add_multiple_food.json"), ScriptedReply::envelope(20000, QVariantMap{{"data_id_ary", QVariantList{71, 72}}}));
    pushDiary(dayReply("2015-06-10", 1500, 100, 0));
    auto* diary = qobject_cast<DietAndSportsMainViewController*>(top());
    ASSERT_NE(diary, nullptr);
    ASSERT_TRUE(tapNamed("kindRow_2"));
    TableView* records = diary->kindList()->recordTable();
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(records->cellForRow({0, 1}), "quickAddButton")));
    TestUi::settle();
    ASSERT_NE(list(), nullptr);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tapNamed("addButton"));
    EXPECT_EQ(TestUi::alertMessage(), "请选择你要添加的记录！");
    TestUi::dismissAlerts();
    ASSERT_TRUE(tick(0));
    ASSERT_TRUE(tick(2));
    ASSERT_TRUE(tapNamed("addButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == diary; }, 5000));

    const RecordedRequest sent = lastRequestTo("add_multiple_food.json");
    EXPECT_EQ(sent.field("food_sport_record_id"), "510");
    EXPECT_EQ(sent.fieldValues("food_params[][name]"), (QStringList{"米饭", "包子"}));
    EXPECT_EQ(sent.fieldValues("food_params[][code]"), (QStringList{"lunch", "lunch"}));
    EXPECT_EQ(sent.fieldValues("food_params[][food_id]"), (QStringList{"0", "0"}));
    EXPECT_FALSE(sent.hasField("food_params[][selected_flag]"));
    const QVariantList lunch = DiaryDay::records(diary->loadedDays().shown(), 2);
    ASSERT_EQ(lunch.size(), 2);
    EXPECT_EQ(lunch.at(0).toMap().value("data_id"), "71");
    EXPECT_EQ(lunch.at(1).toMap().value("data_id"), "72");
    EXPECT_FALSE(lunch.at(0).toMap().contains("code"));
    EXPECT_EQ(diary->loadedDays().shown().value("total_intake_calorie"), "416");
    EXPECT_TRUE(diary->kindList()->isPanelOpen());
    for (int height : {568, 480}) {
        if (height == 480) {
            window.reset();
            open(480);
            pushDiary(dayReply("2015-06-10", 1500, 100, 0, {QVariant(QVariantList{QVariantMap{{"name", "粥"}, {"calorie", "100"},
                                                                                          {"food_id", "0"}, {"data_id", "5"}}})}));
            ASSERT_TRUE(tapNamed("kindRow_0"));
        }
        shot(QStringLiteral("diet_diary_day_panel_%1").arg(height));
    }
}

TEST_F(ManualRecordsTest, AShortIdListHandsOnOnlyTheEntriesItNames)
{
    const QVariantList entries = ManualRecordList::dayEntries({manual("a", 1, 1, "1"), manual("b", 2, 2), manual("c", 3, 3, "1")},
                                                              ManualRecordList::Kind::Sport, "aerobic");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(1).toMap().value("sport_id"), "0");
    EXPECT_EQ(entries.at(1).toMap().value("code"), "aerobic");
    const QVariantList handed = ManualRecordList::withDataIds(entries, {QVariant("9")});
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().toMap().value("name"), "a");
    EXPECT_EQ(handed.first().toMap().value("data_id"), "9");
    EXPECT_EQ(ManualRecordList::uploadType({{"food_type", "1"}}, ManualRecordList::Kind::Food), "menu");
    EXPECT_EQ(ManualRecordList::uploadType({}, ManualRecordList::Kind::Food), "food");
    EXPECT_EQ(ManualRecordList::uploadType({{"food_type", "1"}}, ManualRecordList::Kind::Sport), "sport");
}

TEST_F(ManualRecordsTest, DeletingAAndCLeavesBAndAnEmptiedListShowsItsEmptyState)
{
    serveFoods({manual("a", 1, 1), manual("b", 2, 2), manual("c", 3, 3)});
    server.on("PUT", path("delete_food_history.json"), ScriptedReply::envelope(20000, QVariantMap()));
    openList();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tick(0));
    ASSERT_TRUE(tick(2));
    ASSERT_TRUE(tapNamed("deleteButton"));
    EXPECT_EQ(TestUi::alertMessage(), "是否删除选中的记录");
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastRequestTo("delete_food_history.json").field("names"), "a,c");
    EXPECT_EQ(names(list()->records().records()), QStringList{"b"});
    EXPECT_EQ(names(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord()), QStringList{"b"});

    ASSERT_TRUE(tick(0));
    ASSERT_TRUE(tapNamed("deleteButton"));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(TestUi::findWidget(window.get(), "noDataLabel")->isVisible());  // emptied: the empty state
    EXPECT_FALSE(TestUi::findWidget(window.get(), "deleteButton")->isVisible());
}

TEST_F(ManualRecordsTest, DeleteRefusesANameWithAComma)
{
    serveFoods({manual("饭,菜", 1, 1), manual("b", 2, 2)});
    openList();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tick(0));
    ASSERT_TRUE(tapNamed("deleteButton"));
    EXPECT_EQ(TestUi::alertMessage(), "名称含有“,”的记录无法删除！");
    EXPECT_EQ(requestsTo("delete_food_history.json"), 0);
}

TEST_F(ManualRecordsTest, AReplyAfterASignOutWritesNoFile)
{
    server.on("PUT", path("get_history_for_food.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"history_ary", QVariantList{manual("米饭", 116, 1)}}}).after(300));
    openList();
    ASSERT_TRUE(server.waitForRequests(1));
    signIn("0", "session-of-another-sign-in");
    navigation->popViewController(false);  // the page is gone before the reply
    QTest::qWait(600);
    EXPECT_TRUE(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().isEmpty());
    EXPECT_FALSE(ManualRecordList::fetchedThisSignIn(ManualRecordList::Kind::Food));
}

TEST_F(ManualRecordsTest, ReviewStatesOfSubmittedRecords)
{
    QVariantMap dish = manual("红烧肉", 500, 5);
    dish.insert("upload_flag", "1");
    dish.insert("food_type", "1");
    serveFoods({dish});
    int status = 1;
    server.on("PUT", path("get_upload_check_status.json"), [&status](const RecordedRequest&) {
        return ScriptedReply::envelope(20000, QVariantMap{{"check_status", status}, {"id", 31}, {"check_demo", "图片不清楚"}});
    });
    openList();
    ASSERT_TRUE(idle());
    ASSERT_EQ(TestUi::text(TestUi::findWidget(row(0), "uploadButton")), "查看状态");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(row(0), "uploadButton")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastRequestTo("get_upload_check_status.json").field("upload_type"), "menu");
    EXPECT_EQ(lastRequestTo("get_upload_check_status.json").field("record_id"), "5");
    EXPECT_EQ(TestUi::alertMessage(), "您提交的食物正在审核中，请耐心等待。。。");
    TestUi::dismissAlerts();
    status = 2;
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(row(0), "uploadButton")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(TestUi::alertMessage(), "图片不清楚");
    ASSERT_TRUE(TestUi::answerAlert(1));
    TestUi::settle();
    auto* form = qobject_cast<DietAndSportsUploadFoodViewController*>(top());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->earlierSubmissionId(), "31");
    EXPECT_EQ(form->title(), "上传食物");
}

TEST_F(ManualRecordsTest, EachRequestGoesToItsKindsAddressAndAnUnknownOneFailsUnsent)
{
    using Request = ManualRecordList::Request;
    using Kind = ManualRecordList::Kind;
    const struct
    {
        Request request;
        Kind kind;
        const char* endpoint;
    } cases[] = {
        {Request::Fetch, Kind::Food, "get_history_for_food.json"},
        {Request::Fetch, Kind::Sport, "get_history_for_sport.json"},
        {Request::Save, Kind::Food, "add_food_history.json"},
        {Request::Save, Kind::Sport, "add_sport_history.json"},
        {Request::AddToDay, Kind::Food, "add_multiple_food.json"},
        {Request::AddToDay, Kind::Sport, "add_multiple_sport.json"},
        {Request::Delete, Kind::Food, "delete_food_history.json"},
        {Request::Delete, Kind::Sport, "delete_sport_history.json"},
        {Request::ReviewState, Kind::Sport, "get_upload_check_status.json"},
    };
    for (const auto& c : cases) {
        server.on("PUT", path(c.endpoint), ScriptedReply::envelope(20000, QVariantMap()));
        bool answered = false;
        std::optional<ClientError> failure;
        ManualRecordList::sendTo(c.request, c.kind, {{"probe", c.endpoint}},
                                 [&](const QVariant&, const std::optional<ClientError>& error) {
                                     answered = true;
                                     failure = error;
                                 });
        EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 5000)) << c.endpoint;
        EXPECT_FALSE(failure.has_value()) << c.endpoint;
        EXPECT_EQ(lastRequestTo(c.endpoint).field("probe"), c.endpoint);
    }

    const int sentBefore = int(server.requests().size());
    std::optional<ClientError> failure;
    bool answered = false;
    ManualRecordList::sendTo(static_cast<Request>(99), Kind::Food, {},
                             [&](const QVariant&, const std::optional<ClientError>& error) {
                                 answered = true;
                                 failure = error;
                             });
    EXPECT_TRUE(answered) << "an unknown request is answered at once";
    EXPECT_TRUE(failure.has_value());
    EXPECT_EQ(int(server.requests().size()), sentBefore) << "nothing goes out, least of all the review-state ask";
}

// The editor, opened from a row or from "新增", rises above the keys of whichever field is typed
// in: "取消" and "确定" stay in reach on both screens, and it comes down with the keys.
TEST_F(ManualRecordsTest, TheEditorsButtonsStayAboveTheKeysOfEachField)
{
    serveFoods({manual("梨", 40, 2)});
    for (int height : {568, 480}) {
        for (const char* opener : {"row", "addOneRecordButton"}) {
            SCOPED_TRACE(std::to_string(height) + " " + opener);
            open(height);
            openList();
            ASSERT_TRUE(idle());
            ASSERT_NE(row(0), nullptr);
            ASSERT_TRUE(TestUi::tap(std::string(opener) == "row" ? row(0) : TestUi::findWidget(list(), opener)));
            TestUi::settle();
            CalorieEntryPanel* editor = list()->editor();
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(TestUi::text(TestUi::findWidget(editor, "panelTitle")), std::string(opener) == "row" ? "修改" : "新增");
            const QRect resting = editor->geometry();
            for (TextField* field : {editor->nameField(), editor->energyField(), editor->kilojouleField()}) {
                SCOPED_TRACE(field->objectName().toStdString());
                ASSERT_TRUE(TestUi::tap(field));
                TestUi::settle();
                ASSERT_TRUE(SoftKeyboard::shared()->isShown());
                EXPECT_EQ(TestUi::buttonsUnderTheKeyboard(editor), QStringList());
                EXPECT_GE(editor->mapTo(editor->window(), QPoint(0, 0)).y(), 0) << "its title in sight";
            }
            shot(QStringLiteral("diet_manual_editor_keys_%1_%2").arg(opener).arg(height));
            // A tap beside the card puts the keys away and the card back.
            Finger::tapAt(editor->window(), QPoint(10, 10));
            TestUi::settle();
            EXPECT_FALSE(SoftKeyboard::shared()->isShown());
            EXPECT_EQ(editor->geometry(), resting);
            ASSERT_TRUE(TestUi::tap(TestUi::findWidget(editor, "cancelButton")));
            TestUi::settle();
            EXPECT_EQ(list()->editor(), nullptr);
        }
    }
    EXPECT_EQ(requestsTo("add_food_history.json"), 0);
}

TEST_F(ManualRecordsTest, WithoutAReceiverTheListFindsThePlanDayEditorBelowIt)
{
    serveFoods({manual("米饭", 116, 1, "1")});
    server.on("PUT", path("add_multiple_food.json"), ScriptedReply::envelope(20000, QVariantMap{{"data_id_ary", QVariantList{71}}}));
    open();
    auto* editor = new StandIn::EditFitnessMethodViewController;
    navigation->pushViewController(editor, false);
    // A receiver that is gone by the reply is never called.
    auto* gone = new StandIn::EditFitnessMethodViewController;
    DietAndSportsManuallyAddViewController* page = openList();
    page->setDietAndSportsManuallyAddViewControllerDelegate(gone);
    delete gone;
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tapNamed("addButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == editor; }, 5000));
    ASSERT_EQ(editor->received.size(), 1);
    EXPECT_EQ(editor->received.first().first().toMap().value("data_id"), "71");
    EXPECT_EQ(editor->received.first().first().toMap().value("food_id"), "0");
}

TEST_F(ManualRecordsTest, ADeleteReplyRemovesTheRecordsItWasSentForWhereverTheyMoved)
{
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(
        QVariantList{manual("a", 1, 1, "1"), manual("b", 2, 2), manual("c", 3, 3, "1")});
    UserDefaults::standard().setBool(true, "dietAndSportsHasRequestManuallyAddFoodRecord");
    server.on("PUT", path("delete_food_history.json"), ScriptedReply::envelope(20000, QVariantMap()).after(200));
    auto list = ManualRecordList::create(ManualRecordList::Kind::Food);
    ASSERT_TRUE(list->loadFromFile());
    bool done = false;
    ASSERT_TRUE(list->deleteTicked([&done](const std::optional<ClientError>&) { done = true; }));
    // Meanwhile a submission form rewrote the file with a record on top: every row moved down.
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(
        QVariantList{manual("new", 9, 9), manual("a", 1, 1), manual("b", 2, 2), manual("c", 3, 3)});
    list->reloadFile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(lastRequestTo("delete_food_history.json").field("names"), "a,c");
    EXPECT_EQ(names(list->records()), (QStringList{"new", "b"}));
    EXPECT_EQ(names(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord()), (QStringList{"new", "b"}));
}

TEST_F(ManualRecordsTest, AListOpenedAfterAnUnansweredSubmissionMarksWhatTheServerSaysWasSubmitted)
{
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(QVariantList{manual("米饭", 116, 1), manual("面条", 280, 2)});
    UserDefaults::standard().setBool(true, "dietAndSportsHasRequestManuallyAddFoodRecord");
    // A submission of the first record left an app that ended before its answer.
    UnansweredSubmissions::sent(UnansweredSubmissions::Kind::Food, "1");
    UnansweredSubmissions::failed(UnansweredSubmissions::Kind::Food, "1");
    QVariantMap submitted = manual("米饭", 116, 1);
    submitted.insert("upload_flag", "1");
    submitted.insert("check_status", "1");
    serveFoods({submitted, manual("面条", 280, 2)});

    openList();
    ASSERT_TRUE(idle());
    EXPECT_EQ(requestsTo("get_history_for_food.json"), 1);
    ASSERT_NE(row(1), nullptr);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(row(0), "uploadButton")), "查看状态");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(row(1), "uploadButton")), "上传");
    const QVariantList stored = QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord();
    EXPECT_EQ(stored.at(0).toMap().value("upload_flag"), "1");
    EXPECT_EQ(stored.at(0).toMap().value("check_status"), "1");
    EXPECT_EQ(stored.at(1).toMap().value("upload_flag"), "0");
    EXPECT_TRUE(UnansweredSubmissions::noted(UnansweredSubmissions::Kind::Food).isEmpty());

    // Settled: the next opening reads the file only.
    navigation->popViewController(false);
    openList();
    EXPECT_EQ(requestsTo("get_history_for_food.json"), 1);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(row(0), "uploadButton")), "查看状态");
}

TEST_F(ManualRecordsTest, AListOpenedWhileASubmissionIsStillOutKeepsItsNoteForTheAnswer)
{
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(QVariantList{manual("米饭", 116, 1)});
    UserDefaults::standard().setBool(true, "dietAndSportsHasRequestManuallyAddFoodRecord");
    UnansweredSubmissions::sent(UnansweredSubmissions::Kind::Food, "1");
    serveFoods({manual("米饭", 116, 1)});
    openList();
    ASSERT_TRUE(idle());
    EXPECT_EQ(TestUi::text(TestUi::findWidget(row(0), "uploadButton")), "上传");
    // The server may list it only once it has answered: an app killed after that still asks.
    EXPECT_EQ(UnansweredSubmissions::noted(UnansweredSubmissions::Kind::Food), QStringList{"1"});
    UnansweredSubmissions::answered(UnansweredSubmissions::Kind::Food, "1");
}

TEST_F(ManualRecordsTest, TicksAndSavesOfAListShownBeforeALateSubmissionAnswerKeepWhatTheFormWrote)
{
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(QVariantList{manual("米饭", 116, 1), manual("面条", 280, 2)});
    UserDefaults::standard().setBool(true, "dietAndSportsHasRequestManuallyAddFoodRecord");
    auto list = ManualRecordList::create(ManualRecordList::Kind::Food);
    ASSERT_TRUE(list->loadFromFile());
    // The answer of a form left earlier writes the first record.
    QVariantMap submitted = manual("米饭", 116, 1);
    submitted.insert("upload_flag", "1");
    ASSERT_TRUE(ManualRecordWriteBack::replace(ManualRecordWriteBack::Kind::Food, 0,
                                               ManualRecordWriteBack::withEntries(ManualRecordWriteBack::Kind::Food, submitted,
                                                                                  QVariantMap{{"name", "米饭"}})));
    const auto first = [] { return QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().value(0).toMap(); };

    list->setTicked(1, true);
    EXPECT_EQ(first().value("upload_flag"), "1");
    EXPECT_EQ(list->record(0).value("upload_flag"), "1") << "the rows show it too";
    list->clearTicks();
    EXPECT_EQ(first().value("upload_flag"), "1");
    EXPECT_TRUE(first().contains("food"));

    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(QVariantList{manual("米饭", 116, 1), manual("面条", 280, 2)});
    list->reloadFile();
    server.on("PUT", path("add_food_history.json"), ScriptedReply::envelope(20000, QVariantMap()).after(200));
    bool done = false;
    list->save(QStringLiteral("面条"), 300, "2", 1, [&done](const std::optional<ClientError>&) { done = true; });
    ASSERT_TRUE(ManualRecordWriteBack::replace(ManualRecordWriteBack::Kind::Food, 0, submitted));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(first().value("upload_flag"), "1");
    EXPECT_EQ(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().value(1).toMap().value("calorie"), "300");
}
