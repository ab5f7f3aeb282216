#include "platform/kit/AlertView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/Window.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(AlertViewTest, AnswersByIndexWithoutBlocking)
{
    Window window;
    window.show();
    QList<int> answers;
    auto* alert = new AlertView(QStringLiteral("温馨提示"), QStringLiteral("请保持网络畅通！"),
                                QStringLiteral("取消"), {QStringLiteral("确定"), QStringLiteral("重试")},
                                [&](int i) { answers << i; });
    alert->show();
    ASSERT_EQ(TestUi::shownAlert(), alert) << "show() returns at once and the alert is on screen";
    EXPECT_EQ(alert->buttonTitles(), (QStringList{"取消", "确定", "重试"}));
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->parentWidget(), &window);

    TestUi::tap(alert->buttonAt(2));
    EXPECT_EQ(answers, QList<int>{2});
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    EXPECT_FALSE(TestUi::answerAlert(0)) << "an answered alert answers no more";
    EXPECT_EQ(answers, QList<int>{2});
}

TEST(AlertViewTest, ActionSheetPutsDestructiveFirstAndCancelLast)
{
    Window window;
    window.show();
    int answer = -1;
    AlertView* sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"),
                                              {QStringLiteral("拍照"), QStringLiteral("相册")},
                                              [&](int i) { answer = i; });
    sheet->show();
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{"删除", "拍照", "相册", "取消"}));
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    TestUi::saveScreenshot(&window, QStringLiteral("kit_action_sheet"));
    EXPECT_TRUE(TestUi::answerAlert(3));
    EXPECT_EQ(answer, 3);
}

TEST(AlertViewTest, TextInputIsReadableInTheHandler)
{
    Window window;
    window.show();
    QString typed;
    AlertView* alert = nullptr;
    alert = new AlertView(QStringLiteral("修改名称"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")},
                          [&](int) { typed = alert->textField()->text(); });
    alert->setInputStyle(AlertView::InputStyle::PlainText);
    alert->show();
    TestUi::type(alert->textField(), QStringLiteral("体重秤"));
    EXPECT_TRUE(TestUi::answerAlert(1));
    EXPECT_EQ(typed, QStringLiteral("体重秤"));
}

class FruitTable : public TableViewDataSource, public TableViewDelegate
{
public:
    QList<QStringList> sections{{"apple", "pear"}, {"plum"}};
    QList<IndexPath> selected;

    int numberOfSections(TableView*) override { return int(sections.size()); }
    int numberOfRows(TableView*, int s) override { return int(sections.at(s).size()); }
    TableViewCell* cellForRow(TableView*, const IndexPath& ip) override
    {
        auto* cell = new TableViewCell;
        cell->textLabel()->setText(sections.at(ip.section).at(ip.row));
        return cell;
    }
    bool canEditRow(TableView*, const IndexPath& ip) override { return ip.section == 0; }
    void commitDelete(TableView* table, const IndexPath& ip) override
    {
        sections[ip.section].removeAt(ip.row);
        table->reloadData();
    }
    int heightForRow(TableView*, const IndexPath& ip) override { return ip.section == 1 ? 60 : -1; }
    void didSelectRow(TableView*, const IndexPath& ip) override { selected << ip; }
};

TEST(TableViewTest, BuildsRowsFromTheDataSourceAndReportsTaps)
{
    FruitTable fruit;
    TableView table;
    table.resize(320, 400);
    table.setDataSource(&fruit);
    table.setDelegate(&fruit);
    table.reloadData();
    table.show();

    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRows(0), 2);
    EXPECT_EQ(table.cellForRow({1, 0})->textLabel()->text(), QStringLiteral("plum"));
    EXPECT_EQ(table.cellForRow({1, 0})->height(), 60);
    EXPECT_EQ(table.cellForRow({0, 1})->height(), 44);
    EXPECT_EQ(table.cellForRow({2, 0}), nullptr);

    TestUi::tap(table.cellForRow({0, 1}));
    ASSERT_EQ(fruit.selected.size(), 1);
    EXPECT_EQ(fruit.selected.first(), (IndexPath{0, 1}));

    EXPECT_FALSE(table.deleteRow({1, 0})) << "a row the data source keeps cannot be deleted";
    EXPECT_TRUE(table.deleteRow({0, 0}));
    EXPECT_EQ(table.numberOfRows(0), 1);
    EXPECT_EQ(table.cellForRow({0, 0})->textLabel()->text(), QStringLiteral("pear"));
}

} // namespace
