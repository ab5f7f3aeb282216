#pragma once

#include "api/ClientCompletionBlock.h"
#include "measure/RankingText.h"
#include "store/MeasurementRow.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class MeasurementUploadAnswer;

// Sends saved measurements to the server and applies the reply: the server's ids and times go
// into the Data rows and the history cache, and the current user's ranking is stored and shown.
// Rows the server has not confirmed, or confirmed in no form the phone keeps
// (MeasurementUploadAnswer), keep "serverID" "0" and go again with the next resend.
class MeasurementUpload
{
public:
    // What the upload asks of the measuring screen; the calls may come after the screen is gone,
    // so the screen hands functions that check for that.
    struct Screen {
        std::function<void(const RankingText& text)> showRanking;
        // The forced sign-out and a new sign-in screen as the window's root.
        std::function<void()> sessionKicked;
        // After a reply was handled, whatever it said.
        std::function<void()> replyHandled;
    };

    explicit MeasurementUpload(Screen screen);

    // One request for the whole list.
    void PostMToServer(const QVariantList& records);
    // Sends every row never uploaded, of every household member, in requests the server takes
    // (MeasurementBacklog).
    void syncMeasurement();
    // How many requests sent in this process still wait for their reply, or failure, to be
    // handled.
    static quint64 unanswered();

    // How a request of rows ended.
    struct Sent {
        enum Outcome {
            Answered,  // the answer was applied
            Refused,   // the server said no to the request as it was
            Failed,    // anything else: no connection, a failed reply, a sign-out, no network
        } outcome = Failed;
        // Answered: the positions of the rows the server stored.
        QList<int> stored;
        // Answered: some row was answered in no form the phone keeps; it stays unsent and the
        // answer counts as a failure.
        bool broken = false;
        // Refused: what the server said (its words, and the HTTP status where that said it), to
        // tell one refusal from another.
        QString refusal;
    };
    struct Handling {
        // The failure text stays off the screen: the rows are not the shown user's.
        bool quiet = false;
        // A refusal shows nothing: the rows go again otherwise.
        bool refusalIsHandled = false;
        std::function<void(const Sent& sent)> then;
    };
    // Sends `rows` in one request and applies the answer, then tells `handling.then`.
    void sendRows(const MeasurementRows& rows, const Handling& handling);

private:
    using Upload = std::function<void(QVariantList& sent, ClientCompletionBlock block)>;

    // `upload` sends the request, turning `sent` into the entries the reply is read against.
    void send(const Upload& upload, const Handling& handling);
    void applyReply(const MeasurementUploadAnswer& answer);

    Screen m_screen;
};
