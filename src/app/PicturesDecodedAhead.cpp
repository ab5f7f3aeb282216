#include "app/PicturesDecodedAhead.h"

#include "app/WelcomeViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"
#include "store/QuenvarUserDefault.h"
#include "ui/StartUpPictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

// Follows the root screen of the window it is made for. Window::setRootViewController sets the
// new root before it takes it as a child, and builds it (viewDidLoad) as it shows it after that:
// the child's arrival is where the new screen starts asking for its pictures.
class RootWatch : public QObject
{
public:
    explicit RootWatch(Window* window)
        : QObject(window), m_window(window), m_first(window->rootViewController()), m_root(m_first)
    {
        window->installEventFilter(this);
    }

    bool firstScreenReplaced() const { return m_window->rootViewController() != m_first || !m_first; }
    // The screen in place is the one recorded last, and it has painted.
    bool newScreenShown() const { return m_painted && m_root && m_window->rootViewController() == m_root; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::ChildAdded) {
            ViewController* root = m_window->rootViewController();
            if (root && root != m_root)
                replaced(root);
        } else if (event->type() == QEvent::Paint && m_waitingForPaint && m_root && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_root || m_root->isAncestorOf(widget))
                painting();
        }
        return false;
    }

private:
    void replaced(ViewController* root)
    {
        m_root = root;
        m_painted = false;
        // Behind a passcode every launch opens on the passcode screen, whatever follows it.
        if (QuenvarUserDefault::passcodeExistsInKeychain())
            return;
        StartUpPictures::recordNewScreen();
        if (!std::exchange(m_waitingForPaint, true))
            QCoreApplication::instance()->installEventFilter(this);
    }

    // Its first paint, with the widgets inside it, is under way: what it asks for while painting
    // counts, so the record ends at the next turn of the loop.
    void painting()
    {
        m_waitingForPaint = false;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this, root = m_root] {
            if (!root || root != m_root)
                return;
            StartUpPictures::newScreenPainted();
            m_painted = true;
        });
    }

    Window* m_window;
    QPointer<ViewController> m_first;
    QPointer<ViewController> m_root;
    bool m_waitingForPaint = false;
    bool m_painted = false;
};

struct Watched {
    bool watching = false;
    QPointer<RootWatch> watch;
};

Watched& watched()
{
    static Watched w;
    return w;
}

} // namespace

QStringList PicturesDecodedAhead::forThisLaunch(const QStringList& listed)
{
    if (!listed.isEmpty())
        return listed;
    const QFileInfo preferences(UserDefaults::filePath());
    if (preferences.exists() || preferences.isSymLink())
        return {};
    return {WelcomeViewController::firstPageImageName()};
}

void PicturesDecodedAhead::watchFirstScreen(Window* window)
{
    Watched& w = watched();
    delete w.watch;
    w.watching = window != nullptr;
    if (window)
        w.watch = new RootWatch(window);
}

void PicturesDecodedAhead::quitting()
{
    Watched& w = watched();
    if (!std::exchange(w.watching, false))
        return;
    RootWatch* watch = w.watch;
    // Behind a passcode every launch opens on the passcode screen, whatever follows it.
    if ((!watch || watch->firstScreenReplaced()) && !QuenvarUserDefault::passcodeExistsInKeychain()) {
        if (!watch || !watch->newScreenShown() || !StartUpPictures::leaveNewScreensList())
            StartUpPictures::forgetList();
    }
    delete watch;
}
