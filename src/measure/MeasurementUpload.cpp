#include "measure/MeasurementUpload.h"

#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "api/ServerMeasurementList.h"
#include "measure/CurrentUser.h"
#include "measure/MeasurementSaveSteps.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/NumberText.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ServerErrorText.h"

#include <atomic>
#include <memory>

namespace {

int shownUserAge()
{
    return QuenvarDB::ageByTime(CurrentUser::getCurrentUserInfo().value(QStringLiteral("birthday")).toString());
}

// The server answered and said no (its own message), as opposed to a connection, a status or a
// reply that failed on the way: sending again as it was gets the same answer.
bool refusedByServer(const ClientError& error)
{
    const QString& domain = error.domain();
    return !domain.isEmpty() && domain != ClientError::networkErrorDomain()
           && domain != ClientError::replyReaderErrorDomain() && domain != ReplyEnvelope::networkFailureText();
}

// The request of these rows; `send` runs it at once, while the rows are still there.
std::function<void(QVariantList&, ClientCompletionBlock)> uploadOf(const MeasurementRows& rows)
{
    return [&rows](QVariantList& sent, ClientCompletionBlock block) {
        QuenvarClient::sharedClient()->Upload_MeasurementData(rows, sent, std::move(block));
    };
}

} // namespace

MeasurementUpload::MeasurementUpload(Screen screen) : m_screen(std::move(screen)) {}

void MeasurementUpload::syncMeasurement()
{
    // The list can be years long: kept once, for the rows that may have to go alone.
    const auto rows = std::make_shared<const MeasurementRows>(DBData().WantToUpdateData());
    if (rows->empty())
        return;
    Failure failure;
    if (rows->size() > 1) {
        const Screen screen = m_screen;
        failure.onRefusal = [screen, rows] { MeasurementUpload(screen).sendEachAlone(*rows); };
    }
    send(uploadOf(*rows), failure);
}

void MeasurementUpload::sendEachAlone(const MeasurementRows& rows)
{
    const int shownServerId = NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")));
    for (const MeasurementRow& row : rows) {
        Failure failure;
        failure.quiet = NumberText::intValue(row.user_serverID) != shownServerId;
        const MeasurementRows alone{row};
        send(uploadOf(alone), failure);
    }
}

void MeasurementUpload::PostMToServer(const QVariantList& records)
{
    send([&records](QVariantList& sent, ClientCompletionBlock block) {
        sent = records;
        QuenvarClient::sharedClient()->Upload_MeasurementData(sent, std::move(block));
    }, Failure());
}

namespace {

struct RequestCounts {
    std::atomic<quint64> sent{0};
    std::atomic<quint64> answered{0};
};

RequestCounts& requestCounts()
{
    static RequestCounts counts;
    return counts;
}

} // namespace

quint64 MeasurementUpload::unanswered()
{
    return requestCounts().sent.load(std::memory_order_relaxed) - requestCounts().answered.load(std::memory_order_relaxed);
}

void MeasurementUpload::send(const Upload& upload, const Failure& failure)
{
    if (!QuenvarClient::isReachable()) {
        const Screen screen = m_screen;
        if (screen.showRanking)
            screen.showRanking({0, shownUserAge(), 0, RankingText::NetworkFailure});
        return;
    }
    // The client turns the list into its request form; the reply is read against that form.
    auto sent = std::make_shared<QVariantList>();
    requestCounts().sent.fetch_add(1, std::memory_order_relaxed);
    upload(*sent, [sent, screen = m_screen, failure](const QVariant& result, const std::optional<ClientError>& error) {
        struct Answered {
            ~Answered() { requestCounts().answered.fetch_add(1, std::memory_order_relaxed); }
        } answered;
        KillPoint::reach("measurement-upload-answered");
        if (QuenvarUserDefault::NeedToLoad()) {
            // Signed out meanwhile: the rows stay unsent for the next resend.
        } else if (!error) {
            MeasurementUpload(screen).applyReply(*sent, result);
        } else if (ServerErrorText::isSessionKicked(error)) {
            if (screen.sessionKicked)
                screen.sessionKicked();
        } else if (failure.onRefusal && refusedByServer(*error)) {
            failure.onRefusal();
        } else if (screen.showRanking && !failure.quiet) {
            screen.showRanking({0, 0, 0, RankingText::NetworkFailure});
        }
        if (screen.replyHandled)
            screen.replyHandled();
    });
}

void MeasurementUpload::applyReply(const QVariantList& sent, const QVariant& result)
{
    const QVariantList answered = ServerMeasurementList::of(result);
    // Answers pair with the records by position; an answer without a record has nothing to say.
    const int paired = int(std::min(answered.size(), sent.size()));
    QVariantList updates;
    for (int i = 0; i < paired; ++i) {
        const QVariantMap answer = answered.at(i).toMap();
        updates.append(QVariantMap{{QStringLiteral("serverID"), answer.value(QStringLiteral("data_id"))},
                                   {QStringLiteral("id"), sent.at(i).toMap().value(QStringLiteral("id"))},
                                   {QStringLiteral("date"), answer.value(QStringLiteral("local_updated_at"))}});
    }
    // The ids, and the history's confirmed rows owed with them (deleting from the history goes by
    // the ids), in one commit that waits for no disk; then the history is written. Kept before
    // the client lets the rows' upload identifiers go.
    MeasurementSaveSteps::serverAnswered(sent.mid(0, paired), answered.mid(0, paired),
                                         [&updates] { DBData().DoUpdateData(updates); });
    KillPoint::reach("measurement-server-id-kept");

    if (paired == 0)
        return;
    const QVariantMap first = answered.first().toMap();
    if (NumberText::intValue(first.value(QStringLiteral("user_id")))
        != NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID"))))
        return;
    const QString rank =
        RankingText::percentText(first.value(QStringLiteral("left_nums")), first.value(QStringLiteral("total_nums")));
    if (rank.isNull())
        return;
    DBUser().mergeWithUserNumber(rank, CurrentUser::getUserID());
    if (m_screen.showRanking)
        m_screen.showRanking({NumberText::doubleValue(rank), shownUserAge(),
                              NumberText::doubleValue(sent.first().toMap().value(QStringLiteral("bodyfat"))),
                              RankingText::Ranking});
}
