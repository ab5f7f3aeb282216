#include "community/rules/CircleStates.h"

#include "community/rules/Circle.h"

namespace {
constexpr int kJoinedStanding = 4;
} // namespace

QString CircleState::outsiderText()
{
    return QStringLiteral("你还不是该圈子的成员！");
}

CircleStates& CircleStates::shared()
{
    // Made on the main thread, by the first page that asks; lives as long as the process.
    static CircleStates* const states = new CircleStates;
    return *states;
}

CircleState CircleStates::of(const QString& clubId)
{
    return shared().m_states.value(clubId).state;
}

void CircleStates::shown(const Circle& circle, bool kept)
{
    CircleState state;
    if (circle.circleStatus() != kJoinedStanding && circle.manageFlag() != 1)
        state = CircleState{CircleState::Standing::Outsider, CircleState::outsiderText()};
    shared().set(circle.clubId(), state, kept);
}

void CircleStates::refused(const QString& clubId, const QString& words)
{
    shared().set(clubId, CircleState{CircleState::Standing::Gone, words}, false);
}

void CircleStates::set(const QString& clubId, const CircleState& state, bool kept)
{
    if (clubId.isEmpty())
        return;
    Entry& entry = m_states[clubId];
    if (kept && entry.fromServer)
        return;
    entry.fromServer = entry.fromServer || !kept;
    if (entry.state == state)
        return;
    entry.state = state;
    QMetaObject::invokeMethod(this, [this, clubId] { emit changed(clubId); }, Qt::QueuedConnection);
}

void CircleStates::listen(QObject* receiver, const QString& clubId, std::function<void(const CircleState&)> heard)
{
    connect(&shared(), &CircleStates::changed, receiver, [clubId, heard = std::move(heard)](const QString& changed) {
        if (changed == clubId)
            heard(of(clubId));
    });
}

void CircleStates::forAccount(const QString& accountId)
{
    CircleStates& states = shared();
    if (states.m_account == accountId)
        return;
    states.m_account = accountId;
    states.m_states.clear();
}

void CircleStates::forget()
{
    shared().m_states.clear();
    shared().m_account.clear();
}
