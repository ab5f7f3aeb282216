#include "MeasureFixture.h"

#include "measure/ChooseDatasCell.h"
#include "measure/ChooseUserCell.h"
#include "measure/DetectionViewController.h"
#include "measure/SavedDataChooserPanel.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBData.h"
#include "store/QuenvarDBManager.h"
#include "store/SqliteDatabase.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimeZone>

namespace {

// The scale's clock counts from 2000-01-01 in the phone's zone.
QDateTime base()
{
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
}

} // namespace

// The measuring screen with a 0x15 scale whose memory holds three readings nobody on the phone
// is close to: after the last one the chooser lies over the window.
class StoredReadingsChooserTest : public MeasureFixture
{
protected:
    void SetUp() override
    {
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        MeasureFixture::SetUp();
        mum = addMember({{"nick_name", "妈妈"}, {"serverID", "2001"}, {"usertype", "1"}, {"birthday", "1960-05-05"},
                         {"height", "160"}, {"gender", "0"}},
                        1);
        DBData().saveUserData({{"date", "2024-06-01 08:00:00"}, {"weight", "55.0"}, {"resistance", "500"},
                               {"userid", mum.value("id")}},
                              mum.value("id").toString());
        SimulatedScale* scale = addScale("KM86W");
        scale->addStoredRecord({80.1f, 510, 480, base().addDays(1).addSecs(8 * 3600)});
        scale->addStoredRecord({80.2f, 520, 480, base().addDays(2).addSecs(9 * 3600)});
        scale->addStoredRecord({80.3f, 530, 480, base().addDays(3).addSecs(10 * 3600 + 5)});
        connectTo(scale);
        ASSERT_TRUE(waitFor([&] { return screen->chooserPanel() != nullptr; }));
        panel = screen->chooserPanel();
    }

    void TearDown() override
    {
        MeasureFixture::TearDown();
        Clock::reset();
        ScreenProfile::setHeight(568);
    }

    ChooseDatasCell* readingRow(int row) const
    {
        return static_cast<ChooseDatasCell*>(panel->readingsList()->cellForRow({0, row}));
    }
    ChooseUserCell* userRow(int row) const
    {
        return static_cast<ChooseUserCell*>(panel->usersList()->cellForRow({0, row}));
    }
    QStringList shownReadings() const
    {
        QStringList rows;
        for (int row = 0; row < panel->readingsList()->numberOfRows(0); ++row) {
            ChooseDatasCell* cell = readingRow(row);
            rows << (cell->findChild<ImageView*>("tickImageView")->property("ticked").toBool() ? "x " : "- ")
                        + TestUi::text(cell->findChild<QLabel*>("weightLabel")) + " "
                        + TestUi::text(cell->findChild<QLabel*>("dateLabel"));
        }
        return rows;
    }
    QStringList savedDates(const QVariantMap& person) const
    {
        QStringList dates;
        DBData data;
        for (int n = 1;; ++n) {
            const QVariantMap row = data.findTheLastData(person.value("id").toString(), n);
            if (row.isEmpty())
                return dates;
            dates << row.value("date").toString();
        }
    }

    QVariantMap mum;
    QPointer<SavedDataChooserPanel> panel;
};

TEST_F(StoredReadingsChooserTest, ListsTheSeriesNewestFirstWithEveryoneButBabies)
{
    EXPECT_EQ(shownReadings(), QStringList({"- 80.3kg 01-04 10:00:05", "- 80.2kg 01-03 09:00:00",
                                            "- 80.1kg 01-02 08:00:00"}));
    ASSERT_EQ(panel->usersList()->numberOfRows(0), 2);
    EXPECT_EQ(TestUi::text(userRow(0)->findChild<QLabel*>("nameLabel")), QStringLiteral("王小明"));
    EXPECT_EQ(TestUi::text(userRow(1)->findChild<QLabel*>("nameLabel")), QStringLiteral("妈妈"));
    EXPECT_FALSE(panel->chooseAllButton()->isSelectedState());
    TestUi::saveScreenshot(window.get(), "stored_readings_chooser_three");
}

