// The entry page as a user meets it: viewing, editing and saving on the phone or the server,
// deleting and where the page goes then, uploading, swiping and the linked measurement.
#include "DiaryScreenFixture.h"

#include "diary/BabyMeasurementCard.h"
#include "diary/DiaryChoiceBar.h"
#include "diary/EditDiaryViewController.h"
#include "diary/MoodDiaryViewController.h"
#include "api/HttpSession.h"
#include "diary/rules/DiaryOpening.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TextHint.h"
#include "platform/kit/Transition.h"
#include "ui/Destinations.h"
#include "ui/Localizable.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"

#include <QJsonDocument>

#include <algorithm>
#include <functional>

using namespace DiaryFixture;

namespace {

QVariantMap sentRecord(const RecordedRequest& request)
{
    return QJsonDocument::fromJson(request.field("json").toUtf8()).toVariant().toMap().value("diaries").toList().value(0).toMap();
}

QVariantMap measurementRecord(int categoryType)
{
    QVariantMap m;
    for (const char* key : {"weight", "bmi", "bodyfat", "muscle", "visfat", "water", "bodyage", "subfat", "scale_type",
                            "resistance", "second_resistance", "body_shape", "fat_free_weight", "protein", "sinew",
                            "waistline", "hip"})
        m.insert(key, "1");
    m.insert("weight", "7.24");
    m.insert("bmr", "150");
    m.insert("bone", "25");
    m.insert("score", "88");
    m.insert("gender", "1");
    m.insert("birthday", "2015-06-20");
    m.insert("height", "62.4");
    m.insert("category_type", categoryType);
    return m;
}
} // namespace

class EditDiaryPageTest : public DiaryScreenTest
{
protected:
    // 07-05: 21:00 (uploaded 31, linked 88), 08:00 / 07-04: 09:00 / 07-03: 22:00, 07:00
    void writeDiary()
    {
        for (const auto& [at, id] : QList<QPair<QString, int>>{{"2015-07-03 07:00:00", -1},
                                                              {"2015-07-03 22:00:00", 33},
                                                              {"2015-07-04 09:00:00", -1},
                                                              {"2015-07-05 08:00:00", -1},
                                                              {"2015-07-05 21:00:00", 31}})
            ASSERT_TRUE(diaries().saveSingleMoodDiary(entry(at, id, at.startsWith("2015-07-05 21") ? "88" : "0")));
    }

    // The page as the diary's list opens it on the entry at that place now.
    static EditDiaryViewController* pageAt(int section, int row)
    {
        const auto opening = DiaryOpening::at(diaries(), DiaryPosition{section, row});
        EXPECT_TRUE(opening);
        auto* screen = new EditDiaryViewController;
        screen->setOneMoodDiary(opening->entry);
        screen->setPositionInAllDiaries(opening->inMerged);
        screen->setPositionInUploaded(opening->inUploaded);
        screen->setPositionInUnUpload(opening->inUnUpload);
        return screen;
    }
    EditDiaryViewController* openAt(int section, int row, int height = 568)
    {
        return page = show(pageAt(section, row), height);
    }

    void edit(const QString& text)
    {
        page->editOrSaveDiary();
        TestUi::settle();
        page->textView()->selectAll();
        TestUi::type(page->textView(), text);
        TestUi::settle();
    }
    QString shownCreatedAt() const { return page->oneMoodDiary().value("local_created_at").toString(); }
    void swipe(int dx)
    {
        QWidget* text = page->textView()->viewport();
        Finger::drag(text, QPoint(160, 100), QPoint(160 + dx, 104));
        TestUi::settle();
        // The next swipe comes once the text has slid in.
        ASSERT_TRUE(QTest::qWaitFor([] { return !Transition::isRunning(); }));
    }
    Button* cell(int index) const { return page->choiceBar()->cell(index); }
    // The linked measurement's card as it stays: shown, and its fade-in over.
    bool babyCardAtRest() const
    {
        QWidget* card = page->babyCard();
        if (!card)
            return false;
        const QList<QWidget*> parts = card->findChildren<QWidget*>();
        return std::none_of(parts.begin(), parts.end(), [](QWidget* part) { return part->graphicsEffect() != nullptr; });
    }

    QPointer<EditDiaryViewController> page;
};

