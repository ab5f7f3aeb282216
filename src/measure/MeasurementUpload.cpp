#include "measure/MeasurementUpload.h"

#include "api/MeasurementUploadAnswer.h"
#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "measure/CurrentUser.h"
#include "measure/MeasurementBacklog.h"
#include "measure/MeasurementSaveSteps.h"
#include "measure/UploadRetry.h"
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

// The server answered and said no (its own message, or HTTP 413: a body larger than it takes),
// as opposed to a connection, a status or a reply that failed on the way: sending again as it
// was gets the same answer.
bool refusedByServer(const ClientError& error)
{
    const QString& domain = error.domain();
    if (domain == ClientError::replyReaderErrorDomain())
        return error.userInfo().value(ClientError::httpStatusKey()).toInt() == 413;
    return ReplyEnvelope::isRefusal(error);
}

QString refusalOf(const ClientError& error)
{
    return error.domain() + u'/' + QString::number(error.userInfo().value(ClientError::httpStatusKey()).toInt());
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
    MeasurementBacklog::drain(m_screen);
}

void MeasurementUpload::sendRows(const MeasurementRows& rows, const Handling& handling)
{
    send(uploadOf(rows), handling);
}

void MeasurementUpload::PostMToServer(const QVariantList& records)
{
    send([&records](QVariantList& sent, ClientCompletionBlock block) {
        sent = records;
        QuenvarClient::sharedClient()->Upload_MeasurementData(sent, std::move(block));
    }, Handling());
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

void MeasurementUpload::send(const Upload& upload, const Handling& handling)
{
    if (!QuenvarClient::isReachable()) {
        const Screen screen = m_screen;
        if (screen.showRanking && !handling.quiet)
            screen.showRanking({0, shownUserAge(), 0, RankingText::NetworkFailure});
        if (handling.then)
            handling.then(Sent());
        return;
    }
    // The client turns the list into its request form; the reply is read against that form.
    auto sent = std::make_shared<QVariantList>();
    requestCounts().sent.fetch_add(1, std::memory_order_relaxed);
    upload(*sent, [sent, screen = m_screen, handling](const QVariant& result, const std::optional<ClientError>& error) {
        struct Answered {
            ~Answered() { requestCounts().answered.fetch_add(1, std::memory_order_relaxed); }
        } answered;
        KillPoint::reach("measurement-upload-answered");
        Sent outcome;
        const bool failureShows = screen.showRanking && !handling.quiet;
        if (QuenvarUserDefault::NeedToLoad()) {
            // Signed out meanwhile: the rows stay unsent for the next resend.
        } else if (!error) {
            UploadRetry::shared().answered();
            const MeasurementUploadAnswer answer(*sent, result);
            MeasurementUpload(screen).applyReply(answer);
            outcome = {Sent::Answered, answer.stored(), answer.isBroken()};
            if (answer.isBroken() && failureShows)
                screen.showRanking({0, 0, 0, RankingText::NetworkFailure});
        } else if (ServerErrorText::isSessionKicked(error)) {
            if (screen.sessionKicked)
                screen.sessionKicked();
        } else if (refusedByServer(*error)) {
            outcome.outcome = Sent::Refused;
            outcome.refusal = refusalOf(*error);
            if (!handling.refusalIsHandled && failureShows)
                screen.showRanking({0, 0, 0, RankingText::NetworkFailure});
        } else {
            // Lost on the way (a time-out, a dropped connection): the rows go again by themselves,
            // not only when the system next reports the network back.
            UploadRetry::shared().lost();
            if (failureShows)
                screen.showRanking({0, 0, 0, RankingText::NetworkFailure});
        }
        // History rows held for this answer are written now, whatever it said.
        MeasurementSaveSteps::writeHeld();
        if (screen.replyHandled)
            screen.replyHandled();
        if (handling.then)
            handling.then(outcome);
    });
}

void MeasurementUpload::applyReply(const MeasurementUploadAnswer& answer)
{
    // Answers pair with the records by position; only the rows the server stored in form change.
    // The ids, and the history's confirmed rows owed with them (deleting from the history goes by
    // the ids), in one commit that waits for no disk; then the history is written. Kept before
    // the client lets the rows' upload identifiers go.
    MeasurementSaveSteps::serverAnswered(answer.storedEntries(), answer.storedAnswers(),
                                         [&answer] { DBData().DoUpdateData(answer.rowUpdates()); });
    KillPoint::reach("measurement-server-id-kept");

    if (answer.isBroken() || answer.answered().isEmpty())
        return;
    const QVariantMap first = answer.answered().first().toMap();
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
                              NumberText::doubleValue(answer.sent().first().toMap().value(QStringLiteral("bodyfat"))),
                              RankingText::Ranking});
}