// Ticking, select-all and a tap on a person: the ticked readings are saved for her with their
// own dates, highest row first, and leave the list; the chooser stays while readings remain.
TEST_F(StoredReadingsChooserTest, TickedReadingsGoToTheTappedPerson)
{
    TestUi::tap(userRow(1));
    ASSERT_NE(AlertView::topAlert(), nullptr);
    EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("请先选择数据！"));
    AlertView::topAlert()->dismiss();
    EXPECT_EQ(savedDates(mum), QStringList{"2024-06-01 08:00:00"});

    TestUi::tap(panel->chooseAllButton());
    EXPECT_TRUE(panel->chooseAllButton()->isSelectedState());
    EXPECT_EQ(shownReadings().join("|").count("x "), 3);
    TestUi::saveScreenshot(window.get(), "stored_readings_chooser_all_ticked");
    TestUi::tap(readingRow(1));
    EXPECT_FALSE(panel->chooseAllButton()->isSelectedState()) << "one reading unticked";
    EXPECT_EQ(shownReadings(), QStringList({"x 80.3kg 01-04 10:00:05", "- 80.2kg 01-03 09:00:00",
                                            "x 80.1kg 01-02 08:00:00"}));

    TestUi::tap(userRow(1));
    TestUi::settle();
    EXPECT_EQ(savedDates(mum), QStringList({"2024-06-01 08:00:00", "2000-01-04 10:00:05", "2000-01-02 08:00:00"}))
        << "saved with their own dates";
    ASSERT_FALSE(panel.isNull()) << "one reading is still waiting";
    EXPECT_EQ(shownReadings(), QStringList{"- 80.2kg 01-03 09:00:00"});
    EXPECT_TRUE(savedDates(owner).isEmpty());

    TestUi::tap(readingRow(0));
    TestUi::tap(userRow(0));
    TestUi::settle();
    EXPECT_EQ(savedDates(owner), QStringList{"2000-01-03 09:00:00"});
    EXPECT_TRUE(panel.isNull()) << "the last reading assigned closes the chooser";
    EXPECT_EQ(screen->chooseSavedDataBackView(), nullptr);
}

// Only the exit drops readings; nothing is saved then.
TEST_F(StoredReadingsChooserTest, ExitDropsTheReadingsUnsaved)
{
    TestUi::tap(readingRow(0));
    TestUi::tap(panel->findChild<Button*>("exitAndDeleteButton"));
    TestUi::settle();
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(screen->chooseSavedDataBackView(), nullptr);
    EXPECT_TRUE(screen->weighingState()._allSavedData.isEmpty());
    EXPECT_EQ(savedDates(mum), QStringList{"2024-06-01 08:00:00"});
    EXPECT_TRUE(savedDates(owner).isEmpty());
}

// A reading the person already has at that time is not saved twice: it stays listed, unticked,
// and the chooser says why; the other ticked reading is saved.
TEST_F(StoredReadingsChooserTest, ReadingThePersonAlreadyHasStaysAndTheChooserSaysWhy)
{
    DBData().saveUserData({{"date", "2000-01-02 08:00:00"}, {"weight", "80.1"}, {"userid", mum.value("id")}},
                          mum.value("id").toString());
    TestUi::tap(readingRow(0));
    TestUi::tap(readingRow(2));
    TestUi::tap(userRow(1));
    TestUi::settle();

    ASSERT_NE(AlertView::topAlert(), nullptr);
    EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("该用户已有同一时间的测量数据，未重复保存！"));
    TestUi::saveScreenshot(window.get(), "stored_readings_chooser_already_stored_568");
    AlertView::topAlert()->dismiss();
    EXPECT_EQ(savedDates(mum), QStringList({"2024-06-01 08:00:00", "2000-01-04 10:00:05", "2000-01-02 08:00:00"}));
    ASSERT_FALSE(panel.isNull());
    EXPECT_EQ(shownReadings(), QStringList({"- 80.2kg 01-03 09:00:00", "- 80.1kg 01-02 08:00:00"}));

    // The same reading given to the owner is his first.
    TestUi::tap(readingRow(1));
    TestUi::tap(userRow(0));
    TestUi::settle();
    EXPECT_EQ(AlertView::topAlert(), nullptr);
    EXPECT_EQ(savedDates(owner), QStringList{"2000-01-02 08:00:00"});
}

// A 0x11 scale's stored reading that nobody on the phone is close to is offered in the chooser to
// everyone but babies, each with the record the scale computed for him.
TEST_F(MeasureFixture, ScaleComputedReadingThatFitsNobodyIsOfferedInTheChooser)
{
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    addMember({{"nick_name", "宝宝"}, {"serverID", "3001"}, {"usertype", "3"}, {"birthday", "2024-01-01"},
               {"height", "65"}, {"gender", "1"}},
              3);
    SimulatedScale* scale = addScale("KM72");
    scale->addStoredRecord({61.5f, 0, 0, {}});
    connectTo(scale);
    ASSERT_TRUE(waitFor([&] { return screen->chooserPanel() != nullptr; }));
    QPointer<SavedDataChooserPanel> panel = screen->chooserPanel();
    EXPECT_EQ(AlertView::topAlert(), nullptr) << "no dead end";
    ASSERT_EQ(panel->usersList()->numberOfRows(0), 1);
    auto* ownerRow = static_cast<ChooseUserCell*>(panel->usersList()->cellForRow({0, 0}));
    EXPECT_EQ(TestUi::text(ownerRow->findChild<QLabel*>("nameLabel")), QStringLiteral("王小明"));
    TestUi::saveScreenshot(window.get(), "stored_readings_chooser_fits_nobody");

    TestUi::tap(ownerRow);
    TestUi::settle();
    EXPECT_TRUE(panel.isNull());
    const QVariantMap saved = DBData().findTheLastData(owner.value("id").toString(), 1);
    EXPECT_EQ(saved.value("weight"), "61.5");
    EXPECT_EQ(saved.value("date"), "2024-06-15 10:00:00");
}