TEST_F(EditDiaryPageTest, TitleAndTheCellsThatOnlyExplain)
{
    writeDiary();
    openAt(0, 0);
    EXPECT_EQ(page->navigationItem()->title(), "7月5日 周日");
    TestUi::tap(cell(0));
    ASSERT_NE(TextHint::current(), nullptr);
    EXPECT_EQ(TextHint::current()->text(), "已保存的心情和天气不能修改");
    TestUi::tap(cell(3));  // uploaded: the upload cell only explains, replacing the text
    EXPECT_EQ(TextHint::current()->text(), "已上传的日记不能取消上传");
    EXPECT_TRUE(QTest::qWaitFor([] { return TextHint::current() == nullptr; }, 20000));
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(EditDiaryPageTest, SavingANotUploadedEntryWritesBothFilesEvenUnchanged)
{
    writeDiary();
    openAt(0, 1);
    page->editOrSaveDiary();
    page->editOrSaveDiary();
    ASSERT_TRUE(screenClosed(page));
    openAt(0, 1);
    edit("改过的日记");
    page->editOrSaveDiary();
    ASSERT_TRUE(screenClosed(page));
    EXPECT_EQ(diaries().getCurrentAllDiaries().at(0).toList().at(1).toMap().value("content"), "改过的日记");
    EXPECT_EQ(diaries().getUnUploadDiaries().at(0).toList().at(0).toMap().value("content"), "改过的日记");
}

TEST_F(EditDiaryPageTest, AFailedLocalSaveKeepsEditingAndTheEntryAsItWas)
{
    writeDiary();
    openAt(0, 1);
    edit("不会保存");
    // Another screen changed the files under the page: its place no longer holds the entry.
    ASSERT_TRUE(diaries().saveSingleMoodDiary(entry("2015-07-05 12:00:00", -1)));
    QFile::remove(diaries().createUserMoodDiaryDirectory() + "/unUploadedFilePath");
    page->editOrSaveDiary();
    EXPECT_EQ(takeAlert(), "保存失败！");
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(page->oneMoodDiary().value("content"), "记 2015-07-05 08:00:00");
    page->back();
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), "您确定要放弃本次修改吗？");
}

TEST_F(EditDiaryPageTest, AnUploadedEntryIsUpdatedOnTheServerFirst)
{
    writeDiary();
    openAt(0, 0);
    page->editOrSaveDiary();
    page->editOrSaveDiary();  // unchanged: nothing sent, the page stays viewing
    EXPECT_FALSE(page->isEditing());
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(stack->topViewController(), page.data());

    server->on("POST", kUpdate, ScriptedReply::envelope(50000, QVariant(), "日记不存在"));
    edit("新的内容");
    page->editOrSaveDiary();
    EXPECT_EQ(takeAlert(), "日记不存在");
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(diaries().getCurrentAllDiaries().at(0).toList().at(0).toMap().value("content"), "记 2015-07-05 21:00:00");

    server->on("POST", kUpdate, ScriptedReply::envelope(20000, QVariantMap()));
    page->editOrSaveDiary();
    ASSERT_TRUE(screenClosed(page));
    const QVariantMap record = sentRecord(server->lastRequest());
    EXPECT_EQ(record, (QVariantMap{{"diary_id", "31"}, {"content", "新的内容"}}));
    EXPECT_EQ(diaries().getCurrentAllDiaries().at(0).toList().at(0).toMap().value("content"), "新的内容");
    EXPECT_EQ(diaries().getHasUploadedDiaries().at(0).toList().at(0).toMap().value("content"), "新的内容");
}

TEST_F(EditDiaryPageTest, UploadingWhileSavingMovesTheEntryWithItsNewId)
{
    writeDiary();
    openAt(1, 0);  // 07-04 09:00, not uploaded
    edit("上传这篇");
    TestUi::tap(TestUi::findWidget(page, "dismissKeyboardButton"));
    TestUi::tap(cell(3));  // editing: only the toggle
    EXPECT_TRUE(page->isUpload());
    EXPECT_TRUE(server->requests().isEmpty());
    server->on("POST", kUpload, ScriptedReply::envelope(20000, QVariantMap{{"diary_ids", QVariantList{77}}}));
    page->editOrSaveDiary();
    ASSERT_TRUE(screenClosed(page));
    const QVariantMap record = sentRecord(server->lastRequest());
    EXPECT_FALSE(record.contains("diary_id"));
    EXPECT_EQ(record.value("content"), "上传这篇");
    EXPECT_EQ(diaries().getCurrentAllDiaries().at(1).toList().at(0).toMap().value("diary_id"), "77");
    EXPECT_EQ(shape(diaries().getHasUploadedDiaries()), (QStringList{"07-05 21:00", "07-03 22:00", "07-04 09:00"}));
}

