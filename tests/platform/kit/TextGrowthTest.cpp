#include "platform/kit/ViewAnimation.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The pixel sizes a label's text is given, in order.
class SizeLog : public QObject
{
public:
    explicit SizeLog(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    std::vector<int> sizes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::FontChange)
            sizes.push_back(m_label->font().pixelSize());
        return false;
    }

private:
    QLabel* m_label;
};

QFont pixelFont(int size)
{
    QFont font;
    font.setPixelSize(size);
    return font;
}

bool grownTo(const QLabel& label, int size)
{
    return QTest::qWaitFor([&] { return label.font().pixelSize() == size; }, 5000);
}

TEST(TextGrowthTest, GrowsFromAShareOfItsSizeBackToIt)
{
    QLabel label(QStringLiteral("65.3kg"));
    label.setFont(pixelFont(16));
    SizeLog log(&label);
    ViewAnimation::growText(&label, 0.1, 300);
    EXPECT_EQ(label.font().pixelSize(), 2);
    ASSERT_TRUE(grownTo(label, 16));
    ASSERT_FALSE(log.sizes.empty());
    EXPECT_EQ(log.sizes.front(), 2);
    EXPECT_TRUE(std::is_sorted(log.sizes.begin(), log.sizes.end())) << "it only grows";
}

TEST(TextGrowthTest, AGrowthUnderWayIsStartedAgainFromTheFullSize)
{
    QLabel label(QStringLiteral("60.4%"));
    label.setFont(pixelFont(20));
    ViewAnimation::growText(&label, 0.1, 60000);
    ASSERT_EQ(label.font().pixelSize(), 2);
    // The next growth measures from the size the text had before the first, not from where the
    // first has got to.
    ViewAnimation::growText(&label, 0.5, 60000);
    EXPECT_EQ(label.font().pixelSize(), 10);
    // One of no time ends at once.
    ViewAnimation::growText(&label, 0.1, 0);
    EXPECT_EQ(label.font().pixelSize(), 20);
    // A growth that ended leaves nothing behind that later sizes follow.
    label.setFont(pixelFont(30));
    ViewAnimation::growText(&label, 0.1, 300);
    EXPECT_EQ(label.font().pixelSize(), 3);
    ASSERT_TRUE(grownTo(label, 30));
}

TEST(TextGrowthTest, TextWithoutAPixelSizeOrLabelDoesNotGrow)
{
    ViewAnimation::growText(nullptr, 0.1, 300);
    QLabel label(QStringLiteral("pt"));
    QFont points;
    points.setPointSize(12);
    label.setFont(points);
    ViewAnimation::growText(&label, 0.1, 300);
    EXPECT_EQ(label.font().pointSize(), 12);
    EXPECT_EQ(label.font().pixelSize(), -1);
}

TEST(TextGrowthTest, ALabelGoneDuringItsGrowthEndsIt)
{
    QPointer<QLabel> label = new QLabel(QStringLiteral("15.9%"));
    label->setFont(pixelFont(16));
    ViewAnimation::growText(label, 0.1, 200);
    delete label;
    QTest::qWait(300);
    EXPECT_TRUE(label.isNull());
}

} // namespace
