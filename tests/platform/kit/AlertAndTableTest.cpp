#include "platform/kit/AlertView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/Window.h"

#include "support/Finger.h"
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

// Whether any pixel of the widget's picture is near the colour (text drawn in it).
bool drawsColour(QWidget* widget, const QColor& colour)
{
    const QImage shot = widget->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
                && qAbs(c.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

TEST(AlertViewTest, LooksLikeThePhonesSheetWithARedDestructiveButton)
{
    for (const int screen : {568, 480}) {
        ScreenProfile::setHeight(screen);
        Window window;
        window.show();
        AlertView* sheet = AlertView::actionSheet(QStringLiteral("更换头像"), QStringLiteral("取消"),
                                                  QStringLiteral("删除头像"), {QStringLiteral("拍照")});
        sheet->show();
        const QColor red(255, 59, 48);
        const QColor blue(0, 122, 255);
        EXPECT_TRUE(drawsColour(sheet->buttonAt(0), red)) << "the destructive button is red";
        EXPECT_FALSE(drawsColour(sheet->buttonAt(1), red));
        EXPECT_TRUE(drawsColour(sheet->buttonAt(1), blue)) << "the others are blue";
        EXPECT_TRUE(drawsColour(sheet->buttonAt(2), blue));
        QWidget* cancelCard = TestUi::findWidget(sheet, QStringLiteral("actionSheetCancelPanel"));
        ASSERT_NE(cancelCard, nullptr) << "cancel stands apart";
        EXPECT_EQ(sheet->buttonAt(2)->parentWidget(), cancelCard);
        EXPECT_EQ(cancelCard->geometry().bottom(), screen - 8 - 1);
        EXPECT_LT(TestUi::findWidget(sheet, QStringLiteral("alertPanel"))->geometry().bottom(), cancelCard->y());
        TestUi::saveScreenshot(&window, QStringLiteral("kit_action_sheet_styled_%1").arg(screen));
        sheet->pressButton(2);

        auto* alert = new AlertView(QStringLiteral("温馨提示"), QStringLiteral("确定要退出登录吗？"),
                                    QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->show();
        QWidget* card = TestUi::findWidget(alert, QStringLiteral("alertPanel"));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->width(), 270);
        EXPECT_EQ(card->geometry().center().x(), window.rect().center().x());
        EXPECT_EQ(alert->buttonAt(0)->y(), alert->buttonAt(1)->y()) << "two buttons side by side";
        const QImage shot = window.grab().toImage();
        EXPECT_LT(shot.pixelColor(card->mapTo(&window, QPoint(0, 0))).lightness(), 200)
            << "the card's corner is rounded off, the dim cover shows";
        EXPECT_GT(shot.pixelColor(card->mapTo(&window, QPoint(card->width() / 2, 4))).lightness(), 240);
        EXPECT_TRUE(drawsColour(alert->buttonAt(1), blue));
        TestUi::saveScreenshot(&window, QStringLiteral("kit_alert_styled_%1").arg(screen));
        alert->pressButton(0);
    }
    ScreenProfile::setHeight(568);
}

// A screen with a white background and a button where the dim will lie.
struct ScreenBehindAnAlert
{
    Window window;
    QPushButton* behind = nullptr;
    int taps = 0;

    ScreenBehindAnAlert()
    {
        window.setStyleSheet(QStringLiteral("background: white;"));
        behind = new QPushButton(QStringLiteral("下一步"), &window);
        behind->setGeometry(20, 30, 120, 40);
        QObject::connect(behind, &QPushButton::clicked, [this] { ++taps; });
        window.show();
    }
};

TEST(AlertViewTest, EveryAlertAndSheetDimsAndTakesTheTapsBehindIt)
{
    // Callers give their alerts names of their own; the dim must not hang on the kit's name.
    const struct
    {
        const char* rename;
        bool sheet;
    } cases[] = {{nullptr, false}, {"dataValidityAlertView", false}, {"deleteAlertView", false},
                 {nullptr, true}, {"photoSheet", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rename ? c.rename : "kit name");
        ScreenBehindAnAlert screen;
        const QPoint corner(2, 2);
        EXPECT_GT(screen.window.grab().toImage().pixelColor(corner).lightness(), 240);
        AlertView* alert = c.sheet ? AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(),
                                                            {QStringLiteral("拍照")})
                                   : new AlertView(QStringLiteral("温馨提示"), QStringLiteral("是否保存本次数据？"),
                                                   QStringLiteral("取消"), {QStringLiteral("确定")});
        if (c.rename)
            alert->setObjectName(QLatin1String(c.rename));
        alert->show();
        const QImage shot = screen.window.grab().toImage();
        EXPECT_LT(shot.pixelColor(corner).lightness(), 200) << "the screen behind is dimmed";
        EXPECT_FALSE(TestUi::isTappable(screen.behind));
        Finger::tapAt(&screen.window, screen.behind->geometry().center());
        EXPECT_EQ(screen.taps, 0) << "a tap on the dim does not reach the button behind";
        EXPECT_EQ(TestUi::shownAlert(), alert) << "nor does it answer the alert";
        alert->pressButton(alert->cancelButtonIndex());
        TestUi::settle();
        Finger::tapAt(&screen.window, screen.behind->geometry().center());
        EXPECT_EQ(screen.taps, 1) << "once answered, the screen takes taps again";
    }
}

// Every text of an alert or sheet gets the room its lines need at the card's width, however many
// lines it wraps to, and the texts lie one under the other inside the card.
TEST(AlertViewTest, TheCardIsAsHighAsItsWrappedTextsNeed)
{
    const QString quitPlan =
        QStringLiteral("您想放弃吗？再想一想，良好的习惯会经历不自然，不舒服，但是坚持就一定会成功！");
    const QString longTitle = QStringLiteral("这条链接将在浏览器中打开，是否继续前往查看这篇文章的全部内容呢？");
    const struct {
        const char* what;
        bool sheet;
        QString title;
        QString message;
    } cases[] = {
        {"three-line message under a title", false, QStringLiteral("退出计划"), quitPlan},
        {"long title and long message", false, longTitle, quitPlan + quitPlan},
        {"title only", false, QStringLiteral("温馨提示"), QString()},
        {"sheet with a long title", true, longTitle + longTitle, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenBehindAnAlert screen;
        AlertView* alert = c.sheet ? AlertView::actionSheet(c.title, QStringLiteral("取消"), QString(),
                                                            {QStringLiteral("确定")})
                                   : new AlertView(c.title, c.message, QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->show();
        QWidget* panel = TestUi::findWidget(alert, QStringLiteral("alertPanel"));
        ASSERT_TRUE(panel);
        int previousBottom = -1;
        for (const char* name : {"alertTitle", "actionSheetTitle", "alertMessage"}) {
            auto* label = TestUi::find<QLabel>(alert, QLatin1String(name));
            if (!label)
                continue;
            SCOPED_TRACE(name);
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "no line cut off";
            EXPECT_TRUE(panel->rect().contains(label->geometry())) << "inside the card";
            EXPECT_GE(label->y(), previousBottom) << "under the text above it";
            previousBottom = label->geometry().bottom();
        }
        EXPECT_TRUE(screen.window.rect().contains(panel->geometry()));
        TestUi::saveScreenshot(&screen.window, QStringLiteral("kit_alert_wrapped_%1").arg(&c - cases));
        alert->dismiss();
        TestUi::settle();
    }
}

// The kit's hairlines in the choices card, top to bottom, with what lies above and below each.
TEST(AlertViewTest, SheetHairlinesLieBetweenChoicesAndNeverAboveTheCard)
{
    const struct
    {
        const char* title;
        const char* destructive;
        QStringList others;
    } cases[] = {{"", "", {"拍照"}},
                 {"", "", {"拍照", "从相册选择"}},
                 {"", "删除", {"拍照", "从相册选择"}},
                 {"更换头像", "", {"拍照", "从相册选择"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Window window;
        window.show();
        AlertView* sheet = AlertView::actionSheet(QString::fromUtf8(c.title), QStringLiteral("取消"),
                                                  QString::fromUtf8(c.destructive), c.others);
        sheet->show();
        QWidget* card = TestUi::findWidget(sheet, QStringLiteral("alertPanel"));
        ASSERT_NE(card, nullptr);
        QList<QWidget*> parts;
        for (QWidget* child : card->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                parts << child;
        std::sort(parts.begin(), parts.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        const int choices = int(sheet->buttonTitles().size()) - 1;
        QStringList order;
        for (QWidget* part : parts)
            order << (part->objectName() == QLatin1String("alertSeparator") ? QStringLiteral("line")
                      : qobject_cast<QPushButton*>(part)                    ? QStringLiteral("button")
                                                                            : QStringLiteral("title"));
        QStringList expected;
        if (*c.title)
            expected << QStringLiteral("title");
        for (int i = 0; i < choices; ++i) {
            if (i > 0 || *c.title)
                expected << QStringLiteral("line");
            expected << QStringLiteral("button");
        }
        EXPECT_EQ(order, expected);
        EXPECT_GE(parts.first()->y(), 0) << "nothing sticks out above the card";
        sheet->pressButton(sheet->cancelButtonIndex());
        TestUi::settle();
    }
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
