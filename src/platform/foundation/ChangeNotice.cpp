#include "platform/foundation/ChangeNotice.h"

#include <QCoreApplication>
#include <QThread>

ChangeNotice::ChangeNotice()
{
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

void ChangeNotice::post()
{
    if (m_pending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            emit changed();
        },
        Qt::QueuedConnection);
}

void ChangeNotice::listen(QObject* receiver, std::function<void()> heard)
{
    connect(this, &ChangeNotice::changed, receiver, std::move(heard));
}
