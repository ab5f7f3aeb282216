// The prompt bar of the measuring screen: texts, tap meanings and the timer chain, on a
// stepped clock.
#include "measure/DevicePrompt.h"
#include "measure/PromptTimers.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Fires due timers in time order as the clock is stepped.
class SteppedTimers : public PromptTimers
{
public:
    struct Shared
    {
        double now = 0;
        std::multimap<double, std::function<void()>> later;
        double pendingAt = -1;
        std::function<void()> pending;
    };

    explicit SteppedTimers(Shared& s) : s(s) {}

    void startPending(double seconds, std::function<void()> fire) override
    {
        s.pendingAt = s.now + seconds;
        s.pending = std::move(fire);
    }
    void stopPending() override
    {
        s.pendingAt = -1;
        s.pending = nullptr;
    }
    bool hasPending() const override { return bool(s.pending); }
    void later(double seconds, std::function<void()> fire) override { s.later.emplace(s.now + seconds, std::move(fire)); }

    static void advanceTo(Shared& s, double t)
    {
        for (;;) {
            double next = t + 1;
            bool pendingFirst = false;
            if (s.pending && s.pendingAt <= t)
                next = s.pendingAt, pendingFirst = true;
            if (!s.later.empty() && s.later.begin()->first <= t && s.later.begin()->first < next)
                next = s.later.begin()->first, pendingFirst = false;
            if (next > t)
                break;
            s.now = next;
            if (pendingFirst) {
                auto fire = std::move(s.pending);
                s.pending = nullptr;
                fire();
            } else {
                auto fire = std::move(s.later.begin()->second);
                s.later.erase(s.later.begin());
                fire();
            }
        }
        s.now = t;
    }

private:
    Shared& s;
};

const QString connectingText = QStringLiteral("正在连接设备。。。");
const QString notFoundText = QStringLiteral("未搜索到设备");

class DevicePromptTest : public ::testing::Test
{
protected:
    SteppedTimers::Shared clock;
    DevicePrompt prompt{std::make_unique<SteppedTimers>(clock)};
    void at(double t) { SteppedTimers::advanceTo(clock, t); }
};

} // namespace

TEST_F(DevicePromptTest, ConnectingChainAfterAnAppearance)
{
    prompt.appeared(true, true);
    at(0.99);
    EXPECT_FALSE(prompt.shown());
    at(1.0);
    EXPECT_TRUE(prompt.shown());
    EXPECT_EQ(prompt.text(), connectingText);
    EXPECT_EQ(prompt.tapMeaning(), DevicePrompt::TapMeaning::OpenStrip);
    at(6.99);
    EXPECT_EQ(prompt.text(), connectingText);
    at(7.0);
    EXPECT_TRUE(prompt.shown());
    EXPECT_EQ(prompt.text(), notFoundText);
    at(9.99);
    EXPECT_TRUE(prompt.shown());
    at(10.0);
    EXPECT_FALSE(prompt.shown());
    EXPECT_FALSE(prompt.hasPendingTimer());
    EXPECT_EQ(prompt.tapMeaning(), DevicePrompt::TapMeaning::OpenStrip);  // hiding by timer keeps it
}

TEST_F(DevicePromptTest, NoConnectingWithoutScalesOrBluetooth)
{
    prompt.appeared(false, true);
    prompt.appeared(true, false);
    at(20);
    EXPECT_FALSE(prompt.shown());
}

TEST_F(DevicePromptTest, WeighingClosesTheBarButTheChainRunsOnHidden)
{
    prompt.appeared(true, true);
    at(2);
    prompt.close();  // a weighing started
    EXPECT_FALSE(prompt.shown());
    at(7);
    EXPECT_EQ(prompt.text(), notFoundText);
    EXPECT_FALSE(prompt.shown());
    at(10);
    EXPECT_FALSE(prompt.hasPendingTimer());
}

TEST_F(DevicePromptTest, SelectedScaleMessageHoldsOffTheConnectingMessage)
{
    prompt.showCurrentDevice(true, QStringLiteral("客厅的秤"));
    EXPECT_EQ(prompt.text(), QStringLiteral("您当前选择设备为“客厅的秤”！"));
    prompt.appeared(true, true);
    at(1.0);
    EXPECT_EQ(prompt.text(), QStringLiteral("您当前选择设备为“客厅的秤”！"));  // timer pending: nothing
    at(4.0);
    EXPECT_FALSE(prompt.shown());
    at(20);
    EXPECT_FALSE(prompt.shown());
}

