#include "support/FormScrolling.h"

#include "platform/kit/ScrollView.h"
#include "support/Ui.h"

#include <QScroller>
#include <QTest>

#include <gtest/gtest.h>

namespace FormScrolling {

namespace {

void waitForStill(ScrollView* form)
{
    (void)QTest::qWaitFor([&] { return QScroller::scroller(form)->state() == QScroller::Inactive; }, 20000);
    TestUi::settle();
}

bool whollyShown(ScrollView* form, QWidget* target)
{
    return form->rect().contains(QRect(target->mapTo(form, QPoint(0, 0)), target->size()))
        && TestUi::isTappable(target);
}

// A slow stroke at the form's right edge, where the forms keep no controls.
void stroke(ScrollView* form, bool upwards)
{
    const int x = form->width() - 10;
    const int middle = form->height() / 2;
    const QPoint low(x, middle + 50);
    const QPoint high(x, middle - 50);
    TestUi::drag(form, upwards ? low : high, upwards ? high : low, 10, 50);
}

} // namespace

bool reveal(ScrollView* form, QWidget* target)
{
    for (int i = 0; i < 12; ++i) {
        waitForStill(form);
        if (whollyShown(form, target))
            return true;
        stroke(form, target->mapTo(form, QPoint(0, 0)).y() > 0);
    }
    waitForStill(form);
    return whollyShown(form, target);
}

bool revealAndTap(ScrollView* form, QWidget* target)
{
    if (!reveal(form, target))
        ADD_FAILURE() << "cannot show " << target->objectName().toStdString() << " at "
                      << target->mapTo(form, QPoint(0, 0)).y() << ", the form at " << form->contentOffset().y();
    return TestUi::tap(target);
}

void scrollToTop(ScrollView* form)
{
    for (int i = 0; i < 12 && form->contentOffset().y() > 0; ++i) {
        waitForStill(form);
        stroke(form, false);
    }
    waitForStill(form);
}

} // namespace FormScrolling
