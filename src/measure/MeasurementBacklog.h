#pragma once

#include "measure/MeasurementUpload.h"
#include "store/MeasurementRow.h"

#include <memory>

// Sends the household's unsent rows, oldest first, in requests the server takes, one request at
// a time, until every row is stored or has had its answer in this run. A phone offline for months
// holds thousands: sent in one body they make a request the server refuses for its size, and a
// server stores only so many rows of one request.
// - A request holds at most rowsPerRequest rows.
// - The rows an answer leaves unstored ("data_id" 0) go again with the next request.
// - A refused request goes again row by row, so that one row the server never takes holds back
//   no other; a lone row refused waits for the next run. A server that refuses every upload
//   refuses the lone rows as it refused their request: when the request's oldest row, then its
//   newest, are each refused alone as the request was, the run ends there rather than asking
//   once per row. Asking the newest as well keeps one old row the server never takes (left at
//   the front of every run) from holding back every row after it.
// - A request that fails, an answer in no form the phone keeps, or one that stores no row ends
//   the run: what is left waits for the next resend.
// A run starts once the rows of the saves under way are on the disk (StoreDurability): no row
// leaves before a power cut can no longer take it back. One run at a time: a resend asked for
// meanwhile runs once the current run ends, on the rows still unsent then.
class MeasurementBacklog : public std::enable_shared_from_this<MeasurementBacklog>
{
public:
    static constexpr int rowsPerRequest = 100;

    static void drain(const MeasurementUpload::Screen& screen);
    // Whether a run is sending, or waits to start.
    static bool isRunning();
    // Lets go of the run on its way without waiting for its answer (a new test's start).
    static void forgetRuns();

private:
    explicit MeasurementBacklog(MeasurementUpload::Screen screen);

    void sendNext();
    void answered(const MeasurementRows& rows, bool alone, const MeasurementUpload::Sent& sent);
    void end();

    MeasurementUpload::Screen m_screen;
    // Rows not yet sent in this run, oldest first.
    MeasurementRows m_waiting;
    // Rows of a refused request, each to go alone before the rest.
    MeasurementRows m_alone;
    // How the request of the rows in m_alone was refused, and which of them goes next: its oldest
    // and newest first, while each is refused as the request was, then the rest in order.
    QString m_requestRefusal;
    enum class AloneNext { Oldest, Newest, InOrder } m_aloneNext = AloneNext::InOrder;
};
