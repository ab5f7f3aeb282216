#include "LongReads.h"

#include <QPointer>

#include <exception>

LongReads::LongReads(const QString& dataFolder, int threads) : m_folder(dataFolder)
{
    m_threads.setMaxThreadCount(threads);
}

LongReads::~LongReads()
{
    m_threads.waitForDone();
}

void LongReads::read(const ApiReply& reply, QObject* receiver, std::function<void(const Done& done)> done)
{
    m_threads.start([this, reply, receiver = QPointer<QObject>(receiver), done = std::move(done)] {
        QString error;
        std::unique_ptr<DevServerDatabase> connection = takeConnection(&error);
        auto made = std::make_shared<Done>();
        if (connection) {
            *made = readWith(reply, *connection);
            giveBack(std::move(connection));
        } else {
            made->reply = ApiReply::refusal(ApiReply::ServerFault, RefusalText::serverFault);
            made->fault = error;
        }
        made->body = made->reply.body();
        if (receiver)
            QMetaObject::invokeMethod(receiver, [made, done] { done(*made); }, Qt::QueuedConnection);
    });
}

LongReads::Done LongReads::readWith(const ApiReply& reply, DevServerDatabase& database)
{
    Done made;
    try {
        made.reply = reply.reading()(database);
    } catch (const std::exception& fault) {
        made.fault = QString::fromLocal8Bit(fault.what());
    } catch (...) {
        made.fault = QStringLiteral("a read that failed");
    }
    if (!made.fault.isEmpty())
        made.reply = ApiReply::refusal(ApiReply::ServerFault, RefusalText::serverFault);
    return made;
}

std::unique_ptr<DevServerDatabase> LongReads::takeConnection(QString* error)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_idle.empty()) {
            std::unique_ptr<DevServerDatabase> connection = std::move(m_idle.back());
            m_idle.pop_back();
            return connection;
        }
    }
    auto connection = std::make_unique<DevServerDatabase>(m_folder);
    return connection->openToRead(error) ? std::move(connection) : nullptr;
}

void LongReads::giveBack(std::unique_ptr<DevServerDatabase> connection)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_idle.push_back(std::move(connection));
}