TEST_F(EditDiaryPageTest, AfterAnUploadWhoseMoveFailedSaveOnlyMovesIt)
{
    writeDiary();
    openAt(1, 0);
    server->on("POST", kUpload, ScriptedReply::envelope(20000, QVariantMap{{"diary_ids", QVariantList{78}}}));
    // The merged file goes missing while the upload is on its way: the move cannot be made.
    QFile::rename(diaries().createUserMoodDiaryDirectory() + "/currentUserAllDiries",
                  diaries().createUserMoodDiaryDirectory() + "/kept");
    TestUi::tap(cell(3));
    EXPECT_EQ(takeAlert(), "上传失败！");
    EXPECT_EQ(stack->topViewController(), page.data());
    EXPECT_FALSE(page->isUpload());
    QFile::rename(diaries().createUserMoodDiaryDirectory() + "/kept",
                  diaries().createUserMoodDiaryDirectory() + "/currentUserAllDiries");
    page->editOrSaveDiary();
    page->editOrSaveDiary();
    ASSERT_TRUE(screenClosed(page));
    EXPECT_EQ(server->requests().size(), 1);
    EXPECT_EQ(diaries().getCurrentAllDiaries().at(1).toList().at(0).toMap().value("diary_id"), "78");
}

TEST_F(EditDiaryPageTest, AnEntryWithIdZeroIsNotUploadedAndItsUploadCellUploads)
{
    // A reply without ids once left "0": such an entry was never on the server.
    ASSERT_TRUE(diaries().saveSingleMoodDiary(entry("2015-07-05 08:00:00", 0)));
    server->on("POST", kUpload, ScriptedReply::envelope(20000, QVariantMap{{"diary_ids", QVariantList{90}}}));
    openAt(0, 0);
    TestUi::tap(cell(3));
    ASSERT_TRUE(screenClosed(page));
    EXPECT_EQ(TextHint::current(), nullptr);
    EXPECT_EQ(server->requests().size(), 1);
    EXPECT_EQ(shape(diaries().getHasUploadedDiaries()), QStringList{"07-05 08:00"});
    EXPECT_EQ(diaries().getCurrentAllDiaries().at(0).toList().at(0).toMap().value("diary_id"), "90");
}

TEST_F(EditDiaryPageTest, TheUploadCellWhileOfflineTurnsItselfOff)
{
    writeDiary();
    openAt(0, 1);
    Reachability::shared()->setForced(false);
    TestUi::tap(cell(3));
    EXPECT_EQ(takeAlert(), "无网络连接，请先打开网络！");
    EXPECT_FALSE(page->isUpload());
    EXPECT_TRUE(diaries().getHasUploadedDiaries().size() == 2);
}

TEST_F(EditDiaryPageTest, AfterADeleteThePageShowsTheNeighbour)
{
    struct Case {
        const char* name;
        int section, row;
        QString next;  // empty: the page closed
    };
    const QList<Case> cases{
        {"the oldest: the one before it", 2, 1, "2015-07-03 22:00:00"},
        {"the last of a day with more: the next day's first", 0, 1, "2015-07-04 09:00:00"},
        {"the only one of a day: the next day's first", 1, 0, "2015-07-03 22:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(diaries().createUserMoodDiaryDirectory()).removeRecursively();
        writeDiary();
        openAt(c.section, c.row);
        page->deleteDiary();
        TestUi::answerAlert(1);
        TestUi::settle();
        EXPECT_EQ(shownCreatedAt(), c.next);
        EXPECT_EQ(page->textView()->text(), "记 " + c.next);
        EXPECT_FALSE(page->isEditing());
        EXPECT_EQ(diaries().getCurrentAllDiaries().size(), c.section == 1 ? 2 : 3);
    }
}

TEST_F(EditDiaryPageTest, DeletingTheOnlyEntryClosesThePage)
{
    ASSERT_TRUE(diaries().saveSingleMoodDiary(entry("2015-07-05 08:00:00", -1)));
    openAt(0, 0);
    page->deleteDiary();
    TestUi::answerAlert(1);
    ASSERT_TRUE(screenClosed(page));
    EXPECT_TRUE(diaries().getCurrentAllDiaries().isEmpty());
}

TEST_F(EditDiaryPageTest, AnUploadedEntryIsDeletedOnTheServerOnce)
{
    writeDiary();
    server->on("PUT", kDelete, ScriptedReply::envelope(20000, QVariantMap()).after(200));
    openAt(0, 0);
    page->deleteDiary();
    TestUi::answerAlert(1);
    page->deleteDiary();
    TestUi::answerAlert(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownCreatedAt() == "2015-07-05 08:00:00"; }));
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(server->lastRequest().field("diary_id"), "31");
    EXPECT_EQ(shape(diaries().getHasUploadedDiaries()), QStringList{"07-03 22:00"});
    // The new entry has no measurement: the button goes and the text takes the whole block.
    EXPECT_FALSE(page->measurementButton()->isVisible());
    EXPECT_EQ(page->textView()->height(), 419);
}

