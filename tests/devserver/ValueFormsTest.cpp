#include "ValueForms.h"

#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace {

// Days and moments as the app's pickers and clock write them, and texts that only look like them.
TEST(ValueFormsTest, DaysAndMomentsAreRealOnesInTheAppsForm)
{
    // A zone with summer time: the hour its clocks skip still holds moments a phone wrote.
    const ScopedTimeZone berlin("Europe/Berlin");
    const struct {
        const char* text;
        bool day;
        bool moment;
    } cases[] = {
        {"2024-02-29", true, false},
        {"2023-02-29", false, false},
        {"1990-12-31", true, false},
        {"0000-01-01", false, false},
        {"1990-00-10", false, false},
        {"1990-13-01", false, false},
        {"1990-5-6", false, false},
        {"-990-05-06", false, false},
        {"1990/05/06", false, false},
        {"１９９０-05-06", false, false},
        {"1990-05-06 ", false, false},
        {"2024-02-29 23:59:59", false, true},
        {"2023-02-29 08:00:00", false, false},
        {"2026-03-29 02:30:00", false, true},
        {"2024-03-01 00:00:00", false, true},
        {"2024-03-01 24:00:00", false, false},
        {"2024-03-01 08:60:00", false, false},
        {"2024-03-01 08:00:60", false, false},
        {"2024-03-01T08:00:00", false, false},
        {"2024-03-01 08-00-00", false, false},
        {"2024-03-01 8:00:00", false, false},
        {"2024-03-01 08:00:00'; --", false, false},
        {"2024-03-01 08:00", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ValueForms::isDay(text), c.day);
        EXPECT_EQ(ValueForms::isMoment(text), c.moment);
    }
    EXPECT_FALSE(ValueForms::isMoment(QStringLiteral("2024-03-01 08:00:0") + QChar(0)));
}

} // namespace
