#pragma once

#include <QObject>
#include <QPointer>
#include <QList>

class QWidget;

// A view added to a view on screen shows with it, whenever it was added, as on the phone: Qt
// leaves a child made inside an already shown parent hidden until show() is called on it, so a
// screen that rebuilds its rows while it is up would lose them. Every child that lands in a shown
// parent and was not hidden on purpose is shown once the code that added it has returned to the
// event loop (its constructor has finished by then). Windows of their own are left alone.
class SubviewVisibility : public QObject
{
    Q_OBJECT
public:
    // Installs the watcher on the application once; later calls do nothing.
    static void install();
    // Shows now what is waiting to be shown (the event loop does it by itself).
    static void flush();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SubviewVisibility(QObject* parent);
    void showWaiting();
    static bool shouldShow(const QWidget* child);

    QList<QPointer<QWidget>> m_waiting;
    bool m_scheduled = false;
};