TEST_F(DevicePromptTest, NoScaleSelectedStaysUntilReplaced)
{
    prompt.showCurrentDevice(true, QString());
    EXPECT_EQ(prompt.text(), QStringLiteral("未绑定设备，点击添加"));
    EXPECT_TRUE(prompt.closeButtonShown());
    EXPECT_EQ(prompt.tapMeaning(), DevicePrompt::TapMeaning::OpenBindPage);
    EXPECT_FALSE(prompt.hasPendingTimer());
    prompt.appeared(true, true);
    at(1.0);
    EXPECT_EQ(prompt.text(), connectingText);
    EXPECT_FALSE(prompt.closeButtonShown());
    EXPECT_EQ(prompt.tapMeaning(), DevicePrompt::TapMeaning::OpenStrip);
}

TEST_F(DevicePromptTest, BluetoothOffMessage)
{
    prompt.showCurrentDevice(false, QStringLiteral("秤"));
    EXPECT_EQ(prompt.text(), QStringLiteral("蓝牙未打开，无法连接智能人体秤！"));
    at(4.0);
    EXPECT_FALSE(prompt.shown());
}

TEST_F(DevicePromptTest, FoundScaleMessagesOncePerVisitNeverWhileWeighing)
{
    prompt.discovered(1, true);
    EXPECT_FALSE(prompt.shown());  // weighing: nothing, and the visit's message is still due

    prompt.discovered(1, false);
    EXPECT_EQ(prompt.text(), QStringLiteral("检测到设备开机，是否选择此设备？"));
    EXPECT_EQ(prompt.tapMeaning(), DevicePrompt::TapMeaning::OpenStrip);
    at(4.0);
    EXPECT_FALSE(prompt.shown());
    prompt.discovered(1, false);
    EXPECT_FALSE(prompt.shown());

    prompt.discovered(2, false);
    EXPECT_EQ(prompt.text(), QStringLiteral("检测到设备，是否连接？"));
    EXPECT_EQ(prompt.tapMeaning(), DevicePrompt::TapMeaning::OpenBindPage);
    prompt.close();
    prompt.discovered(2, false);
    EXPECT_FALSE(prompt.shown());
    prompt.discovered(7, false);
    EXPECT_FALSE(prompt.shown());

    prompt.disappeared();
    prompt.discovered(1, false);
    EXPECT_TRUE(prompt.shown());
    prompt.close();
    prompt.discovered(2, false);
    EXPECT_TRUE(prompt.shown());
}

TEST_F(DevicePromptTest, TapsActOnTheirMeaning)
{
    prompt.appeared(true, true);
    at(1.0);
    EXPECT_EQ(prompt.tap(), DevicePrompt::TapAction::OpenStrip);
    EXPECT_TRUE(prompt.shown());  // the bar stays
    EXPECT_EQ(prompt.tap(), DevicePrompt::TapAction::None);

    prompt.discovered(2, false);
    EXPECT_EQ(prompt.tap(), DevicePrompt::TapAction::OpenBindPage);
    EXPECT_FALSE(prompt.shown());
    EXPECT_EQ(prompt.tap(), DevicePrompt::TapAction::None);
}

TEST_F(DevicePromptTest, LeavingStopsThePendingTimer)
{
    prompt.appeared(true, true);
    at(1.0);
    prompt.disappeared();
    at(20);
    EXPECT_EQ(prompt.text(), connectingText);  // the not-found step never came
    EXPECT_TRUE(prompt.shown());
}

TEST_F(DevicePromptTest, StoredReadingAssigned)
{
    prompt.savedForTheOnlyOne();
    EXPECT_EQ(prompt.text(), QStringLiteral("读取到存储数据，已智能分配!"));
    EXPECT_EQ(prompt.tapMeaning(), DevicePrompt::TapMeaning::OpenStrip);
    at(4.0);
    EXPECT_FALSE(prompt.shown());
}
