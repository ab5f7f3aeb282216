#include "platform/kit/SubviewVisibility.h"
#include "platform/kit/Window.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A shown window with a shown list inside it, as a screen that rebuilds its rows while it is up.
struct ShownList {
    Window window;
    QWidget* list = new QWidget(&window);

    ShownList()
    {
        list->setGeometry(0, 64, 320, 300);
        window.show();
        EXPECT_TRUE(list->isVisible());
    }
};

TEST(ShownChildrenTest, ViewsAddedToAShownViewShowWithIt)
{
    const struct {
        const char* what;
        std::function<QWidget*(QWidget* list)> add;
        bool shown;
    } cases[] = {
        {"made inside the shown list", [](QWidget* list) { return new QLabel(QStringLiteral("早餐"), list); }, true},
        {"a row and its own children, made after the row",
         [](QWidget* list) {
             auto* row = new QWidget(list);
             new QLabel(QStringLiteral("午餐"), row);
             return row;
         },
         true},
        {"made apart and moved in",
         [](QWidget* list) {
             auto* label = new QLabel(QStringLiteral("晚餐"));
             label->setParent(list);
             return label;
         },
         true},
        {"hidden on purpose", [](QWidget* list) {
             auto* label = new QLabel(QStringLiteral("加餐"), list);
             label->hide();
             return label;
         },
         false},
        {"hidden on purpose, then moved in",
         [](QWidget* list) {
             auto* label = new QLabel(QStringLiteral("运动"));
             label->hide();
             label->setParent(list);
             return label;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownList screen;
        QWidget* added = c.add(screen.list);
        TestUi::settle();
        EXPECT_EQ(added->isVisible(), c.shown);
        for (QWidget* child : added->findChildren<QWidget*>())
            EXPECT_EQ(child->isVisible(), c.shown) << TestUi::describeWidget(child).toStdString();
    }
}

TEST(ShownChildrenTest, ViewsMadeWhileTheirParentIsHiddenWaitForIt)
{
    ShownList screen;
    screen.list->hide();
    auto* label = new QLabel(QStringLiteral("早餐"), screen.list);
    SubviewVisibility::flush();
    EXPECT_FALSE(label->isVisible());
    screen.list->show();
    EXPECT_TRUE(label->isVisible()) << "it comes with its parent, as Qt shows children";
}

TEST(ShownChildrenTest, AWindowOfItsOwnIsLeftAlone)
{
    ShownList screen;
    auto* menu = new QWidget(screen.list, Qt::Window);
    TestUi::settle();
    EXPECT_FALSE(menu->isVisible());
}

} // namespace
