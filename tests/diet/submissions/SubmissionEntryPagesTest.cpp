// The nutrient page and the raw-material page as a user types on them, with the results their
// opener receives.
#include "diet/submissions/DietAndSportFillInComponentViewController.h"
#include "diet/submissions/DietAndSportsAddRawMaterialsViewController.h"
#include "diet/submissions/FillInComponentCell.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QVariantMap nutrientRecord(int number, const QString& value)
{
    const QString id = QString::number(number);
    return {{"nutrition_id", id}, {"serial_number", id}, {"name", "n" + id}, {"value", value}, {"unit", "克"}};
}

// The opener's side: what the pages hand back.
class RecordingOpener : public DietAndSportFillInComponentViewControllerDelegate,
                        public DietAndSportsAddRawMaterialsViewControllerDelegate
{
public:
    void refreshNutrientCompoent(const QVariantList& list) override { nutrients = list; ++nutrientCalls; }
    void refreshRawMaterials(const QVariantList& list) override { materials = list; ++materialCalls; }
    QVariantList nutrients;
    QVariantList materials;
    int nutrientCalls = 0;
    int materialCalls = 0;
};

} // namespace

class SubmissionEntryPagesTest : public ::testing::Test
{
protected:
    void TearDown() override { ScreenProfile::setHeight(568); }

    void open(ViewController* page, int height = 568)
    {
        ScreenProfile::setHeight(height);
        stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
        stack->pushViewController(page, false);
        TestUi::settle();
    }

    DietAndSportFillInComponentViewController* openNutrients(const QVariantList& earlier, int height = 568)
    {
        auto* page = new DietAndSportFillInComponentViewController(earlier);
        page->setDelegate(&opener);
        open(page, height);
        return page;
    }

    static TextField* valueField(DietAndSportFillInComponentViewController* page, int row)
    {
        TableViewCell* cell = page->tableView()->cellForRow({0, row});
        return cell ? cell->findChild<TextField*>("valueTextField") : nullptr;
    }

    static QString nameAt(DietAndSportFillInComponentViewController* page, int row)
    {
        return page->rows().value(row).toMap().value("name").toString();
    }

    void typeInRow(DietAndSportFillInComponentViewController* page, int row, const QString& text)
    {
        page->tableView()->scrollToRow({0, row}, TableView::ScrollPosition::Middle);
        TestUi::settle();
        TextField* field = valueField(page, row);
        ASSERT_TRUE(field);
        ASSERT_TRUE(TestUi::tap(field));
        TestUi::type(field, text);
        TestUi::settle();
    }

    DietAndSportsAddRawMaterialsViewController* openMaterials(std::shared_ptr<QVariantList> list, int height = 568)
    {
        auto* page = new DietAndSportsAddRawMaterialsViewController(list);
        page->setDelegate(&opener);
        open(page, height);
        return page;
    }

    void add(DietAndSportsAddRawMaterialsViewController* page, const QString& name, const QString& weight)
    {
        page->nameTextField()->clear();
        page->valueTextField()->clear();
        if (!name.isEmpty()) {
            ASSERT_TRUE(TestUi::tap(page->nameTextField()));
            TestUi::type(page->nameTextField(), name);
        }
        if (!weight.isEmpty()) {
            ASSERT_TRUE(TestUi::tap(page->valueTextField()));
            TestUi::type(page->valueTextField(), weight);
        }
        ASSERT_TRUE(TestUi::tap(page->addButton()));
        TestUi::settle();
    }

    QString takeAlert()
    {
        const QString message = TestUi::alertMessage();
        if (!message.isEmpty()) {
            TestUi::answerAlert(0);
            TestUi::settle();
        }
        return message;
    }

    RecordingOpener opener;
    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
};

TEST_F(SubmissionEntryPagesTest, NutrientsFilledBeforeComeFirstThenTheRestInOrder)
{
    DietAndSportFillInComponentViewController* page = openNutrients({nutrientRecord(5, "20"), nutrientRecord(3, "60")});
    ASSERT_EQ(page->rows().size(), 22);
    EXPECT_EQ(nameAt(page, 0), "n5");
    EXPECT_EQ(nameAt(page, 1), "n3");
    EXPECT_EQ(nameAt(page, 2), "脂肪");
    EXPECT_EQ(nameAt(page, 3), "纤维素");
    EXPECT_EQ(nameAt(page, 21), "硒");
    EXPECT_EQ(valueField(page, 0)->text(), "20");
    EXPECT_TRUE(valueField(page, 2)->text().isEmpty());
    // Nothing is being edited before the user taps a field.
    EXPECT_EQ(qobject_cast<TextField*>(QApplication::focusWidget()), nullptr);
    TestUi::saveScreenshot(&window, "nutrient_components_page");
}

TEST_F(SubmissionEntryPagesTest, NutrientPageAtTheSmallHeight)
{
    openNutrients({}, 480);
    EXPECT_EQ(window.height(), 480);
    TestUi::saveScreenshot(&window, "nutrient_components_page_480");
}

TEST_F(SubmissionEntryPagesTest, ValueFieldDropsALeadingPointAndASecondPoint)
{
    DietAndSportFillInComponentViewController* page = openNutrients({});
    typeInRow(page, 0, ".");
    TestUi::type(valueField(page, 0), "1");
    EXPECT_EQ(valueField(page, 0)->text(), "");
    typeInRow(page, 1, "1.2.");
    TestUi::type(valueField(page, 1), "5");
    EXPECT_EQ(valueField(page, 1)->text(), "1.2");
    TestUi::type(valueField(page, 1), "5");
    EXPECT_EQ(valueField(page, 1)->text(), "1.25");
}

