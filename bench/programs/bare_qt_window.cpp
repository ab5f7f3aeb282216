// The start-up baseline: a bare Qt window of the app's size with one label. Prints
// "first-window <CLOCK_MONOTONIC nanoseconds>" once it is painted and quits.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

class QuitWhenPainted : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (m_seen || event->type() != QEvent::Expose || !window || !window->isVisible())
            return false;
        m_seen = true;
        QTimer::singleShot(0, qApp, [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-window %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.installEventFilter(new QuitWhenPainted(&app));
    QLabel label(QStringLiteral("智能人体秤"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(320, 568);
    label.show();
    return app.exec();
}
