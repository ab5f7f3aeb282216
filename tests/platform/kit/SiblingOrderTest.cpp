#include "platform/kit/SiblingOrder.h"

#include "support/PaintCounter.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QList<QWidget*> stack(const QWidget& parent)
{
    QList<QWidget*> views;
    for (QObject* child : parent.children())
        if (auto* view = qobject_cast<QWidget*>(child))
            views.append(view);
    return views;
}

TEST(SiblingOrderTest, RaisesTheViewsInOrderUnlessTheyAreOnTopAlready)
{
    QWidget screen;
    screen.resize(100, 100);
    auto* ring = new QWidget(&screen);
    auto* left = new QWidget(&screen);
    auto* right = new QWidget(&screen);
    auto* figure = new QWidget(&screen);
    for (QWidget* view : {ring, left, right, figure})
        view->setGeometry(10, 10, 50, 50);
    screen.show();
    QApplication::processEvents();

    SiblingOrder::raiseTogether({left, right});
    EXPECT_EQ(stack(screen), (QList<QWidget*>{ring, figure, left, right}));
    // The wrong way round on top is raised again.
    SiblingOrder::raiseTogether({right, left});
    EXPECT_EQ(stack(screen), (QList<QWidget*>{ring, figure, right, left}));
    // Something raised over them brings them back up.
    figure->raise();
    SiblingOrder::raiseTogether({right, left});
    EXPECT_EQ(stack(screen), (QList<QWidget*>{ring, figure, right, left}));

    QApplication::processEvents();
    PaintCounter paints(ring);
    SiblingOrder::raiseTogether({right, left});
    QApplication::processEvents();
    EXPECT_EQ(paints.paints, 0) << "nothing moved, nothing is repainted";
    EXPECT_EQ(stack(screen), (QList<QWidget*>{ring, figure, right, left}));
}

TEST(SiblingOrderTest, AViewMissingOrElsewhereLeavesTheOthersRaised)
{
    QWidget screen;
    auto* a = new QWidget(&screen);
    auto* b = new QWidget(&screen);
    auto* c = new QWidget(&screen);
    QWidget elsewhere;
    auto* stranger = new QWidget(&elsewhere);
    SiblingOrder::raiseTogether({a, nullptr});
    EXPECT_EQ(stack(screen), (QList<QWidget*>{b, c, a}));
    SiblingOrder::raiseTogether({b, stranger});
    EXPECT_EQ(stack(screen), (QList<QWidget*>{c, a, b}));
    EXPECT_EQ(stack(elsewhere), (QList<QWidget*>{stranger}));
}

} // namespace