TEST_F(SubmissionEntryPagesTest, EditingRowTenScrollsItAboveTheKeyboard)
{
    DietAndSportFillInComponentViewController* page = openNutrients({});
    TextField* seventh = valueField(page, 7);
    ASSERT_TRUE(seventh);
    ASSERT_TRUE(TestUi::tap(seventh));
    TestUi::settle();
    EXPECT_EQ(page->tableView()->contentOffset(), QPointF(0, 0));
    page->tableView()->setContentOffset(QPointF(0, 60));
    TestUi::settle();
    TextField* tenth = valueField(page, 10);
    ASSERT_TRUE(tenth);
    ASSERT_TRUE(TestUi::tap(tenth));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->tableView()->contentOffset() == QPointF(0, 105); }, 20000))
        << page->tableView()->contentOffset().y();
}

TEST_F(SubmissionEntryPagesTest, OnlyValuesAboveZeroReturnEvenFromRowsScrolledAway)
{
    DietAndSportFillInComponentViewController* page = openNutrients({nutrientRecord(5, "20")});
    typeInRow(page, 1, "0");
    typeInRow(page, 2, "3.5");
    typeInRow(page, 20, "0.2");
    // Row 2 scrolled away again before "确定": its value still counts.
    page->tableView()->scrollToRow({0, 21}, TableView::ScrollPosition::Bottom);
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(page->sureButton()));
    TestUi::settle();
    ASSERT_EQ(opener.nutrientCalls, 1);
    QStringList returned;
    for (const QVariant& row : opener.nutrients)
        returned.append(row.toMap().value("nutrition_id").toString() + "=" + row.toMap().value("value").toString());
    EXPECT_EQ(returned, QStringList({"5=20", "4=3.5", "23=0.2"}));
    EXPECT_TRUE(opener.nutrients.first().toMap().contains("serial_number"));
}

TEST_F(SubmissionEntryPagesTest, BackReturnsNothing)
{
    DietAndSportFillInComponentViewController* page = openNutrients({});
    typeInRow(page, 0, "5");
    page->back();
    TestUi::settle();
    EXPECT_EQ(opener.nutrientCalls, 0);
}

TEST_F(SubmissionEntryPagesTest, RawMaterialChecksInOrderAndAdditionsGoIntoTheOpenersList)
{
    auto list = std::make_shared<QVariantList>(
        QVariantList{QVariantMap{{"name", "葱"}, {"value", "5"}, {"unit", "g"}}, QVariantMap{{"name", "姜"}, {"value", "3"}, {"unit", "g"}}});
    DietAndSportsAddRawMaterialsViewController* page = openMaterials(list);
    EXPECT_EQ(page->tableView()->numberOfRows(0), 2);

    struct Case { QString name; QString weight; QString alert; };
    const Case refusals[] = {{"", "200", "请输入名称！"}, {"肉", "", "请输入重量！"}, {"肉", "0", "重量不能为0！"},
                             {"肉", "00", "重量不能为0！"}};
    for (const Case& c : refusals) {
        add(page, c.name, c.weight);
        EXPECT_EQ(takeAlert(), c.alert) << c.weight.toStdString();
        EXPECT_EQ(page->nameTextField()->text(), c.name);  // fields keep their texts
    }
    EXPECT_EQ(list->size(), 2);

    add(page, QStringLiteral("五花肉"), "200");
    EXPECT_EQ(takeAlert(), "");
    ASSERT_EQ(list->size(), 3);
    EXPECT_EQ(list->last().toMap(), (QVariantMap{{"name", QStringLiteral("五花肉")}, {"value", "200"}, {"unit", "g"}}));
    EXPECT_TRUE(page->nameTextField()->text().isEmpty());
    EXPECT_TRUE(page->valueTextField()->text().isEmpty());
    TableViewCell* third = page->tableView()->cellForRow({0, 2});
    ASSERT_TRUE(third);
    EXPECT_EQ(third->textLabel()->text(), QStringLiteral("五花肉"));
    EXPECT_EQ(third->detailTextLabel()->text(), QStringLiteral("200 克"));
    TestUi::saveScreenshot(&window, "raw_materials_page");

    // Left by the back button: the addition stays in the opener's list, no redraw asked.
    page->back();
    TestUi::settle();
    EXPECT_EQ(opener.materialCalls, 0);
    EXPECT_EQ(list->size(), 3);
}

TEST_F(SubmissionEntryPagesTest, SaveWithoutAdditionsStillAsksTheFormToRedraw)
{
    auto list = std::make_shared<QVariantList>(QVariantList{QVariantMap{{"name", "葱"}, {"value", "5"}, {"unit", "g"}}});
    DietAndSportsAddRawMaterialsViewController* page = openMaterials(list, 480);
    TestUi::saveScreenshot(&window, "raw_materials_page_480");
    ASSERT_TRUE(TestUi::tap(page->saveButton()));
    TestUi::settle();
    EXPECT_EQ(opener.materialCalls, 1);
    EXPECT_EQ(opener.materials, *list);
}
