#pragma once

#include <QObject>
#include <QTimer>

// Unsent weighings whose upload was lost on the way (no answer: the server down or restarting,
// a dropped connection, a time-out, an answer past its bounds) go again by themselves while the
// app runs, with nobody tapping: one second later, then twice as long after each loss in a row,
// never more than `longestWaitMilliseconds` apart, so that they go up within seconds of the
// server answering again. An answer to any other request sends them at once; an answered upload
// starts the waits short again. One for the app, on the main thread.
class UploadRetry : public QObject
{
    Q_OBJECT
public:
    static UploadRetry& shared();

    // An upload was lost on the way: a resend is due after the current wait.
    void lost();
    // An upload was answered: the next loss waits the shortest time again.
    void answered();
    bool isDue() const { return m_due; }
    // Nothing due, the waits short again (a sign-out, a test's start).
    void reset();

    static constexpr int firstWaitMilliseconds = 1000;
    static constexpr int longestWaitMilliseconds = 5000;

signals:
    // The unsent rows are to go again now; whoever sends them listens.
    void resendDue();

private:
    UploadRetry();
    void fire();

    QTimer m_timer;
    int m_wait = firstWaitMilliseconds;
    bool m_due = false;
};
