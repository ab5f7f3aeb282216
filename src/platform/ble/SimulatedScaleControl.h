#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class SimulatedScale;

// Lets someone "step on" the simulated scale: a small text file ("--sim-control FILE") holds the
// weight in kilograms, the impedance in ohms and anything else that changes with every step
// (scripts/step-on.sh writes a time stamp). Whenever its text changes, the scale takes the new
// values and is stepped on: it wakes if it slept, and weighs at once when connected, else at the
// next connection. A step is taken once: its text is noted beside the file ("FILE.taken"), so a
// step made while no app ran is taken at the next start, as a real scale keeps its reading, and
// one an earlier run took is not taken again, nor when that note cannot be read.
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

    // Reads the file now instead of at the next poll.
    void poll();

    static constexpr int pollMilliseconds = 250;

private:
    // Where the text of the last step taken is kept.
    QString takenPath() const { return m_path + QStringLiteral(".taken"); }
    // False while the disk does not give the note.
    bool readTaken();
    // Empty while the file is missing or the disk does not give it.
    QString controlText() const;
    void noteTaken(const QString& text) const;

    SimulatedScale* m_scale;
    QString m_path;
    QString m_lastText;
    bool m_takenKnown = false;
    QTimer m_timer;
};
