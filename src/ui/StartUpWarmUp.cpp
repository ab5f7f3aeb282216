#include "ui/StartUpWarmUp.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/HandedOnThread.h"
#include "platform/foundation/HeapPolicy.h"
#include "platform/foundation/LoadableModule.h"
#include "store/ChartSeriesFiles.h"
#include "store/QuenvarUserDefault.h"
#include "ui/FontConfiguration.h"
#include "ui/ImageLibrary.h"
#include "ui/StartUpPictures.h"

#include <QCoreApplication>

#include <future>
#include <memory>

namespace {

struct Worker {
    QThread* thread = nullptr;
    std::shared_future<void> fontsRead;
    std::promise<void> application;
    bool applicationSet = false;

    void join()
    {
        if (!thread)
            return;
        if (!applicationSet) {
            applicationSet = true;
            application.set_value();
        }
        // Waiting to be taken, or taken by the HTTP client, which has ended it by now.
        thread->quit();
        thread->wait();
    }
    ~Worker() { join(); }
};

Worker& worker()
{
    static Worker w;
    return w;
}

} // namespace

void StartUpWarmUp::start(const QStringList& pictures, const QStringList& modules, std::function<void()> prepare,
                          const QStringList& signedInModules)
{
    Worker& w = worker();
    if (w.fontsRead.valid())
        return;
    auto fonts = std::make_shared<std::promise<void>>();
    w.fontsRead = fonts->get_future().share();
    // About what the main thread allocates up to a signed-in start's first window. Every page
    // of it would otherwise cost a page fault (some ten microseconds each, in a virtual machine)
    // on the main thread.
    const HeapPolicy::Range heap = HeapPolicy::nextAllocations(2 * 1024 * 1024);
    // Once done, the worker waits to become the HTTP client's thread: every start sends requests.
    w.thread = HandedOnThread::start("Start-up", [fonts, pictures, modules, prepare = std::move(prepare),
                                                  signedInModules, heap, application = w.application.get_future().share()] {
        FontConfiguration::loadCurrent();
        fonts->set_value();
        HeapPolicy::populate(heap);
        application.wait();
        StartUpPictures::decodeAhead(pictures, [](const QString& name) { return ImageLibrary::decode(name); });
        for (const QString& module : modules)
            LoadableModule::preload(module);
        if (prepare)
            prepare();
        // The measuring tab's chart check reads them on the main thread once the window is up.
        const QVariantMap account = QuenvarUserDefault::PeekCurrentUser();
        ChartSeriesFiles::forAccount(account).readWeekAhead(Clock::today());
        // Last: the main thread loads them only once its window is painted.
        if (!account.isEmpty()) {
            for (const QString& module : signedInModules)
                LoadableModule::preload(module);
        }
    });
    // Before Qt's own clean-up at the end of the application, which picture decoding needs.
    qAddPostRoutine([] { worker().join(); });
}

void StartUpWarmUp::applicationCreated()
{
    Worker& w = worker();
    if (w.thread && !w.applicationSet) {
        w.applicationSet = true;
        w.application.set_value();
    }
}

void StartUpWarmUp::waitForFonts()
{
    const Worker& w = worker();
    if (w.fontsRead.valid())
        w.fontsRead.wait();
}
