#pragma once

#include <QByteArray>
#include <QVariant>
#include <QWidget>

#include <functional>


// The phone's screen transitions and timed property changes, as Qt animations. Tests switch
// animations off: every duration becomes zero and the end state is reached before the call
// returns.
class Transition
{
public:
    enum class Kind {
        Push,     // the incoming screen slides in from the right over the outgoing one
        Pop,      // the outgoing screen slides off to the right, uncovering the incoming one
        Present,  // the incoming screen rises from the bottom
        Dismiss,  // the outgoing screen sinks to the bottom
        Fade      // the incoming screen fades in over the outgoing one
    };

    static constexpr int standardDuration = 350;  // milliseconds, screen changes
    static constexpr int shortDuration = 250;     // milliseconds, panels and sheets

    static bool animationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    // The duration to use: zero while animations are off.
    static int duration(int milliseconds);
    // True while a screen change (run, runWithPicture) or a sliding sheet (animate) still moves.
    static bool isRunning();

    // Moves both screens (siblings of one parent) and puts each back at its own frame at the end,
    // the outgoing one hidden. The incoming screen is laid out at its frame before the call.
    static void run(Kind kind, QWidget* incoming, QWidget* outgoing,
                                   std::function<void()> completion = nullptr,
                                   int milliseconds = standardDuration);

    // For changes made at once (the life cycle does not wait for animations): a still picture
    // of `outgoing`, laid over it in its parent, that can play the outgoing part after the screen
    // itself is hidden or deleted. Null while animations are off or the screen is not shown.
    static QWidget* pictureOf(QWidget* outgoing);
    // Runs `kind` with the picture as the outgoing screen and deletes the picture at the end,
    // before the completion.
    static void runWithPicture(Kind kind, QWidget* incoming, QWidget* picture,
                               int milliseconds = standardDuration, std::function<void()> completion = nullptr);

    // Animates a property of `target` to `endValue`; the completion runs only while the target
    // exists.
    static void animate(QObject* target, const QByteArray& property, const QVariant& endValue,
                                       int milliseconds, std::function<void()> completion = nullptr);
    // Stops what `animate` still changes of a property of `target`: the property keeps the value it
    // has reached, and no completion runs.
    static void stopAnimating(QObject* target, const QByteArray& property);
};