TEST_F(StoredReadingsChooserTest, AlreadyStoredNoticeOnTheSmallScreen)
{
    TearDown();
    ScreenProfile::setHeight(480);
    SetUp();
    DBData().saveUserData({{"date", "2000-01-04 10:00:05"}, {"weight", "80.3"}, {"userid", mum.value("id")}},
                          mum.value("id").toString());
    TestUi::tap(readingRow(0));
    TestUi::tap(userRow(1));
    TestUi::settle();
    ASSERT_NE(AlertView::topAlert(), nullptr);
    EXPECT_EQ(window->height(), 480);
    TestUi::saveScreenshot(window.get(), "stored_readings_chooser_already_stored_480");
}

// Someone steps on the scale while the chooser asks whose stored reading it is: the live weighing
// is not dropped. It waits under the chooser, and once the stored reading has its owner (or was
// thrown away) it is the weighing of the person on the screen, shown and stored; each scale
// family the same way.
TEST_F(MeasureFixture, ALiveWeighingDuringTheChooserIsTakenOnceTheChooserIsAnswered)
{
    const struct {
        const char* model;
        bool assign;  // the stored reading given to 妈妈, or thrown away with "退出并删除"
    } cases[] = {
        {"KM86S", true},  // weight and impedance
        {"KM86W", true},  // dated records
        {"KM72", true},   // computed by the scale
        {"KM93R", true},  // weight only
        {"KM86S", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.assign ? ", assigned" : ", thrown away"));
        TearDown();
        SetUp();
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        // A household of two as the case begins: the owner, and 妈妈 added below.
        SqliteDatabase& db = *QuenvarDBManager::defaultDBManager()->dataBase();
        db.executeUpdate(QStringLiteral("DELETE FROM Data"));
        db.executeUpdate(QStringLiteral("DELETE FROM User WHERE id <> 1"));
        const QVariantMap mum = addMember({{"nick_name", "妈妈"}, {"serverID", "2001"}, {"usertype", "1"},
                                           {"birthday", "1960-05-05"}, {"height", "160"}, {"gender", "0"}},
                                          1);
        DBData().saveUserData({{"date", "2024-06-01 08:00:00"}, {"weight", "55.0"}, {"resistance", "500"},
                               {"userid", mum.value("id")}},
                              mum.value("id").toString());
        DBData().saveUserData({{"date", "2024-06-01 08:00:00"}, {"weight", "60.0"}, {"resistance", "500"},
                               {"userid", owner.value("id")}},
                              owner.value("id").toString());
        SimulatedScale* scale = addScale(QString::fromLatin1(c.model));
        scale->addStoredRecord({79.8f, 510, 480, QDateTime(QDate(2024, 6, 14), QTime(20, 0))});
        connectTo(scale);
        ASSERT_TRUE(waitFor([&] { return screen->chooserPanel() != nullptr; }));
        QPointer<SavedDataChooserPanel> panel = screen->chooserPanel();

        QSignalSpy weighed(scale, &SimulatedScale::weighingSent);
        scale->setWeight(60.9f);
        scale->setImpedance(505);
        scale->stepOn();
        ASSERT_TRUE(waitFor([&] { return weighed.size() == 1; })) << "the scale sent the weighing";
        TestUi::settle();
        ASSERT_FALSE(panel.isNull()) << "the chooser stays until answered";
        EXPECT_EQ(DBData().findTheLastData(owner.value("id").toString(), 1).value("weight"), "60.0");

        if (c.assign) {
            TestUi::tap(static_cast<ChooseUserCell*>(panel->usersList()->cellForRow({0, 1})));
        } else {
            TestUi::tap(panel->findChild<Button*>("exitAndDeleteButton"));
        }
        ASSERT_TRUE(waitFor([&] { return panel.isNull(); }));
        ASSERT_TRUE(waitFor([&] {
            return DBData().findTheLastData(owner.value("id").toString(), 1).value("weight") == "60.9";
        })) << "the live weighing is the owner's";
        ASSERT_TRUE(waitFor([&] { return TestUi::text(screen->findChild<QLabel*>("weightDataLabel")) == "60.9kg"; }))
            << TestUi::text(screen->findChild<QLabel*>("weightDataLabel")).toStdString();
        EXPECT_EQ(DBData().findTheLastData(mum.value("id").toString(), 1).value("weight"),
                  c.assign ? "79.8" : "55.0");
        EXPECT_EQ(DBData().findTheLastData(owner.value("id").toString(), 2).value("weight"), "60.0")
            << "one weighing, stored once";
    }
    Clock::reset();
}