// An edit or a delete the server carried out after the phone stopped waiting: before the page
// shows the entry again the phone reads the server's list. What the server did is done on the
// phone too, without a word; what it did not do is the network failure it was, the entry as it
// was and no longer marked as changing.
TEST_F(EditDiaryPageTest, AChangeWhoseAnswerTimedOutEndsAsTheServerLeftIt)
{
    struct Case {
        const char* what;
        bool deletes;
        bool serverMadeIt;
    };
    const Case cases[] = {
        {"an edit the server stored", false, true},
        {"an edit the server did not store", false, false},
        {"a delete the server made", true, true},
        {"a delete the server did not make", true, false},
    };
    HttpSession::setTimeoutMilliseconds(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestUi::dismissAlerts();
        QDir(diaries().createUserMoodDiaryDirectory()).removeRecursively();
        writeDiary();
        const QString oldText = QStringLiteral("记 2015-07-05 21:00:00");
        QVariantList listed{entry("2015-07-03 22:00:00", 33)};
        if (!c.deletes || !c.serverMadeIt) {
            QVariantMap kept = entry("2015-07-05 21:00:00", 31, "88");
            kept.insert("content", c.serverMadeIt ? QStringLiteral("新的内容") : oldText);
            listed.prepend(kept);
        }
        const int requestsBefore = int(server->requests().size());
        server->on("POST", kUpdate, ScriptedReply::envelope(20000, QVariantMap()).after(1500));
        server->on("PUT", kDelete, ScriptedReply::envelope(20000, QVariantMap()).after(1500));
        server->on("PUT", kList, ScriptedReply::envelope(20000, QVariantMap{{"diaries", listed}}));
        openAt(0, 0);
        if (c.deletes) {
            page->deleteDiary();
            TestUi::answerAlert(1);
        } else {
            edit("新的内容");
            page->editOrSaveDiary();
        }
        ASSERT_TRUE(server->waitForRequests(requestsBefore + 2, 5000)) << "the change, then the list";
        EXPECT_EQ(server->lastRequest().path, kList);
        EXPECT_EQ(server->lastRequest().field("user_id"), "42");
        TestUi::settle();

        const auto stored = [] { return diaries().getCurrentAllDiaries().at(0).toList().at(0).toMap(); };
        if (c.serverMadeIt) {
            EXPECT_TRUE(QTest::qWaitFor([] { return TestUi::shownAlert() == nullptr; }, 20000));
            if (c.deletes) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return shownCreatedAt() == "2015-07-05 08:00:00"; }));
                EXPECT_EQ(stored().value("local_created_at"), "2015-07-05 08:00:00") << "gone from the phone too";
            } else {
                ASSERT_TRUE(screenClosed(page));
                EXPECT_EQ(stored().value("content"), "新的内容");
            }
        } else {
            EXPECT_EQ(takeAlert(), Localizable::text(QStringLiteral("badNetWork")));
            EXPECT_EQ(stored().value("local_created_at"), "2015-07-05 21:00:00");
            EXPECT_EQ(stored().value("content"), oldText);
            EXPECT_FALSE(diaries().hasSentUploads()) << "settled";
        }
        window.reset();
    }
    HttpSession::setTimeoutMilliseconds(HttpSession::defaultTimeoutMilliseconds);
}

