#include "LongReads.h"

#include <algorithm>
#include <exception>

struct LongReads::Job
{
    ApiReply reply;
    Left left;
    std::function<void(const Done& done)> done;
};

LongReads::LongReads(const QString& dataFolder) : LongReads(dataFolder, Limits()) {}

LongReads::LongReads(const QString& dataFolder, const Limits& limits) : m_folder(dataFolder), m_limits(limits)
{
    m_threads.setMaxThreadCount(limits.threads);
}

LongReads::~LongReads()
{
    stop();
}

void LongReads::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopped = true;
        m_waiting.clear();
        m_turns.clear();
        m_waitingCount = 0;
    }
    m_threads.waitForDone();
}

bool LongReads::read(const ApiReply& reply, const QString& client, Left left, std::function<void(const Done& done)> done)
{
    std::shared_ptr<Job> turnedAway;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopped)
            return false;
        const auto own = m_waiting.constFind(client);
        const int holds = own == m_waiting.cend() ? 0 : int(own->size());
        if (holds >= m_limits.waitingPerClient)
            return false;
        if (m_waitingCount >= m_limits.waiting) {
            // The client holding the most places gives its newest up, when it holds more than
            // this one would.
            auto most = m_waiting.end();
            for (auto line = m_waiting.begin(); line != m_waiting.end(); ++line) {
                if (most == m_waiting.end() || line->size() > most->size())
                    most = line;
            }
            if (most == m_waiting.end() || int(most->size()) <= holds + 1)
                return false;
            turnedAway = most->back();
            most->pop_back();
            --m_waitingCount;
            if (most->empty()) {
                m_turns.erase(std::find(m_turns.begin(), m_turns.end(), most.key()));
                m_waiting.erase(most);
            }
        }
        std::deque<std::shared_ptr<Job>>& line = m_waiting[client];
        if (line.empty())
            m_turns.push_back(client);
        line.push_back(std::make_shared<Job>(Job{reply, std::move(left), std::move(done)}));
        ++m_waitingCount;
    }
    if (turnedAway) {
        // Its run already started takes whichever read's turn it is: the line is one shorter.
        Done made;
        made.turnedAway = true;
        turnedAway->done(made);
        return true;
    }
    // One run for each read queued: each takes whichever read's turn it is.
    m_threads.start([this] { runNext(); });
    return true;
}

int LongReads::waitingNow()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_waitingCount;
}

void LongReads::runNext()
{
    std::shared_ptr<Job> job;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_turns.empty())
            return;
        const QString client = m_turns.front();
        m_turns.pop_front();
        auto line = m_waiting.find(client);
        job = line->front();
        line->pop_front();
        --m_waitingCount;
        if (line->empty())
            m_waiting.erase(line);
        else
            m_turns.push_back(client);
    }
    Done made;
    if (job->left && job->left->load()) {
        made.dropped = true;
    } else {
        QString error;
        std::unique_ptr<DevServerDatabase> connection = takeConnection(&error);
        if (connection) {
            made = readWith(job->reply, *connection);
            giveBack(std::move(connection));
        } else {
            made.reply = ApiReply::refusal(ApiReply::ServerFault, RefusalText::serverFault);
            made.fault = error;
        }
        // One written to its file goes out from there.
        if (!made.reply.answerFile())
            made.body = made.reply.body();
        // A long answer's data is let go here, not on the thread that answers the others.
        made.reply = made.reply.withoutData();
    }
    job->done(made);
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
