#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// For measuring a start to its end: once the first window has been painted and the work held
// back until then has started, waits until the main thread has had nothing to do for a while,
// then prints "start-ended <CLOCK_MONOTONIC nanoseconds>" (when its last work ended) and
// "quit <nanoseconds>" (now) on standard output and quits. What the quit does (the files kept on
// the disk) follows, as at every quit. An animation's ticks and the frames they alone draw are not
// the start's work: the measuring tab's waiting sign turns for as long as the scale stays on.
class StartWorkQuit : public QObject
{
public:
    // Watches the main thread from now on. A start that never goes quiet (an animation running on)
    // is ended after `longestMilliseconds` from its first paint all the same.
    static void install(int longestMilliseconds = 10000);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StartWorkQuit(int longestMilliseconds, QObject* parent);
    void startWatching();
    void look();
    void quit();

    QTimer m_look;
    QElapsedTimer m_sincePaint;
    const int m_longestMilliseconds;
    qint64 m_lastWorkEnded = 0;  // CLOCK_MONOTONIC nanoseconds
    bool m_busy = false;
    // Work was done since the last frame: the next frame shows it, and counts as work too.
    bool m_workToShow = false;
    bool m_frameDrawn = false;
};