TEST_F(EditDiaryPageTest, WhileTheDeleteIsOutTheMeasurementIsNotAskedFor)
{
    writeDiary();
    server->on("PUT", kDelete, ScriptedReply::envelope(20000, QVariantMap()).after(300));
    server->on("PUT", kSingle, ScriptedReply::envelope(20000, QVariantMap{{"measurements", measurementRecord(0)}}));
    Destinations::measurementReport.install(nullptr);
    openAt(0, 0);
    page->deleteDiary();
    TestUi::answerAlert(1);
    TestUi::tap(page->measurementButton());
    QWidget* square = TestUi::find(page, "loadAnimationView");
    ASSERT_TRUE(square);
    EXPECT_TRUE(square->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownCreatedAt() == "2015-07-05 08:00:00"; }));
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(server->lastRequest().path, kDelete);
    EXPECT_EQ(stack->topViewController(), page.data()) << "no report opened over the next entry";
    EXPECT_FALSE(TestUi::find(page, "loadAnimationView")) << "the square went with the delete's answer";
}

// The newest entry, uploaded, deleted with its answer held back, and back at once: the page of
// the entry below it opens while the first still stands in the files. The answer then takes the
// first out, moving the second up a row; the second's save and delete still find it, and a swipe
// does not bring the first back.
TEST_F(EditDiaryPageTest, AnEntryOpenedWhileAnotherOnesDeleteWasOutIsSavedOrDeletedWhereItNowStands)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void()> check;
    };
    const QList<Case> cases{
        {"saved",
         [&] {
             edit("后来改的");
             page->editOrSaveDiary();
         },
         [&] {
             ASSERT_TRUE(screenClosed(page));
             EXPECT_EQ(diaries().getCurrentAllDiaries().at(0).toList().at(0).toMap().value("content"), "后来改的");
             EXPECT_EQ(diaries().getUnUploadDiaries().at(0).toList().at(0).toMap().value("content"), "后来改的");
         }},
        {"deleted",
         [&] {
             page->deleteDiary();
             TestUi::answerAlert(1);
             TestUi::settle();
         },
         [&] {
             EXPECT_EQ(shownCreatedAt(), "2015-07-04 09:00:00") << "the next day's first";
             EXPECT_EQ(shape(diaries().getCurrentAllDiaries()), (QStringList{"07-04 09:00", "07-03 22:00,07-03 07:00"}));
             EXPECT_EQ(shape(diaries().getUnUploadDiaries()), (QStringList{"07-04 09:00", "07-03 07:00"}));
         }},
        {"swiped to the newer", [&] { swipe(-150); },
         [&] { EXPECT_EQ(shownCreatedAt(), "2015-07-05 08:00:00") << "the deleted entry is not shown again"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(diaries().createUserMoodDiaryDirectory()).removeRecursively();
        writeDiary();
        server->on("PUT", kDelete, ScriptedReply::envelope(20000, QVariantMap()));
        server->hold("PUT", kDelete);
        openAt(0, 0);
        page->deleteDiary();
        TestUi::answerAlert(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->heldAnswers() == 1; }));
        page->back();
        ASSERT_TRUE(screenClosed(page));

        stack->pushViewController(page = pageAt(0, 1), false);
        TestUi::settle();
        ASSERT_EQ(shownCreatedAt(), "2015-07-05 08:00:00");
        server->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shape(diaries().getCurrentAllDiaries()).value(0) == "07-05 08:00"; }));
        TestUi::settle();

        c.act();
        EXPECT_EQ(TestUi::shownAlert(), nullptr) << TestUi::alertMessage().toStdString();
        c.check();
        TestUi::dismissAlerts();
    }
}

TEST_F(EditDiaryPageTest, SwipesPageThroughTheListAndStopAtItsEnds)
{
    writeDiary();
    openAt(0, 0);
    EXPECT_TRUE(page->measurementButton()->isVisible());
    EXPECT_EQ(page->textView()->height(), 419 - 72);
    swipe(-80);  // the newest: nothing newer
    EXPECT_EQ(shownCreatedAt(), "2015-07-05 21:00:00");
    EXPECT_EQ(page->textView()->text(), "记 2015-07-05 21:00:00");
    swipe(30);
    EXPECT_EQ(shownCreatedAt(), "2015-07-05 08:00:00");
    EXPECT_FALSE(page->measurementButton()->isVisible());
    EXPECT_EQ(page->textView()->height(), 419);
    swipe(80);
    EXPECT_EQ(shownCreatedAt(), "2015-07-04 09:00:00");
    EXPECT_EQ(page->navigationItem()->title(), "7月4日 周六");
    swipe(-80);
    EXPECT_EQ(shownCreatedAt(), "2015-07-05 08:00:00");
    page->editOrSaveDiary();
    swipe(80);  // editing: swipes do nothing
    EXPECT_EQ(shownCreatedAt(), "2015-07-05 08:00:00");
}

