#pragma once

#include "platform/kit/SoundPlayer.h"

#include <QStringList>

// Hears what the app plays: each path in order, each sound ending at once, and how often the
// output was readied.
class RecordingSoundPlayer : public SoundPlayer
{
public:
    void play(const QString& wavPath, Completion completion) override
    {
        if (played.isEmpty())
            preparedBeforeFirstSound = prepared;
        played << wavPath;
        if (completion)
            completion();
    }

    void prepare() override { ++prepared; }

    QStringList played;
    int prepared = 0;
    int preparedBeforeFirstSound = 0;
};
