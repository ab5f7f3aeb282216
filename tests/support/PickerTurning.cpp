#include "support/PickerTurning.h"

#include "platform/kit/PickerView.h"

#include <QApplication>
#include <QScroller>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>

void PickerTurning::turn(PickerView* picker, int rows, int component)
{
    PickerColumn* column = picker->column(component);
    const int target = column->selectedRow() + rows;
    for (int attempt = 0; attempt < 4 && column->selectedRow() != target; ++attempt) {
        const int steps = target - column->selectedRow();
        const QPointF centre(column->width() / 2.0, column->height() / 2.0);
        if (std::abs(steps) <= 2) {
            QTest::mouseClick(column, Qt::LeftButton, Qt::NoModifier,
                              QPoint(column->width() / 2, column->height() / 2 + steps * picker->rowHeightPoints()));
        } else {
            QWheelEvent wheel(centre, column->mapToGlobal(centre), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(column, &wheel);
        }
        (void)QTest::qWaitFor([&] { return column->scroller()->state() == QScroller::Inactive; }, 20000);
        QTest::qWait(50);
    }
    EXPECT_EQ(column->selectedRow(), target);
}
