#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class SimulatedScale;

// Lets someone "step on" the simulated scale while the app runs: a small text file
// ("--sim-control FILE") holds the weight in kilograms, the impedance in ohms and anything
// else that changes with every step (scripts/step-on.sh writes a time stamp). Whenever its text
// changes, the scale takes the new values and is stepped on: it wakes if it slept, and weighs at
// once when connected, else at the next connection. What the file holds when the app starts is
// not a step.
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
    SimulatedScale* m_scale;
    QString m_path;
    QString m_lastText;
    bool m_started = false;
    QTimer m_timer;
};
