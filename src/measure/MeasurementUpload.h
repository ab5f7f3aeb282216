#pragma once

#include "api/ClientCompletionBlock.h"
#include "measure/RankingText.h"
#include "store/MeasurementRow.h"

#include <QVariantList>
#include <QVariantMap>

#include <functional>

// Sends saved measurements to the server and applies the reply: the server's ids and times go
// into the Data rows and the history cache, and the current user's ranking is stored and shown.
// Rows the server has not confirmed keep "serverID" "0" and go again with the next resend.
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
    // Sends every row never uploaded, of every household member, in one request. When the server
    // refuses that request, each row goes again on its own, so that one row it will never take
    // holds back no other.
    void syncMeasurement();
    // How many requests sent in this process still wait for their reply, or failure, to be
    // handled.
    static quint64 unanswered();

private:
    using Upload = std::function<void(QVariantList& sent, ClientCompletionBlock block)>;
    struct Failure {
        // Called instead of the failure text when the server refused the request.
        std::function<void()> onRefusal;
        // The failure text stays off the screen: the rows are not the shown user's.
        bool quiet = false;
    };

    // `upload` sends the request, turning `sent` into the entries the reply is read against.
    void send(const Upload& upload, const Failure& failure);
    void sendEachAlone(const MeasurementRows& rows);
    void applyReply(const QVariantList& sent, const QVariant& result);

    Screen m_screen;
};
