#include "platform/kit/Button.h"
#include "platform/kit/CollapsibleSections.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include "support/Ui.h"

#include <gtest/gtest.h>

namespace {

CollapsibleSectionHeader::Look look()
{
    CollapsibleSectionHeader::Look look;
    look.height = 40;
    look.openArrow = QImage(15, 15, QImage::Format_ARGB32);
    look.openArrow.fill(Qt::darkGray);
    look.foldedArrow = QImage(15, 15, QImage::Format_ARGB32);
    look.foldedArrow.fill(Qt::lightGray);
    look.arrowFrame = QRect(10, 12, 15, 15);
    look.titleFrame = QRect(29, 5, 190, 30);
    return look;
}

// Three groups of rows under folding headers, the second open at first; each header carries a
// button on its right, as pages put a light or a "清除" there.
class Groups : public ViewController, public TableViewDataSource, public TableViewDelegate
{
public:
    QList<QStringList> groups{{"amy", "bob"}, {"cy"}, {"dan", "eve", "fay"}};
    CollapsibleSections sections{look(), {1}};
    TableView* table = new TableView(TableView::Style::Plain, this);
    int rightTaps = 0;

    Groups()
    {
        table->setGeometry(0, 0, 320, 400);
        table->setDataSource(this);
        table->setDelegate(this);
    }

    int numberOfSections(TableView*) override { return int(groups.size()); }
    int numberOfRows(TableView*, int section) override
    {
        return sections.rowsShown(section, int(groups.at(section).size()));
    }
    TableViewCell* cellForRow(TableView*, const IndexPath& ip) override
    {
        auto* cell = new TableViewCell(TableViewCell::Style::Default);
        cell->textLabel()->setText(groups.at(ip.section).at(ip.row));
        return cell;
    }
    int heightForHeader(TableView*, int) override { return 40; }
    QWidget* viewForHeader(TableView*, int section) override
    {
        CollapsibleSectionHeader* header = sections.header(section, QStringLiteral("group %1").arg(section), [this, section] {
            sections.toggle(section);
            table->reloadData();
        });
        header->setObjectName(QStringLiteral("header%1").arg(section));
        auto* right = new Button(header);
        right->setObjectName(QStringLiteral("right"));
        right->setGeometry(240, 0, 80, 40);
        QObject::connect(right, &Button::clicked, [this] { ++rightTaps; });
        return header;
    }

    QWidget* header(int section) { return TestUi::findWidget(table, QStringLiteral("header%1").arg(section)); }
    CollapsibleSectionHeader* headerView(int section) { return qobject_cast<CollapsibleSectionHeader*>(header(section)); }
};

TEST(CollapsibleSectionsTest, AHeaderTapFoldsOrUnfoldsItsSectionOnly)
{
    Window window;
    auto* page = new Groups;
    window.setRootViewController(page);
    window.show();
    TestUi::settle();
    EXPECT_EQ(page->table->numberOfRows(0), 0);
    EXPECT_EQ(page->table->numberOfRows(1), 1) << "open at first";
    EXPECT_EQ(TestUi::text(page->headerView(0)->titleLabel()), "group 0");
    EXPECT_EQ(page->headerView(0)->arrow()->objectName(), "arrowRight");
    EXPECT_EQ(page->headerView(1)->arrow()->objectName(), "arrowDown");
    EXPECT_EQ(page->headerView(1)->arrow()->image(), look().openArrow);

    ASSERT_TRUE(TestUi::tap(page->headerView(2)->toggle()));
    ASSERT_TRUE(TestUi::tap(page->headerView(0)->toggle()));
    EXPECT_EQ(page->table->numberOfRows(0), 2);
    EXPECT_EQ(page->table->numberOfRows(2), 3);
    EXPECT_EQ(page->headerView(0)->arrow()->objectName(), "arrowDown") << "the rebuilt header shows the new state";
    EXPECT_EQ(page->sections.openSections(), (QList<int>{1, 2, 0})) << "in the order they were opened";

    ASSERT_TRUE(TestUi::tap(page->headerView(1)->toggle()));
    EXPECT_EQ(page->table->numberOfRows(1), 0);
    EXPECT_EQ(page->sections.openSections(), (QList<int>{2, 0}));

    // The header's own button on the right is not part of the toggle.
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page->header(0), "right")));
    EXPECT_EQ(page->rightTaps, 1);
    EXPECT_EQ(page->table->numberOfRows(0), 2);
}

} // namespace