TEST_F(EditDiaryPageTest, TheLinkedMeasurementOpensItsReport)
{
    writeDiary();
    server->on("PUT", kSingle, ScriptedReply::envelope(20000, QVariantMap{{"measurements", measurementRecord(0)}}).after(200));
    Destinations::measurementReport.install(nullptr);  // the stand-in shows what it was given
    openAt(0, 0);
    TestUi::tap(page->measurementButton());
    TestUi::tap(page->measurementButton());  // one request at a time
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->topViewController() != page.data(); }));
    ViewController* report = stack->topViewController();
    EXPECT_EQ(server->lastRequest().field("measurement_id"), "88");
    EXPECT_EQ(server->requests().size(), 1);
    const QStringList data = report->property("measuredData").toStringList();
    ASSERT_EQ(data.size(), 17);
    EXPECT_EQ(data.at(5), "1500");
    EXPECT_EQ(data.at(7), "2.5");
    const QStringList person = report->property("userInfo").toStringList();
    ASSERT_EQ(person.size(), 10);
    EXPECT_EQ(person.at(0), QuenvarUserDefault::GetCurrentUserInfo().value("nick_name").toString());
    EXPECT_EQ(person.at(9), "42");
    EXPECT_EQ(person.at(4), "62.4");  // the measurement's own height
    EXPECT_EQ(report->property("score").toString(), "88.0");
}

TEST_F(EditDiaryPageTest, NoSuchMeasurementOrAnIncompleteOneGetsTheNotice)
{
    writeDiary();
    QVariantMap incomplete = measurementRecord(0);
    incomplete.remove("sinew");
    for (const QVariant& measurements : {QVariant("没有数据"), QVariant(incomplete)}) {
        server->on("PUT", kSingle, ScriptedReply::envelope(20000, QVariantMap{{"measurements", measurements}}));
        openAt(0, 0);
        TestUi::tap(page->measurementButton());
        EXPECT_EQ(takeAlert(), "没有找到关联的测量数据！");
        EXPECT_EQ(stack->topViewController(), page.data());
    }
}

TEST_F(EditDiaryPageTest, ABabysMeasurementShowsTheCard)
{
    writeDiary();
    server->on("PUT", kSingle, ScriptedReply::envelope(20000, QVariantMap{{"measurements", measurementRecord(1)}}));
    openAt(0, 0);
    TestUi::tap(page->measurementButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->babyCard() != nullptr; }));
    EXPECT_EQ(TestUi::text(TestUi::findWidget(page->babyCard(), "babyAgeLabel")), "年龄：不足1个月");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(page->babyCard(), "babyHeightLabel")), "身高：62cm");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(page->babyCard(), "babyWeightLabel")), "体重：7.2kg");
    EXPECT_EQ(BabyMeasurementCard::ageText("2015-03-01", "2015-07-05"), "年龄：4个月");
    ASSERT_TRUE(QTest::qWaitFor([&] { return babyCardAtRest(); }, 5000));
    TestUi::saveScreenshot(window.get(), "mood_entry_baby_card");
    Finger::tapAt(page->babyCard(), QPoint(20, 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->babyCard() == nullptr; }));
}

TEST_F(EditDiaryPageTest, PicturesAtBothHeights)
{
    writeDiary();
    server->on("PUT", kSingle, ScriptedReply::envelope(20000, QVariantMap{{"measurements", measurementRecord(1)}}));
    for (int height : {568, 480}) {
        const QString suffix = height == 480 ? "_480" : "";
        openAt(0, 0, height);
        TestUi::saveScreenshot(window.get(), "mood_entry_view" + suffix);
        page->editOrSaveDiary();
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), "mood_entry_edit" + suffix);
        page->dismissKeyBoard();
        page->back();
        TestUi::dismissAlerts();
        openAt(0, 0, height);
        TestUi::tap(page->measurementButton());
        // A picture taken while the card fades in holds a moment the screen has already left.
        ASSERT_TRUE(QTest::qWaitFor([&] { return babyCardAtRest(); }, 5000));
        TestUi::saveScreenshot(window.get(), "mood_entry_baby_card" + suffix);
    }
}
