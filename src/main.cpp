#include "app/AppDelegate.h"
#include "app/AppLog.h"
#include "app/AppScreens.h"
#include "app/ApplicationLifeCycle.h"
#include "app/FirstWindowQuit.h"
#include "app/OneRunPerHome.h"
#include "app/PicturesDecodedAhead.h"
#include "app/ProgramEnd.h"
#include "app/ScreenReport.h"
#include "app/StartWorkQuit.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/EventDispatcherChoice.h"
#include "platform/foundation/HeapPolicy.h"
#include "platform/foundation/NetworkModule.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/RelocationTable.h"
#include "platform/foundation/SqlitePageCache.h"
#include "platform/foundation/TerminationSignal.h"
#include "platform/kit/QtTranslations.h"
#include "platform/kit/ScreenProfile.h"
#include "scale/AlertViewScaleAlerts.h"
#include "platform/kit/StyleTokens.h"
#include "platform/kit/Window.h"
#include "ui/FontConfiguration.h"
#include "ui/ImageLibrary.h"
#include "ui/StartUpPictures.h"
#include "ui/StartUpWarmUp.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

int main(int argc, char** argv)
{
    // Before the start-up worker's loop and the application's.
    EventDispatcherChoice::useQtsOwn();
    AppHome::keepNewFilesPrivate();
    HeapPolicy::keepFreedHeapForReuse();
    // Read by the loader before main(); its pages would stay to the end of the process.
    RelocationTable::release();
    SqlitePageCache::takePagesAsRead();
    FontConfiguration::useProgramsOwn(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    // Named before the application exists: the home folder, found by name, is read first.
    QApplication::setApplicationName(QStringLiteral("quenvar"));
    QApplication::setApplicationVersion(QStringLiteral("3.1.1"));
    QApplication::setOrganizationName(QStringLiteral("Quenvar"));
    // One run per home: taken before the start-up worker, the pictures, the preferences or the
    // store read anything there. A later start hands over to the run that holds it and ends.
    if (int code = 0; !OneRunPerHome::take(AppHome::path(), &code))
        return code;
    const QStringList pictures = PicturesDecodedAhead::forThisLaunch(StartUpPictures::startRecording(
        AppHome::filePath(QStringLiteral("Caches/startUpPictures")), &ImageLibrary::sourceKey));
    // Every start asks the server once its first window is painted (activation's version check):
    // the worker maps the network module and makes it and Qt Network ready for the first request;
    // for a signed-in start it also maps the Bluetooth module, as the scale link starts then too.
    StartUpWarmUp::start(pictures, {NetworkModule::fileName()}, [] { NetworkModule::prepareInstalled(); },
                         {BleBackend::moduleFileName()});
    QApplication app(argc, argv);
    TerminationSignal::quitOnTerminate();
    StyleTokens::useFontsInPixels();
    StartUpWarmUp::applicationCreated();
    NumberText::installCLocale();
    QtTranslations::installChinese();
    AppSettings::parseArguments(QApplication::arguments());
    if (AppSettings::value(QStringLiteral("screen"), QStringLiteral("QUENVAR_SCREEN")) == QLatin1String("480"))
        ScreenProfile::setHeight(480);

    qCInfo(lcApp).noquote() << "starting in" << AppHome::path();
    QString backendError;
    if (!BleBackend::installFromSettings(&backendError))
        qCWarning(lcApp).noquote() << backendError << "(using the Bluetooth adapter instead)";
    AlertViewScaleAlerts::installForScaleLinks();

    AppScreens::install();
    if (AppSettings::isSet(QStringLiteral("report-screens"), QStringLiteral("QUENVAR_REPORT_SCREENS")))
        ScreenReport::install();
    // Attached first, so what the first screen starts on the network waits for the first paint.
    ApplicationLifeCycle lifeCycle;
    lifeCycle.attach();
    lifeCycle.whenFirstPainted([] { StartUpPictures::finishRecording(); });
    AppDelegate* delegate = AppDelegate::sharedAppDelegate();
    delegate->applicationDidFinishLaunchingWithOptions();
    lifeCycle.whenFirstPainted([delegate] { PicturesDecodedAhead::watchFirstScreen(delegate->window()); });
    lifeCycle.whenFirstPainted([delegate] { OneRunPerHome::bringUpForLaterStarts(delegate->window()); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { PicturesDecodedAhead::quitting(); });
    // Installed last, so it sees the first painted window before the work the life cycle holds
    // back until then.
    if (AppSettings::isSet(QStringLiteral("quit-at-first-window"), QStringLiteral("QUENVAR_QUIT_AT_FIRST_WINDOW"))) {
        FirstWindowQuit::install();
    } else if (AppSettings::isSet(QStringLiteral("quit-when-started"), QStringLiteral("QUENVAR_QUIT_WHEN_STARTED"))) {
        FirstWindowQuit::install(FirstWindowQuit::Then::Run);
        StartWorkQuit::install();
    }

    // A link from another app (QQ, QQ Health, WeChat, Weibo) given as --open-url URL.
    const QString link = AppSettings::value(QStringLiteral("open-url"));
    if (!link.isEmpty()) {
        const QUrl url(link, QUrl::TolerantMode);
        if (url.isValid() && !url.scheme().isEmpty())
            QTimer::singleShot(0, delegate, [delegate, url] { delegate->handleOpenURL(url); });
        else
            QTextStream(stderr) << "quenvar: --open-url needs a whole link with its scheme, not \"" << link << "\"\n";
    }
    const int code = app.exec();
    // What the quit handed to the flush thread is on the disk before the next run may start.
    DiskFlush::finish();
    OneRunPerHome::release();
    return ProgramEnd::afterRunLoop(code);
}
