#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class SimulatedScale;

// Lets someone "step on" the simulated scale: a small text file ("--sim-control FILE") holds the
// weight in kilograms, the impedance in ohms and anything else that changes with every step
// (scripts/step-on.sh writes a time stamp). Whenever its text changes, the scale takes the new
// values and is stepped on: it wakes if it slept, and weighs at once when connected, else at the
// next connection. The file and its folder are watched (a writer may put a new file in its
// place). A step is taken once: its text is noted beside the file ("FILE.taken"). A step written
// while no app ran is one the scale measured with no phone near: it is among the scale's stored
// readings at the next start, dated when the file was written; one an earlier run took is not
// taken again, nor while that note cannot be read.
class SimulatedScaleControl : public QObject
{
    Q_OBJECT
public:
    SimulatedScaleControl(SimulatedScale* scale, const QString& path);

    struct Step
    {
        float weight = 0;
        int impedance = 0;
    };
    // "62.5 480 <stamp>"; nothing when the text names no usable weight and impedance.
    static std::optional<Step> parse(const QString& text);

    // Reads the file now.
    void poll();

    // A read the disk failed is tried again this long after.
    static constexpr int retryMilliseconds = 250;

private:
    // Where the text of the last step taken is kept.
    QString takenPath() const { return m_path + QStringLiteral(".taken"); }
    // False while the disk does not give the note.
    bool readTaken();
    void noteTaken(const QString& text) const;
    // Watches the file again once it is there: a file put in its place is a new one.
    void watch();

    SimulatedScale* m_scale;
    QString m_path;
    QString m_lastText;
    bool m_takenKnown = false;
    // Until the file was first read: what it holds then was written while no app ran.
    bool m_atStart = true;
    QFileSystemWatcher m_watcher;
    QTimer m_retry;
};
