#include "measure/MeasurementBacklog.h"

#include "measure/MeasurementSaving.h"
#include "platform/foundation/NumberText.h"
#include "store/DBData.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreDurability.h"

#include <QSet>

namespace {

struct Runs {
    std::shared_ptr<MeasurementBacklog> running;
    // Waiting for the rows of saves under way to be on the disk; the generation it waits in.
    bool waitingForTheDisk = false;
    quint64 generation = 0;
    bool again = false;
    MeasurementUpload::Screen againFor;
};

Runs& runs()
{
    static Runs state;
    return state;
}

} // namespace

MeasurementBacklog::MeasurementBacklog(MeasurementUpload::Screen screen) : m_screen(std::move(screen)) {}

bool MeasurementBacklog::isRunning()
{
    return runs().running != nullptr || runs().waitingForTheDisk;
}

void MeasurementBacklog::drain(const MeasurementUpload::Screen& screen)
{
    Runs& state = runs();
    if (state.running || state.waitingForTheDisk) {
        state.again = true;
        state.againFor = screen;
        return;
    }
    // A row just saved is committed without waiting for the disk: it leaves only once it is
    // there, as its own upload does, or a power cut could take back a weighing the server keeps
    // (and a failed flush drops the row, told as not saved, after it left).
    if (MeasurementSaving::savesUnderWay() > 0) {
        state.waitingForTheDisk = true;
        state.againFor = screen;
        const quint64 generation = state.generation;
        StoreDurability::afterCommitsKept([generation](bool) {
            Runs& now = runs();
            if (now.generation != generation || !now.waitingForTheDisk)
                return;
            // The saves asked for before have had their answers: a row the disk may have lost
            // is dropped by now.
            now.waitingForTheDisk = false;
            now.again = false;
            const MeasurementUpload::Screen screen = now.againFor;
            drain(screen);
        });
        return;
    }
    MeasurementRows rows = DBData().WantToUpdateData();
    if (rows.empty())
        return;
    std::shared_ptr<MeasurementBacklog> run(new MeasurementBacklog(screen));
    run->m_waiting = std::move(rows);
    state.running = run;
    run->sendNext();
}

void MeasurementBacklog::sendNext()
{
    MeasurementRows rows;
    bool alone = false;
    if (!m_alone.empty()) {
        if (m_aloneNext == AloneNext::Newest) {
            rows.push_back(std::move(m_alone.back()));
            m_alone.pop_back();
        } else {
            rows.push_back(std::move(m_alone.front()));
            m_alone.pop_front();
        }
        alone = true;
    } else {
        while (!m_waiting.empty() && int(rows.size()) < rowsPerRequest) {
            rows.push_back(std::move(m_waiting.front()));
            m_waiting.pop_front();
        }
    }
    if (rows.empty()) {
        end();
        return;
    }
    MeasurementUpload::Handling handling;
    if (alone) {
        // A lone row of another member: its refusal is no news for the shown user.
        const int shownServerId = NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")));
        handling.quiet = NumberText::intValue(rows.front().user_serverID) != shownServerId;
    } else {
        handling.refusalIsHandled = true;
    }
    std::weak_ptr<MeasurementBacklog> self = shared_from_this();
    auto sentRows = std::make_shared<const MeasurementRows>(std::move(rows));
    handling.then = [self, sentRows, alone](const MeasurementUpload::Sent& sent) {
        if (const std::shared_ptr<MeasurementBacklog> run = self.lock())
            run->answered(*sentRows, alone, sent);
    };
    MeasurementUpload(m_screen).sendRows(*sentRows, handling);
}

void MeasurementBacklog::answered(const MeasurementRows& rows, bool alone, const MeasurementUpload::Sent& sent)
{
    switch (sent.outcome) {
    case MeasurementUpload::Sent::Failed:
        end();
        return;
    case MeasurementUpload::Sent::Refused:
        if (!alone && rows.size() > 1) {
            m_alone.insert(m_alone.end(), rows.begin(), rows.end());
            m_requestRefusal = sent.refusal;
            m_aloneNext = AloneNext::Oldest;
        } else if (alone && m_aloneNext != AloneNext::InOrder && sent.refusal == m_requestRefusal) {
            if (m_aloneNext == AloneNext::Newest) {
                end();
                return;
            }
            m_aloneNext = AloneNext::Newest;
        } else {
            m_aloneNext = AloneNext::InOrder;
        }
        sendNext();
        return;
    case MeasurementUpload::Sent::Answered:
        break;
    }
    if (alone)
        m_aloneNext = AloneNext::InOrder;
    // A lone row the server did not store waits for the next run; a request that stored nothing
    // would store nothing again.
    if (sent.broken || (!alone && sent.stored.isEmpty())) {
        end();
        return;
    }
    if (!alone) {
        // What the server did not store goes first in the next request, in its order.
        const QSet<int> stored(sent.stored.cbegin(), sent.stored.cend());
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            if (!stored.contains(i))
                m_waiting.push_front(rows[size_t(i)]);
        }
    }
    sendNext();
}

void MeasurementBacklog::forgetRuns()
{
    const quint64 next = runs().generation + 1;
    runs() = Runs();
    runs().generation = next;
}

void MeasurementBacklog::end()
{
    Runs& state = runs();
    // The run lives while its last answer is handled.
    const std::shared_ptr<MeasurementBacklog> keep = state.running;
    state.running.reset();
    if (state.again) {
        state.again = false;
        drain(state.againFor);
    }
}
