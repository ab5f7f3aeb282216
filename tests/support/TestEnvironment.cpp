#include "support/TestEnvironment.h"

#include "api/HttpSession.h"
#include "app/AppWiring.h"
#include "community/rules/CircleStates.h"
#include "community/rules/GonePosts.h"
#include "community/rules/TopicChanges.h"
#include "measure/MeasurementBacklog.h"
#include "measure/UploadRetry.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/DownloadRules.h"
#include "platform/foundation/EventDispatcherChoice.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Reachability.h"
#include "platform/health/HealthStore.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/Application.h"
#include "platform/kit/CameraSource.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/SimulatedCamera.h"
#include "platform/kit/SoundPlayer.h"
#include "platform/kit/Transition.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "platform/sdk/PushClient.h"
#include "platform/sdk/UsageAnalytics.h"
#include "platform/sdk/WeChatClient.h"
#include "platform/sdk/WeiboClient.h"
#include "scale/AlertViewScaleAlerts.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/ScaleLinkServices.h"
#include "store/ChartPeriodRebuild.h"
#include "support/ScreenCheck.h"
#include "ui/PersonNames.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QEvent>
#include <QWidget>

#include <cstdlib>
#include <ctime>

namespace TestEnvironment {

namespace {
QString& currentHome()
{
    static QString h;
    return h;
}
// On an X server with no window manager nothing makes a new window active, and a widget of an
// inactive window gets no focus. A phone's app in front always has it: each window shown is
// asked to become active, as a window manager would do.
class ActivateShownWindows : public QObject
{
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && widget->isWindow() && widget->windowType() != Qt::ToolTip
                && widget->windowType() != Qt::Popup)
                widget->activateWindow();
        }
        return false;
    }
};

} // namespace

void prepareProcess()
{
    // The program's loops, on every thread.
    EventDispatcherChoice::useQtsOwn();
    if (onRealDisplay())
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    else
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", "Asia/Shanghai", 1);
    setenv("QUENVAR_NO_NETWORK_BACKEND", "1", 1);
    // No test shows anything on the desktop of the machine running it: the app's desktop
    // notifications find no bus and fall back to the app's own.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quenvar-tests-bus", 1);
    tzset();
}

void afterApplication()
{
    NumberText::installCLocale();
    QCoreApplication::setApplicationName(QStringLiteral("quenvar-tests"));
    AlertViewScaleAlerts::installForScaleLinks();
    if (onRealDisplay()) {
        TestUi::ScreenCheck::watchLostParents();
        auto* activation = new ActivateShownWindows;
        activation->setParent(qApp);
        qApp->installEventFilter(activation);
    }
}

bool animatedMode()
{
    return qEnvironmentVariableIsSet("QUENVAR_TEST_ANIMATIONS");
}

bool onRealDisplay()
{
    return qEnvironmentVariableIsSet("QUENVAR_TEST_X11");
}

QString homePath()
{
    return currentHome();
}

void PerTestReset::OnTestStart(const ::testing::TestInfo&)
{
    m_home = std::make_unique<QTemporaryDir>();
    currentHome() = m_home->path();
    qputenv("QUENVAR_HOME", m_home->path().toUtf8());
    AppHome::setPath(m_home->path());
    Clock::reset();
    AppSettings::clear();
    Reachability::shared()->setForced(true);
    // Screens reach their end state at once, unless the suite runs in its animated mode (a
    // second ctest entry of some suites), where screens slide as on the phone and a test waits
    // only for what it asserts.
    Transition::setAnimationsEnabled(animatedMode());
    resetStandIns();
    // The screens and links one part reaches in another, as the program installs them.
    AppWiring::install();
}

void PerTestReset::resetStandIns()
{
    // The chat, QQ, SMS and notification stand-ins keep their state with the home and start
    // afresh with the new one above; the others are told here.
    PushClient::reset();
    UsageAnalytics::reset();
    WeChatClient::reset();
    WeiboClient::reset();
    Application::reset();
    SoftKeyboard::reset();
    LocalNotificationCenter::setDeliveryHandler(nullptr);
    LocalNotificationCenter::setDesktopNotifier(nullptr);
    LocalNotificationCenter::setActiveSource(nullptr);
    HealthStore::setHealthDataAvailable(true);
    SoundPlayer::setShared(nullptr);
    TopicChanges::forget();
    // Each test starts without posts told gone: the program wiring installs a new one.
    delete GonePosts::installed();
    CircleStates::forget();
    PersonNames::forgetRemembered();
    MeasurementBacklog::forgetRuns();
    UploadRetry::shared().reset();
    HttpSession::setTimeoutMilliseconds(HttpSession::defaultTimeoutMilliseconds);
    HttpSession::setBounds(HttpSession::defaultMaximumReplyBytes, HttpSession::defaultDeadlineMilliseconds);
    DownloadRules::setDeadlineMilliseconds(DownloadRules::defaultDeadlineMilliseconds);
    // No test reaches the computer's cameras: a simulated one stands in, with no camera unless the
    // test installs one.
    CameraSource::setCurrent(std::make_unique<SimulatedCamera>(SimulatedCamera::Kind::None));
    ImagePickerController::resetDeviceCapabilities();
}

// A home between tests, for the app to move to as a test's home goes: what it places in its home
// as it moves (the clients' disk caches, made on the HTTP client's thread) goes there, not into
// the folder being removed.
QString betweenTestsHome()
{
    static QTemporaryDir* home = new QTemporaryDir;
    return home->path();
}

// The app moves out of the test's home first: every reset handler runs, as a move to the next
// test's home would, and writes what is still owed to the home left (preferences changed since
// the last write, the store closed), while that home is still there; then the flushes asked for
// are waited for. A write owed to a home removed under it would fail at the next test's start and
// say so, and such messages in a green run would hide the one that means a fault. The home is
// then removed, again and again until nothing made in it late (a thread that had not yet run
// what it was asked before the move) is left.
void PerTestReset::leaveHome()
{
    if (!m_home)
        return;
    AppHome::setPath(betweenTestsHome());
    DiskFlush::finish();
    QCoreApplication::processEvents();
    const QString path = m_home->path();
    m_home->setAutoRemove(false);
    m_home.reset();
    removeHome(path);
}

bool removeHome(const QString& path)
{
    const bool removed = QTest::qWaitFor(
        [&path] {
            makeRemovable(path);
            return QDir(path).removeRecursively() && !QFileInfo::exists(path);
        },
        10000);
    if (!removed)
        qWarning("the home %s could not be removed", qPrintable(path));
    return removed;
}

void returnToTheTestsHome()
{
    if (currentHome().isEmpty() || AppHome::path() == currentHome())
        return;
    AppHome::setPath(currentHome());
    DiskFlush::finish();
    QCoreApplication::processEvents();
}

void makeRemovable(const QString& folder)
{
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfoList inside =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : inside)
        makeRemovable(entry.filePath());
}

void PerTestReset::OnTestEnd(const ::testing::TestInfo&)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->close();
        w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // A chart rebuild the test started may still run on its worker: it would write into the
    // removed home and hand its series to the next test, or outlive the application.
    ChartPeriodRebuild::discardPending();
    // The scale link keeps its central, scales and state; the next test gets a new one over the
    // app's own services, as a new process would.
    BLEAPI::resetDefaultBLEAPI();
    ScaleLinkServices::installed() = ScaleLinkServices();
    Clock::reset();
    leaveHome();
    currentHome().clear();
}

} // namespace TestEnvironment
