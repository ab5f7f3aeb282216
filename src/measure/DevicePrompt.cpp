#include "measure/DevicePrompt.h"

#include "measure/PromptTimers.h"

DevicePrompt::DevicePrompt(std::unique_ptr<PromptTimers> timers) : m_timers(std::move(timers)) {}

DevicePrompt::~DevicePrompt() = default;

bool DevicePrompt::hasPendingTimer() const
{
    return m_timers->hasPending();
}

void DevicePrompt::appeared(bool hasBoundScales, bool bluetoothOn)
{
    if (hasBoundScales && bluetoothOn)
        m_timers->later(connectingDelay, [this] { connecting(); });
}

void DevicePrompt::disappeared()
{
    m_timers->stopPending();
    m_wantToExchangeDevice = true;
    m_wantToConnectNewFindDevice = true;
}

void DevicePrompt::notify()
{
    if (changed)
        changed();
}

void DevicePrompt::slideIn(const QString& text)
{
    m_text = text;
    m_shown = true;
}

void DevicePrompt::hideLater(double seconds)
{
    if (!m_timers->hasPending())
        m_timers->startPending(seconds, [this] { hideByTimer(); });
}

void DevicePrompt::showCurrentDevice(bool bluetoothOn, const QString& selectedName)
{
    if (!bluetoothOn) {
        slideIn(QStringLiteral("蓝牙未打开，无法连接智能人体秤！"));
        hideLater(messageShown);
    } else if (selectedName.isEmpty()) {
        slideIn(QStringLiteral("未绑定设备，点击添加"));
        m_meaning = TapMeaning::OpenBindPage;
        m_closeShown = true;
    } else {
        slideIn(QStringLiteral("您当前选择设备为“") + selectedName + QStringLiteral("”！"));
        hideLater(messageShown);
    }
    notify();
}

void DevicePrompt::discovered(int flag, bool weighing)
{
    if (weighing)
        return;
    if (flag == 1 && m_wantToExchangeDevice) {
        m_wantToExchangeDevice = false;
        m_meaning = TapMeaning::OpenStrip;
        slideIn(QStringLiteral("检测到设备开机，是否选择此设备？"));
    } else if (flag == 2 && m_wantToConnectNewFindDevice) {
        m_wantToConnectNewFindDevice = false;
        m_meaning = TapMeaning::OpenBindPage;
        slideIn(QStringLiteral("检测到设备，是否连接？"));
    } else {
        return;
    }
    m_closeShown = false;
    hideLater(messageShown);
    notify();
}

void DevicePrompt::connecting()
{
    if (m_timers->hasPending())
        return;
    slideIn(QStringLiteral("正在连接设备。。。"));
    m_meaning = TapMeaning::OpenStrip;
    m_closeShown = false;
    m_timers->startPending(notFoundDelay, [this] { notFound(); });
    notify();
}

void DevicePrompt::notFound()
{
    // The text changes wherever the bar is; a weighing may have closed it meanwhile.
    m_text = QStringLiteral("未搜索到设备");
    m_timers->stopPending();
    m_timers->startPending(notFoundShown, [this] { hideByTimer(); });
    notify();
}

void DevicePrompt::savedForTheOnlyOne()
{
    slideIn(QStringLiteral("读取到存储数据，已智能分配!"));
    m_meaning = TapMeaning::OpenStrip;
    m_closeShown = false;
    hideLater(messageShown);
    notify();
}

void DevicePrompt::hideByTimer()
{
    m_shown = false;
    m_closeShown = false;
    m_timers->stopPending();
    notify();
}

void DevicePrompt::close()
{
    m_shown = false;
    m_meaning = TapMeaning::Nothing;
    m_closeShown = false;
    notify();
}

DevicePrompt::TapAction DevicePrompt::tap()
{
    switch (m_meaning) {
    case TapMeaning::OpenBindPage:
        close();
        return TapAction::OpenBindPage;
    case TapMeaning::OpenStrip:
        m_meaning = TapMeaning::Nothing;
        notify();
        return TapAction::OpenStrip;
    case TapMeaning::Nothing:
        break;
    }
    return TapAction::None;
}
